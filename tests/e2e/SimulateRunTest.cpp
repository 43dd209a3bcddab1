// `verdalune --simulate` as a designer runs it: a few forests and strategies in
// seconds, the three files written, and report.html holding a plot per run whose
// lines have points, read with a small parser of its own (no browser, no network).

#include "../support/TempDir.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// A file that can't be opened gives an empty string, not an error, so the callers' checks on the
// content also catch a file that was never written.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tags of an HTML text, each with its attributes, in order.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // An absent attribute and an empty one both come back as an empty string; of two with the same
    // key the first wins.
    std::string Attribute(const std::string& key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return v;
        return {};
    }
};

// Walks from one '<' to the next '>' and keeps opening tags only: closing tags, comments and the
// doctype are skipped, so a caller learns that an element ended only by meeting a later tag.
std::vector<Tag> Tags(const std::string& html) {
    std::vector<Tag> tags;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const std::size_t close = html.find('>', at);
        if (close == std::string::npos) break;
        const std::string inside = html.substr(at + 1, close - at - 1);
        if (inside.empty() || inside[0] == '/' || inside[0] == '!') continue;
        Tag tag;
        std::size_t i = 0;
        while (i < inside.size() && !std::isspace(static_cast<unsigned char>(inside[i])) && inside[i] != '/') ++i;
        tag.name = inside.substr(0, i);
        while (i < inside.size()) {
            while (i < inside.size() && (std::isspace(static_cast<unsigned char>(inside[i])) || inside[i] == '/')) ++i;
            // For `line class="milestone"` the name ends at 4, i moves on to 5, eq is 10 and end
            // is 21, which gives "class" and the nine characters from 12, "milestone"; the next
            // round starts at 22. A value without double quotes ends the attributes but keeps the
            // tag.
            const std::size_t eq = inside.find('=', i);
            if (eq == std::string::npos || inside[eq + 1] != '"') break;
            const std::size_t end = inside.find('"', eq + 2);
            if (end == std::string::npos) break;
            tag.attributes.emplace_back(inside.substr(i, eq - i), inside.substr(eq + 2, end - eq - 2));
            i = end + 1;
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

// Returns the program's exit code and appends its standard output to `out`, which is not cleared,
// so several runs can gather in one string. The single quotes keep a path with spaces in one
// piece; an argument must not hold a single quote itself.
int Simulate(const std::vector<std::string>& args, std::string& out) {
    std::string command = std::string(VERDALUNE_BINARY) + " --simulate";
    for (const std::string& a : args) command += " '" + a + "'";
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    // Read until the program closes its end: closing the pipe earlier could stop it while it still
    // prints.
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    return WEXITSTATUS(::pclose(pipe));
}

} // namespace

TEST(SimulateRun, AFewForestsAndStrategiesWriteTheFilesAndAReportWithPlotsThatHaveLines) {
    TempDir dir;
    const auto out = dir.path() / "sim";
    std::string printed;
    // Each forest writes to a directory of its own, so the second run leaves the first one's files
    // as they were.
    for (const char* forest : {"Regular", "Storm"})
        ASSERT_EQ(Simulate({"--forest", forest, "--strategy", "all", "--hours", "0.5", "--out", (out / forest).string()},
                           printed),
                  0)
            << printed;
    // One summary line per run.
    std::size_t lines = 0;
    // The space after the name keeps a path such as sim/Regular/report.html from being counted as
    // a summary line.
    for (std::size_t at = printed.find("Regular "); at != std::string::npos; at = printed.find("Regular ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 4u) << printed;

    const std::string html = Read(out / "Regular" / "report.html");
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(html.find("<script"), std::string::npos) << "the page runs nothing";
    EXPECT_EQ(html.find("http://www.w3.org/2000/svg\""), html.find("http://")) << "no address but the SVG namespace";
    int plots = 0, lined = 0, milestones = 0;
    bool inPlot = false, plotHasLine = false;
    for (const Tag& tag : Tags(html)) {
        // With no closing tags in the list, a plot is settled when the next svg opens: it counts
        // as lined if a line was seen since it began, and the flags start afresh. An svg of
        // another class ends the plot without opening one.
        if (tag.name == "svg") {
            if (inPlot && plotHasLine) ++lined;
            inPlot = tag.Attribute("class") == "plot";
            plots += inPlot;
            plotHasLine = false;
        }
        // A line of at least two points, inside the plot area.
        if (tag.name == "polyline" && tag.Attribute("points").find(' ') != std::string::npos) plotHasLine = true;
        if (tag.name == "line" && tag.Attribute("class") == "milestone") ++milestones;
    }
    // No svg follows the last plot, so it is settled here; without this four good plots would
    // count as three.
    if (inPlot && plotHasLine) ++lined;
    EXPECT_EQ(plots, 4) << "one plot per strategy";
    EXPECT_EQ(lined, 4) << "every plot draws balances";
    EXPECT_GT(milestones, 40);

    const std::string milestonesCsv = Read(out / "Regular" / "milestones.csv");
    // Searching backwards from position 0 can match only at the very start, so this asks for the
    // header as the first line.
    EXPECT_EQ(milestonesCsv.rfind("start_forest,strategy,seconds,forest,kind,what\n", 0), 0u);
    EXPECT_NE(milestonesCsv.find(",unlocked,Root\n"), std::string::npos);
    EXPECT_NE(milestonesCsv.find(",knowledge,0 Growing strategy\n"), std::string::npos);
    EXPECT_NE(Read(out / "Storm" / "balances.csv").find(",Storm,IonisedAir,"), std::string::npos);

    // An unknown strategy, negative hours and an unknown forest each have to end with exit code 2,
    // not with a run on default values.
    std::string refused;
    EXPECT_EQ(Simulate({"--strategy", "lucky"}, refused), 2);
    EXPECT_EQ(Simulate({"--hours", "-1"}, refused), 2);
    EXPECT_EQ(Simulate({"--forest", "Moon"}, refused), 2);
}
