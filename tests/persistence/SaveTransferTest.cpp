// A save carried as text and as a file: what comes back, and what is refused.
#include "persistence/SaveTransfer.h"

#include "engine/core/DateTime.h"
#include "engine/io/DataDirectory.h"
#include "persistence/PersistData.h"
#include "persistence/SaveFileStore.h"
#include "../support/StaticEvents.h"
#include "../support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

using namespace Verdalune;
using Core::SaveTransfer;
namespace fs = std::filesystem;

namespace {

// Binary mode and the stream buffer iterator keep every byte, whitespace and line ends included. A
// file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is closed and flushed at the end of this statement and the
    // caller can read the file straight away.
    std::ofstream(p, std::ios::binary) << bytes;
}

// A real save of a game with some progress.
std::vector<std::uint8_t> SomeSave(const TempDir& dir, double water) {
    // The clock is fixed, so two saves do not differ merely because time has passed between them.
    Engine::Clock clock{Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0)};
    Engine::DataDirectory data(dir.path());
    Core::PersistData p(clock, data);
    p.Awake();
    // Loading first means that a second call on the same directory continues from the earlier
    // save, and saving then turns that one into the backup. The export test relies on this.
    p.Load();
    p.GameData.Resources.Set(Model::ForestResources::Water, water);
    p.Save();
    return ReadBytes(p.SaveFilePath());
}

class SaveTransferTest : public ::testing::Test {
protected:
    // Static events outlive a test, so a listener left behind would be called during later ones.
    void TearDown() override { Testing::ExpectNoStaticListeners(); }
    TempDir dir;
    // Must name the same file that PersistData writes for this directory, because the tests
    // compare what SomeSave returned with what is found here.
    fs::path File() const { return dir.path() / "userData" / "forestdefault.dat"; }
};

TEST_F(SaveTransferTest, TheTextFormGivesBackEveryByteHoweverItIsWrapped) {
    const std::vector<std::uint8_t> save = SomeSave(dir, 1234.5);
    // Every tail a base64 group can have, and a real save.
    for (const std::vector<std::uint8_t>& bytes :
         {std::vector<std::uint8_t>{}, {0}, {0xff, 1}, {1, 2, 3}, {0, 0, 0, 0xfe}, save}) {
        const std::string text = SaveTransfer::ToText(bytes);
        // The header gives the form's version, the number of decoded bytes and a checksum. The
        // damage cases below alter these fields one at a time.
        EXPECT_TRUE(text.starts_with("Verdalune save 1 " + std::to_string(bytes.size()) + " crc32=")) << text;
        EXPECT_EQ(SaveTransfer::FromText(text).bytes, bytes);
        // As mail and chat programs hand it back: CR LF, blank lines, indentation, one long line.
        std::string mangled = "\n\n  ";
        // Each line end becomes CR LF and two spaces, so stray whitespace lands between the lines
        // and before the header as well.
        for (char c : text) mangled += c == '\n' ? std::string("\r\n  ") : std::string(1, c);
        EXPECT_EQ(SaveTransfer::FromText(mangled).bytes, bytes);
        std::string joined = text;
        // The search starts after the first line end, so the header keeps its own line and only
        // the body is joined. Erasing moves the next character into place, so the position is not
        // advanced.
        for (std::size_t at = joined.find('\n', joined.find('\n') + 1); at != std::string::npos;
             at = joined.find('\n', at))
            joined.erase(at, 1);
        EXPECT_EQ(SaveTransfer::FromText(joined).bytes, bytes);
    }
    // Unwrap takes either form: raw save bytes pass through unchanged, and the text form is
    // decoded.
    EXPECT_EQ(SaveTransfer::Unwrap(std::vector<std::uint8_t>(save)).bytes, save) << "a file's bytes as they are";
    const std::string text = SaveTransfer::ToText(save);
    EXPECT_EQ(SaveTransfer::Unwrap(std::vector<std::uint8_t>(text.begin(), text.end())).bytes, save);
}

TEST_F(SaveTransferTest, DamagedTextIsRefusedWithItsReason) {
    const std::string good = SaveTransfer::ToText(SomeSave(dir, 7));
    // Index of the first character after the header line, so the edits below hit the base64 body
    // and leave the header alone.
    const std::size_t body = good.find('\n') + 1;
    std::string flipped = good;
    // Swaps one valid base64 letter for another. Length and alphabet stay right, so only the
    // checksum can notice.
    flipped[body + 10] = flipped[body + 10] == 'A' ? 'B' : 'A';
    std::string cut = good.substr(0, good.size() - 80);
    std::string longer = good + "AAAA\n";
    std::string stray = good;
    stray[body + 5] = '*';
    std::string newer = good;
    // The first " 1 " is the version field, so only the version changes.
    newer.replace(newer.find(" 1 "), 3, " 2 ");
    std::string huge = good;
    // Replaces the byte count between the version and the checksum. If the count were 64, " 1 "
    // would start at 14 and " crc32" at 19, and 19 - 14 - 3 gives its two digits. The body no
    // longer matches either, yet the size limit must be the reason reported.
    huge.replace(huge.find(" 1 ") + 3, huge.find(" crc32") - huge.find(" 1 ") - 3, "999999999");
    const struct {
        std::string text, reason;
    } cases[] = {
        {"", "does not begin with"},
        {"AAEAAAD/////AQAAAAAAAAAM", "does not begin with"},
        {"Verdalune save 1 x crc32=00000000\nAAAA", "header line is damaged"},
        {"Verdalune save 1 3 crc32=0000\nAAAA", "header line is damaged"},
        {"Verdalune save 1 3 crc32=00000000 more\nAAAA", "header line is damaged"},
        {newer, "newer form"},
        {huge, "too large"},
        {flipped, "checksum does not match"},
        {cut, "cut short"},
        {longer, "longer than its header says"},
        {stray, "not base64"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const SaveTransfer::Bytes got = SaveTransfer::FromText(c.text);
        EXPECT_FALSE(got);
        EXPECT_NE(got.error.find(c.reason), std::string::npos) << got.error;
    }
}

TEST_F(SaveTransferTest, AnInstalledSaveKeepsTheOneItReplacesAndGarbageTouchesNothing) {
    const std::vector<std::uint8_t> mine = SomeSave(dir, 11);
    // A directory of its own, so producing the second save neither overwrites the first nor makes
    // a backup beside it.
    TempDir other;
    const std::vector<std::uint8_t> theirs = SomeSave(other, 22);
    // Empty input, plain text and a real save short of its last nine bytes: the last one begins
    // correctly and is still refused.
    for (const std::string& garbage : {std::string(), std::string("not a save"), std::string(mine.begin(), mine.end() - 9)}) {
        const std::vector<std::uint8_t> bytes(garbage.begin(), garbage.end());
        // A true result means an error was returned, so this expects a refusal, and the successful
        // install below expects false.
        EXPECT_TRUE(SaveTransfer::Install(File(), bytes));
        EXPECT_EQ(ReadBytes(File()), mine);
    }
    EXPECT_FALSE(SaveTransfer::Install(File(), theirs));
    EXPECT_EQ(ReadBytes(File()), theirs);
    EXPECT_EQ(ReadBytes(Core::SaveFileStore::BackupPath(File())), mine);
}

TEST_F(SaveTransferTest, TheSaveToExportIsTheOneAStartWouldLoad) {
    EXPECT_NE(SaveTransfer::CurrentSave(File()).error.find("no save yet"), std::string::npos);
    const std::vector<std::uint8_t> first = SomeSave(dir, 1);
    EXPECT_EQ(SaveTransfer::CurrentSave(File()).bytes, first);
    const std::vector<std::uint8_t> second = SomeSave(dir, 2); // the first is now the backup
    EXPECT_EQ(SaveTransfer::CurrentSave(File()).bytes, second);
    // With the main file unreadable the backup is exported, and the same must happen once the file
    // is gone altogether.
    WriteBytes(File(), "damaged");
    EXPECT_EQ(SaveTransfer::CurrentSave(File()).bytes, first);
    fs::remove(File());
    EXPECT_EQ(SaveTransfer::CurrentSave(File()).bytes, first);
}

} // namespace
