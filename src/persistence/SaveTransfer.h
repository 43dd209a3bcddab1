#pragma once
// A save carried between machines: as the file's own bytes (the same MS-NRBF a
// .NET program reads), or as text for a clipboard or a message, which is the
// file in base64 under a short header that names its length and checksum:
//
//     Verdalune save 1 14436 crc32=8a1f03c2
//     AAEAAAD/////AQAAAAAAAAAMAgAAAERDb2RlLCBWZXJzaW9uPTAuMC4wLjAsIEN1bHR1cmU9bmV1...
//
// Whatever comes in is untrusted: it is decoded whole by the save reader before
// anything changes, and refused with the reason otherwise.

#include "persistence/SaveSerializer.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Core {

class SaveTransfer {
public:
    static constexpr std::string_view TextHeader = "Verdalune save";
    // Real saves are tens of kilobytes; anything far larger is no save.
    static constexpr std::size_t MaxSaveBytes = 16u << 20;

    struct Bytes {
        std::vector<std::uint8_t> bytes;
        std::string error; // set when there are none
        explicit operator bool() const { return error.empty(); }
    };

    // The text form of a save file's bytes.
    static std::string ToText(std::span<const std::uint8_t> bytes);
    // The bytes of a text form (surrounding blank space, line breaks and CR LF
    // line ends are allowed), or why it is none.
    static Bytes FromText(std::string_view text);
    // Bytes as they came (a file, the clipboard): the text form is unwrapped,
    // anything else is taken as a save file's bytes.
    static Bytes Unwrap(std::vector<std::uint8_t> bytes);

    // A save from outside decoded whole: its record, or why it cannot be one.
    static SaveDecodeResult Check(std::span<const std::uint8_t> bytes);
    // The save to export from the game's save file: the file, or its backup where
    // a start would load the backup (the file missing, empty or unreadable).
    static Bytes CurrentSave(const std::filesystem::path& saveFile);
    // A file to import: read (bounded), unwrapped and checked.
    static Bytes ReadImport(const std::filesystem::path& file);
    // Puts checked bytes in place of the save; the save they replace is kept as
    // the backup. The error, or none.
    static std::optional<std::string> Install(const std::filesystem::path& saveFile,
                                              std::span<const std::uint8_t> bytes);

    static std::filesystem::path BackupPathOf(const std::filesystem::path& saveFile);
    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
};

} // namespace Verdalune::Core
