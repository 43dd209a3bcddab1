#pragma once
// The statistics as a small text file beside the save (userData/statistics.txt),
// one value a line after a header, numbers written so they read back exactly:
//
//     Verdalune statistics 1
//     since 639087408000000000
//     played 5400.5
//     visited Regular
//     highest Water 1250
//     made Water 98231.25
//
// An older version of the game never opens it, and the save file stays as it
// was. The file is outside input: it is read bounded, a line that cannot be read
// is skipped (and counted), and nothing in it can make a count negative or not a
// number.

#include "model/Statistics.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Core {

class StatisticsFile {
public:
    static constexpr std::string_view FileName = "statistics.txt";
    static constexpr std::string_view Header = "Verdalune statistics 1";
    static constexpr std::string_view HeaderWord = "Verdalune statistics ";
    static constexpr std::size_t MaxBytes = 1 << 20;

    static std::string ToText(const Model::Statistics& statistics);

    struct Read {
        std::optional<Model::Statistics> statistics; // none when the text is no statistics at all
        int skippedLines = 0;                        // lines that could not be read
    };
    static Read FromText(std::string_view text);

    // The file's statistics; none when there is no file. A file that is there but
    // holds no statistics is moved aside (as FILE.damaged), so nothing is lost and
    // the next write starts clean; the log says what was skipped or moved.
    static std::optional<Model::Statistics> Load(const std::filesystem::path& file);
    // Written whole or not at all; the error, or none.
    static std::optional<std::string> Store(const std::filesystem::path& file, const Model::Statistics& statistics);
};

} // namespace Verdalune::Core
