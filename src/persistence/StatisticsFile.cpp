/*
 * Turns play statistics into lines of text and back, and keeps them in a file. Store writes what
 * ToText builds; Load hands the file's text to FromText, which checks the header, cuts each
 * further line into words and lets ReadLine put them into one Statistics value. Each key is
 * spelled in both ToText and ReadLine, so a change on one side needs the same on the other. Values
 * are parsed whole before they are stored, so a bad line changes nothing.
 */
#include "persistence/StatisticsFile.h"

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "utils/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace Verdalune::Core {

namespace {

using Model::ForestResources;
using Model::ForestType;
using Model::Statistics;

// Exact, case-sensitive match against the enum's name table; the index found is cast to the enum,
// so the names must stand in the order of values counted from 0.
template <class E>
std::optional<E> FromName(std::string_view name) {
    for (int i = 0; i < Utils::EnumInfo<E>::Count; ++i)
        if (Utils::EnumInfo<E>::Names[static_cast<std::size_t>(i)] == name) return static_cast<E>(i);
    return std::nullopt;
}

// The views point into the caller's text, so they are good only while that text lives. A run of
// blanks counts as one gap: "made  Water 5" gives three words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// A count or an amount: a finite number, not below zero.
std::optional<double> Amount(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole word, so "12x" fails; from_chars also accepts "inf" and
    // "nan", which isfinite turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// The integer type sets the upper limit: 3000000000 is out of range for a 32-bit int but fits
// std::int64_t. "1.5" fails too, as parsing stops at the point.
template <class Int>
std::optional<Int> Whole(std::string_view text) {
    Int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

void Line(std::string& out, std::string_view key, const std::string& value) {
    out.append(key).append(" ").append(value).append("\n");
}

// Zero amounts get no line, so after reading, a resource without one keeps what a default
// Statistics holds.
void PerResource(std::string& out, std::string_view key, const Utils::EnumArray<double, ForestResources>& values) {
    for (int i = 0; i < Model::ForestResourcesCount; ++i) {
        const double value = values.Array()[static_cast<std::size_t>(i)];
        if (value != 0)
            out.append(key).append(" ").append(Model::ForestResourcesNames[static_cast<std::size_t>(i)]).append(" ")
                .append(Utils::RoundTripText(value)).append("\n");
    }
}

// One line into the statistics; false when it cannot be read.
bool ReadLine(Statistics& s, const std::vector<std::string_view>& w) {
    // The number of words picks the group of keys. A key that comes twice is no error: for a
    // number, the later line overwrites the earlier one.
    if (w.size() == 2) {
        const std::string_view key = w[0], value = w[1];
        if (key == "since") {
            const auto ticks = Whole<std::int64_t>(value);
            const bool date = ticks && *ticks <= Engine::DateTime::MaxTicks;
            if (date) s.CountingSince = *ticks;
            return date;
        }
        if (key == "migrations" || key == "knowledge") {
            const auto count = Whole<int>(value);
            if (count) (key == "migrations" ? s.Migrations : s.KnowledgeBought) = *count;
            return count.has_value();
        }
        if (key == "taps") {
            const auto count = Whole<std::int64_t>(value);
            if (count) s.Taps = *count;
            return count.has_value();
        }
        if (key == "played" || key == "forest") {
            const auto seconds = Amount(value);
            if (seconds) (key == "played" ? s.SecondsPlayed : s.SecondsInForest) = *seconds;
            return seconds.has_value();
        }
        if (key == "visited") {
            const auto forest = FromName<ForestType>(value);
            if (forest) s.ForestsVisited[*forest] = true;
            return forest.has_value();
        }
    }
    if (w.size() == 3) {
        Utils::EnumArray<double, ForestResources>* values = w[0] == "highest" ? &s.HighestBalance
                                                            : w[0] == "made"  ? &s.TotalMade
                                                            : w[0] == "income" ? &s.BestIncome
                                                                               : nullptr;
        const auto resource = FromName<ForestResources>(w[1]);
        const auto amount = Amount(w[2]);
        if (!values || !resource || !amount) return false;
        (*values)[*resource] = *amount;
        return true;
    }
    // Unknown keys of two words and lines of any other length end here, and FromText counts them
    // as skipped.
    return false;
}

} // namespace

std::string StatisticsFile::ToText(const Statistics& s) {
    // FromText accepts the text only with this as its first line; the order of the lines after it
    // does not matter.
    std::string out(Header);
    out += "\n";
    Line(out, "since", std::to_string(s.CountingSince));
    Line(out, "played", Utils::RoundTripText(s.SecondsPlayed));
    Line(out, "forest", Utils::RoundTripText(s.SecondsInForest));
    Line(out, "migrations", std::to_string(s.Migrations));
    for (int i = 0; i < Model::ForestTypeCount; ++i)
        if (s.ForestsVisited.Array()[static_cast<std::size_t>(i)])
            Line(out, "visited", std::string(Model::ForestTypeNames[static_cast<std::size_t>(i)]));
    Line(out, "knowledge", std::to_string(s.KnowledgeBought));
    Line(out, "taps", std::to_string(s.Taps));
    PerResource(out, "highest", s.HighestBalance);
    PerResource(out, "made", s.TotalMade);
    PerResource(out, "income", s.BestIncome);
    return out;
}

StatisticsFile::Read StatisticsFile::FromText(std::string_view text) {
    Read read;
    std::size_t at = 0;
    bool first = true;
    Statistics s;
    // The <= gives an empty text one pass, where the header check fails, and a text ending in a
    // newline one last empty line, passed over uncounted. With "since 5" and a newline after the
    // 22-character header, at goes 0, 23, 31.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            // A later version's file reads too: what this one does not know is skipped.
            if (!line.starts_with(HeaderWord)) return read;
            first = false;
            continue;
        }
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        if (!ReadLine(s, words)) ++read.skippedLines;
    }
    if (first) return read;
    // Reached with the header alone too: such a text gives default statistics, not none, so Load
    // does not treat it as damaged.
    read.statistics = s;
    return read;
}

std::optional<Statistics> StatisticsFile::Load(const std::filesystem::path& file) {
    if (!Engine::Files::Exists(file)) return std::nullopt;
    const Engine::IoResult<std::string> text = Engine::Files::ReadText(file, MaxBytes);
    // A failed read leaves this empty, so it takes the same way out as a text without the header;
    // only the logged reason differs.
    Read read;
    if (text) read = FromText(text.value());
    if (!read.statistics) {
        const std::string why = text ? "it holds no statistics" : text.error();
        const Engine::IoResult<std::filesystem::path> moved =
            Engine::Files::MoveToFreeName(file, file.string() + ".damaged");
        Engine::Log::Error("The statistics in " + file.string() + " cannot be read (" + why + "); " +
                           (moved ? "the file was moved to " + moved.value().string()
                                  : "it could not be moved aside: " + moved.error()) +
                           ", and the counting starts again");
        return std::nullopt;
    }
    // The file stays in place here, but the next Store to it writes only what Statistics holds, so
    // the skipped lines are then gone.
    if (read.skippedLines > 0)
        Engine::Log::Warning(std::to_string(read.skippedLines) + " lines of " + file.string() +
                             " could not be read and were left out");
    return read.statistics;
}

std::optional<std::string> StatisticsFile::Store(const std::filesystem::path& file, const Statistics& statistics) {
    if (const Engine::IoStatus made = Engine::Files::CreateDirectories(file.parent_path()); !made)
        return made.error();
    if (const Engine::IoStatus written = Engine::Files::WriteAtomic(file, ToText(statistics)); !written)
        return written.error();
    return std::nullopt;
}

} // namespace Verdalune::Core
