// The statistics' own file beside the save: every figure reads back exactly, and
// a file from outside can neither crash the game nor make a figure that is no
// count.
#include "../support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "persistence/StatisticsFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Verdalune::Core::StatisticsFile;
using Verdalune::Model::ForestResources;
using Verdalune::Model::ForestType;
using Verdalune::Model::Statistics;

// The figures are chosen to be hard to write as text: fractions with no exact binary form, such as
// 0.1 and 0.3, a very small number and the largest double. Rounding in the text would show up when
// the record is compared.
Statistics Played() {
    Statistics s;
    s.CountingSince = 639087408000000000;
    s.SecondsPlayed = 5400.123456789;
    s.SecondsInForest = 0.1;
    s.Migrations = 3;
    s.ForestsVisited[ForestType::Regular] = true;
    s.ForestsVisited[ForestType::Mountain] = true;
    s.KnowledgeBought = 7;
    // Nine thousand million does not fit in 32 bits, so a count narrowed on the way would come
    // back changed.
    s.Taps = 9'000'000'000LL;
    s.HighestBalance[ForestResources::Water] = 1.7976931348623157e308;
    s.HighestBalance[ForestResources::Root] = 0.3;
    s.TotalMade[ForestResources::Water] = 123456789.125;
    s.BestIncome[ForestResources::Leaf] = 1e-300;
    return s;
}

// Compares the whole record, so a figure missing from either the writing or the reading side is
// caught as soon as it is set in the sample.
TEST(StatisticsFile, EveryFigureReadsBackExactly) {
    const Statistics played = Played();
    const StatisticsFile::Read read = StatisticsFile::FromText(StatisticsFile::ToText(played));
    ASSERT_TRUE(read.statistics);
    EXPECT_EQ(*read.statistics, played);
    EXPECT_EQ(read.skippedLines, 0);
    // Nothing played yet reads back as nothing played.
    EXPECT_EQ(*StatisticsFile::FromText(StatisticsFile::ToText(Statistics{})).statistics, Statistics{});
}

TEST(StatisticsFile, LinesThatAreNoFigureAreLeftOutAndTheRestIsKept) {
    const std::string text = std::string(StatisticsFile::Header) +
                             "\r\n"
                             "taps 12\r\n"
                             "taps -5\n"                  // no count below nothing
                             "played NaN\n"               // not a number
                             "played 1e400\n"             // beyond a double
                             "forest -1\n"
                             "since 99999999999999999999\n" // beyond the calendar
                             "migrations 2.5\n"
                             "visited Atlantis\n"
                             "highest Unobtainium 5\n"
                             "made Water -3\n"
                             "income Water inf\n"
                             "a line from a later version with many words\n"
                             "\n"
                             "   \n"
                             "knowledge 4\n"
                             "made Water 2";             // no line end at the end
    const StatisticsFile::Read read = StatisticsFile::FromText(text);
    ASSERT_TRUE(read.statistics);
    // The ten bad figures and the line with many words make eleven. The empty line and the one of
    // spaces are not counted, nor are the two lines that end in a carriage return.
    EXPECT_EQ(read.skippedLines, 11);
    // The refused -5 came after the 12 and must not replace it.
    EXPECT_EQ(read.statistics->Taps, 12);
    EXPECT_EQ(read.statistics->KnowledgeBought, 4);
    // This figure stands on the last line, without a line end, and follows a refused one for the
    // same resource.
    EXPECT_EQ(read.statistics->TotalMade[ForestResources::Water], 2);
    EXPECT_EQ(read.statistics->SecondsPlayed, 0);
    EXPECT_EQ(read.statistics->CountingSince, 0);
    EXPECT_EQ(read.statistics->BestIncome[ForestResources::Water], 0);
}

// A first line that is not the statistics header gives no record at all, even if a well-formed
// figure such as "taps 5" follows or stands in its place.
TEST(StatisticsFile, OnlyAFileThatSaysWhatItIsHoldsStatistics) {
    for (const char* text : {"", "taps 5\n", "Verdalune save 1 5 crc32=00000000\nAAAA\n", "\xff\xfe\x00"})
        EXPECT_FALSE(StatisticsFile::FromText(text).statistics) << text;
    // A later version's header: what this version knows of it still counts.
    const StatisticsFile::Read later = StatisticsFile::FromText("Verdalune statistics 2\ntaps 7\ncolour blue\n");
    ASSERT_TRUE(later.statistics);
    EXPECT_EQ(later.statistics->Taps, 7);
    // The unknown colour line is counted as skipped; the newer version number in the header is
    // not.
    EXPECT_EQ(later.skippedLines, 1);
}

TEST(StatisticsFile, AFileThatHoldsNoStatisticsIsMovedAsideNotLost) {
    TempDir dir;
    const auto file = dir / "userData" / std::string(StatisticsFile::FileName);
    EXPECT_FALSE(StatisticsFile::Load(file)) << "no file: no statistics";

    // Store gives back something that tests true on failure, so false means the file was written.
    ASSERT_FALSE(StatisticsFile::Store(file, Played()));
    EXPECT_EQ(*StatisticsFile::Load(file), Played());

    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before Load opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "garbage that is no statistics";
    // The capture has to stand before Load, which is the call that writes the line looked for
    // below.
    Verdalune::Engine::LogCapture log;
    EXPECT_FALSE(StatisticsFile::Load(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto aside = std::filesystem::path(file.string() + ".damaged");
    ASSERT_TRUE(std::filesystem::exists(aside));
    std::ifstream in(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage that is no statistics");
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().text.find("moved to"), std::string::npos);

    // Larger than any statistics file: read as none, moved aside too.
    std::ofstream(file, std::ios::binary) << std::string(StatisticsFile::MaxBytes + 1, 'x');
    // One byte over the limit. The first damaged file still holds its name, so this one gets a
    // number, and neither overwrites the other.
    EXPECT_FALSE(StatisticsFile::Load(file));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged-2"));
}

} // namespace
