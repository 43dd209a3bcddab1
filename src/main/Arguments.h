#pragma once
// What the command line's modes share: how a path option takes its value.

#include <optional>
#include <string>
#include <string_view>

namespace Verdalune {

// Why `value` cannot be the path `option` asks for (`what`: "a directory", "a
// file"), or none. An empty value is no path, and one that starts with "--" is
// the next option taken by mistake (`--data-dir --clock` would otherwise make a
// directory named "--clock"); a path of that name is written "./--clock".
inline std::optional<std::string> CheckPathValue(std::string_view option, std::string_view value,
                                                 std::string_view what) {
    if (value.empty()) return std::string(option) + " needs " + std::string(what);
    if (value.starts_with("--"))
        return std::string(option) + " needs " + std::string(what) + ", not the option '" + std::string(value) +
               "' (a path of that name is written ./" + std::string(value) + ")";
    return std::nullopt;
}

} // namespace Verdalune
