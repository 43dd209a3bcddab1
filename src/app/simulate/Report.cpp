/*
 * Turns finished simulation runs into two CSV tables and one HTML page, and writes the three into
 * a folder. WriteReport is the way in: it has the texts built by MilestonesCsv, BalancesCsv and
 * ReportHtml, and ReportHtml calls Plot to draw each run as inline SVG. The runs are only read,
 * and nothing is kept between calls. Text goes through Field on its way into CSV and through
 * Escape on its way into markup.
 */
#include "app/simulate/Report.h"

#include "engine/io/Files.h"
#include "model/Extensions.h"
#include "utils/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>

namespace Verdalune::App::Simulate {

namespace {

// A field of a CSV line: quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside the field is doubled, so a"b comes out as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// For CSV amounts and times: a finite value is written through RoundTripText, the others by name.
// NaN has to be tested before the sign, because NaN > 0 is false and it would come out as
// -Infinity.
std::string Number(double value) {
    if (std::isfinite(value)) return Utils::RoundTripText(value);
    return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
}

// For plot coordinates and hours, where a fixed number of decimals is enough. snprintf cuts the
// text at 63 characters, so very large values belong in Number instead.
std::string Fixed(double value, int digits = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Covers element text and attributes in double quotes. Apostrophes pass unchanged, so the result
// must not be put into an attribute quoted with them.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Plot takes the index modulo the size, so a thirteenth resource gets the first colour again.
constexpr std::array<const char*, 12> Palette = {"#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#66a61e", "#e6ab02",
                                                 "#a6761d", "#1f78b4", "#b2df8a", "#fb9a99", "#6a3d9a", "#666666"};

// One run's balances over time, both axes in powers of ten, the milestones as ticks.
std::string Plot(const RunResult& run) {
    constexpr double W = 900, H = 360, left = 60, right = 170, top = 14, bottom = 40;
    const double plotW = W - left - right, plotH = H - top - bottom;
    // At least 10 seconds, and yMax below starts at 10, so both axes span at least one power of
    // ten. The scales divide by xDecades and yDecades, which would be zero for a span of 1.
    const double tMax = std::max(10.0, run.hours * 3600.0);
    double yMax = 10;
    std::map<Model::ForestResources, std::vector<std::pair<double, double>>> lines;
    // Amounts below 1 have no place on an axis that starts at 10 to the power 0, and an infinite
    // one would stretch it without end, so both are left out. The line then joins the points on
    // either side.
    for (const Sample& s : run.samples)
        for (const auto& [resource, amount] : s.balances)
            if (amount >= 1 && std::isfinite(amount)) {
                lines[resource].emplace_back(s.seconds, amount);
                yMax = std::max(yMax, amount);
            }
    const double xDecades = std::log10(tMax), yDecades = std::ceil(std::log10(yMax));
    // The plot area is 670 wide. In a run of 24 hours, 86,400 seconds or 4.94 decades, the mark
    // for 60 seconds lies at 60 + 670 * 1.778 / 4.937, about 301. Times under a second are drawn
    // at the left edge.
    const auto x = [&](double t) { return left + plotW * std::log10(std::max(t, 1.0)) / xDecades; };
    // SVG counts y downwards, hence the 1 minus. With a highest balance of 5 million the axis has
    // 7 decades, and 1000 lies at 14 + 306 * (1 - 3/7), about 189.
    const auto y = [&](double v) { return top + plotH * (1 - std::log10(std::max(v, 1.0)) / yDecades); };

    std::string svg = "<svg class=\"plot\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Fixed(W, 0) +
                      "\" height=\"" + Fixed(H, 0) + "\" viewBox=\"0 0 " + Fixed(W, 0) + " " + Fixed(H, 0) + "\">";
    svg += "<rect x=\"" + Fixed(left) + "\" y=\"" + Fixed(top) + "\" width=\"" + Fixed(plotW) + "\" height=\"" +
           Fixed(plotH) + "\" fill=\"#fcfcf8\" stroke=\"#999\"/>";
    // Time axis: seconds, minutes, hours.
    const std::array<std::pair<double, const char*>, 9> ticks = {{{1, "1s"},
                                                                  {10, "10s"},
                                                                  {60, "1m"},
                                                                  {600, "10m"},
                                                                  {3600, "1h"},
                                                                  {3 * 3600, "3h"},
                                                                  {6 * 3600, "6h"},
                                                                  {12 * 3600, "12h"},
                                                                  {24 * 3600, "24h"}}};
    for (const auto& [t, label] : ticks) {
        // The ticks are listed in rising order, so the first one past the end of the run ends the
        // loop.
        if (t > tMax) break;
        svg += "<line x1=\"" + Fixed(x(t)) + "\" y1=\"" + Fixed(top) + "\" x2=\"" + Fixed(x(t)) + "\" y2=\"" +
               Fixed(top + plotH) + "\" stroke=\"#ddd\"/><text x=\"" + Fixed(x(t)) + "\" y=\"" +
               Fixed(top + plotH + 16) + "\" font-size=\"11\" text-anchor=\"middle\">" + label + "</text>";
    }
    // The step grows with the range so that the labels do not crowd: 7 decades are marked one by
    // one, 20 in steps of 2. The topmost decade gets no line when the step does not meet it.
    for (int d = 0; d <= static_cast<int>(yDecades); d += std::max(1, static_cast<int>(yDecades) / 8)) {
        const double v = std::pow(10.0, d);
        svg += "<line x1=\"" + Fixed(left) + "\" y1=\"" + Fixed(y(v)) + "\" x2=\"" + Fixed(left + plotW) + "\" y2=\"" +
               Fixed(y(v)) + "\" stroke=\"#eee\"/><text x=\"" + Fixed(left - 6) + "\" y=\"" + Fixed(y(v) + 4) +
               "\" font-size=\"11\" text-anchor=\"end\">1e" + std::to_string(d) + "</text>";
    }
    svg += "<text x=\"" + Fixed(left + plotW / 2) + "\" y=\"" + Fixed(H - 4) +
           "\" font-size=\"12\" text-anchor=\"middle\">game time</text>";
    // Milestones: a tick on the time axis each, its name on hover.
    for (const Milestone& m : run.milestones) {
        const char* colour = m.kind == "migration" || m.kind == "forest" ? "#c00" : "#555";
        svg += "<line class=\"milestone\" x1=\"" + Fixed(x(m.seconds)) + "\" y1=\"" + Fixed(top + plotH) +
               "\" x2=\"" + Fixed(x(m.seconds)) + "\" y2=\"" + Fixed(top + plotH - 10) + "\" stroke=\"" + colour +
               "\"><title>" + Escape(Duration(m.seconds) + " " + m.kind + " " + m.what) + "</title></line>";
    }
    // Colours follow the position in the map, which is sorted by resource and holds only what this
    // run has drawn. The same resource can therefore have different colours in two runs.
    std::size_t index = 0;
    for (const auto& [resource, points] : lines) {
        const char* colour = Palette[index % Palette.size()];
        std::string path;
        for (const auto& [t, v] : points) path += (path.empty() ? "" : " ") + Fixed(x(t)) + "," + Fixed(y(v));
        const std::string name = Utils::Extensions::Readable(resource);
        svg += "<polyline class=\"balance\" fill=\"none\" stroke-width=\"1.5\" stroke=\"" + std::string(colour) +
               "\" points=\"" + path + "\"><title>" + Escape(name) + "</title></polyline>";
        // Names stand 15 units apart, and the 22nd is at y = 339 in a picture 360 high. Further
        // resources keep their line and its hover title but get no name at the side.
        if (index < 22)
            svg += "<text x=\"" + Fixed(left + plotW + 8) + "\" y=\"" + Fixed(top + 10 + 15.0 * index) +
                   "\" font-size=\"11\" fill=\"" + colour + "\">" + Escape(name) + "</text>";
        ++index;
    }
    return svg + "</svg>";
}

} // namespace

std::string MilestonesCsv(const std::vector<RunResult>& runs) {
    std::string out = "start_forest,strategy,seconds,forest,kind,what\n";
    for (const RunResult& run : runs)
        for (const Milestone& m : run.milestones)
            out += Field(run.forest) + "," + Field(run.strategy) + "," + Number(m.seconds) + "," + Field(m.forest) +
                   "," + Field(m.kind) + "," + Field(m.what) + "\n";
    return out;
}

// One row for each resource in each sample. Unlike Plot this leaves nothing out: amounts below 1
// and infinite ones are written as well.
std::string BalancesCsv(const std::vector<RunResult>& runs) {
    std::string out = "start_forest,strategy,seconds,forest,resource,amount\n";
    for (const RunResult& run : runs)
        for (const Sample& s : run.samples)
            for (const auto& [resource, amount] : s.balances)
                out += Field(run.forest) + "," + Field(run.strategy) + "," + Number(s.seconds) + "," +
                       Field(s.forest) + "," + Field(Utils::Extensions::Readable(resource)) + "," + Number(amount) +
                       "\n";
    return out;
}

std::string ReportHtml(const std::vector<RunResult>& runs) {
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Verdalune balance "
        "simulation</title><style>body{font-family:sans-serif;margin:24px;color:#222}h2{margin-top:36px}"
        "table{border-collapse:collapse;margin:8px 0}td,th{border:1px solid #ccc;padding:3px 8px;font-size:13px;"
        "text-align:left}th{background:#f0f0e8}.plot{display:block}</style></head><body>\n"
        "<h1>Verdalune balance simulation</h1>\n<p>Each run plays the game's rules with one strategy. The plot "
        "shows every balance over game time, both axes in powers of ten; the ticks on the time axis are the "
        "milestones (red: migrations), named when hovered.</p>\n";
    html += "<table><tr><th>start forest</th><th>strategy</th><th>hours</th><th>milestones</th><th>longest dead "
            "stretch</th><th>first migration</th><th>all eight forests</th><th>forests seen</th></tr>\n";
    for (const RunResult& r : runs) {
        // The front of longestDead is shown as the longest stretch, so the list must come sorted
        // with the longest first. An empty list gives a dash, and a migration or full set of
        // forests that never came is put in words.
        html += "<tr><td>" + Escape(r.forest) + "</td><td>" + Escape(r.strategy) + "</td><td>" + Fixed(r.hours, 2) +
                "</td><td>" + std::to_string(r.milestones.size()) + "</td><td>" +
                (r.longestDead.empty() ? "-" : Duration(r.longestDead.front().Length())) + "</td><td>" +
                (r.firstMigration ? Duration(*r.firstMigration) : "none") + "</td><td>" +
                (r.allForests ? Duration(*r.allForests) : "not reached") + "</td><td>" +
                std::to_string(r.forestsSeen) + "</td></tr>\n";
    }
    html += "</table>\n";
    for (const RunResult& r : runs) {
        // The heading's id joins forest and strategy, so it is unique only while each pair occurs
        // once among the runs.
        html += "<h2 id=\"" + Escape(r.forest + "-" + r.strategy) + "\">" + Escape(r.forest) + ", " +
                Escape(r.strategy) + "</h2>\n" + Plot(r) + "\n";
        html += "<table><tr><th>dead stretch</th><th>from</th><th>to</th><th>after</th><th>until</th></tr>\n";
        for (const DeadStretch& d : r.longestDead)
            html += "<tr><td>" + Duration(d.Length()) + "</td><td>" + Duration(d.from) + "</td><td>" +
                    Duration(d.to) + "</td><td>" + Escape(d.before) + "</td><td>" + Escape(d.after) + "</td></tr>\n";
        html += "</table>\n<p>First migration: " + (r.firstMigration ? Duration(*r.firstMigration) : "none") +
                "; all eight forests seen: " + (r.allForests ? Duration(*r.allForests) : "not reached") + ".</p>\n";
    }
    return html + "</body></html>\n";
}

std::optional<std::string> WriteReport(const std::filesystem::path& folder, const std::vector<RunResult>& runs) {
    if (const Engine::IoStatus made = Engine::Files::CreateDirectories(folder); !made)
        return "cannot make the folder " + folder.string() + ": " + made.error();
    // All three texts are built before the first is written. Writing then stops at the first
    // failure and names that file; files written before it stay in the folder.
    const std::array<std::pair<const char*, std::string>, 3> files = {
        {{"milestones.csv", MilestonesCsv(runs)}, {"balances.csv", BalancesCsv(runs)}, {"report.html", ReportHtml(runs)}}};
    for (const auto& [name, text] : files) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        if (const Engine::IoStatus written =
                Engine::Files::WriteAtomic(folder / name, std::span<const std::uint8_t>(bytes, text.size()));
            !written)
            return "cannot write " + (folder / name).string() + ": " + written.error();
    }
    return std::nullopt;
}

} // namespace Verdalune::App::Simulate
