#pragma once
// The save record to and from the bytes of the file, with the type, member and
// library names the runtime's binary serialiser uses for the game's classes.

#include "persistence/SaveModel.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Verdalune::Core {

struct SaveDecodeResult {
    std::optional<Model::SaveModel> record;
    std::string error; // what was wrong, when there is no record
    explicit operator bool() const { return record.has_value(); }
};

class SaveSerializer {
public:
    static constexpr std::string_view CodeLibrary =
        "Code, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view CoreLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    static constexpr std::string_view SystemCoreLibrary =
        "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    static std::vector<std::uint8_t> Serialize(const Model::SaveModel& record);
    // Never throws: damaged or foreign data comes back as an error.
    static SaveDecodeResult Deserialize(std::span<const std::uint8_t> bytes);
};

} // namespace Verdalune::Core
