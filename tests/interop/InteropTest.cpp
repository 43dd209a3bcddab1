// Save files against the real runtime: files its binary serialiser wrote must load
// to the values it printed, and files we write must read back in it to the values
// we saved. Committed files cover machines without the runtime.
#include "../support/SaveModelDump.h"
#include "persistence/SaveSerializer.h"
#include "../support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Verdalune::Core::SaveSerializer;
using namespace Verdalune::Model;

namespace {

// Built from a path fixed at compile time, so the fixtures are found whatever directory the tests
// run from.
const fs::path Source = fs::path(VERDALUNE_SOURCE_DIR) / "tests" / "interop";
// Each name stands for a pair of files: a .dat with the serialised bytes and a .txt with the
// printed values.
const std::vector<std::string> States = {"fresh", "midgame", "reset_in_progress", "extremes", "emptied"};
// States the C# side builds by adding only: no history a writer could not know.
const std::vector<std::string> AddOnlyStates = {"midgame", "reset_in_progress", "extremes"};

// A file that cannot be opened yields an empty vector instead of an error, and the decoding or
// comparison that follows is what fails.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
// Binary mode keeps line endings as they are, so the text can be compared exactly with a dump.
std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ASSERT cannot be used in a function that returns a value, so a failed load is recorded and a
// default model returned. The caller then carries on without touching an empty record.
SaveModel Decode(const std::vector<std::uint8_t>& bytes) {
    auto r = SaveSerializer::Deserialize(bytes);
    EXPECT_TRUE(r) << r.error;
    return r ? *r.record : SaveModel{};
}

// Loads every runtime-written file in a folder and compares with the printed values.
void ExpectFilesLoadAsPrinted(const fs::path& dir) {
    for (const std::string& s : States) {
        SCOPED_TRACE(s);
        const SaveModel m = Decode(ReadAll(dir / (s + ".dat")));
        EXPECT_EQ(InteropDump::Dump(m), ReadText(dir / (s + ".txt")));
    }
}

TEST(InteropFixtures, RuntimeWrittenFilesLoadToTheValuesTheRuntimePrinted) {
    ExpectFilesLoadAsPrinted(Source / "fixtures");
}

TEST(InteropFixtures, OurWriterReproducesTheRuntimesBytes) {
    for (const std::string& s : AddOnlyStates) {
        SCOPED_TRACE(s);
        const std::vector<std::uint8_t> bytes = ReadAll(Source / "fixtures" / (s + ".dat"));
        // Stricter than comparing values: a changed order or a string written twice instead of
        // shared would load the same but alter the bytes.
        EXPECT_EQ(SaveSerializer::Serialize(Decode(bytes)), bytes);
    }
}

// A state made on our side, with what only our side produces: values cut from
// other records, a string shared by two offers, empty and absent collections.
SaveModel OurState() {
    SaveModel m;
    m.resources.emplace();
    // NaN is unequal to itself, which is one reason the models are compared as printed text and
    // not field by field.
    m.resources->Set(ForestResources::Water, std::numeric_limits<double>::quiet_NaN());
    m.resources->Set(ForestResources::ResistantLeafs, -std::numeric_limits<double>::infinity());
    // The smallest positive double; rounding on the way through would turn it into zero.
    m.resources->Set(ForestResources::Root, 5e-324);
    m.storyProgress.emplace();
    m.storyProgress->Set(ForestType::Lakes, {});
    m.storyProgress->Set(ForestType::Regular, {7, 3});
    m.currentStory.reset();
    // The two dates differ in kind, Local and Utc, so the kind has to survive along with the
    // ticks.
    m.timeStamp = Verdalune::Engine::DateTime(638461164301234567, Verdalune::Engine::DateTimeKind::Local);
    m.currentForestBeginDate = Verdalune::Engine::DateTime(1, Verdalune::Engine::DateTimeKind::Utc);
    // Present but empty, which must stay distinct from absent, the state currentStory was put in
    // above.
    m.unlockedKnowledge = std::vector<int>{};
    m.SavedStoryQueue = std::vector<int>{};
    m.seenKnowledge = Verdalune::Utils::OrderedSet<int>{9, 2};
    m.resetInProgress = true;
    m.taskId = -1;
    m.CurrentForest = ForestType::Fairy;
    m.ResetForest = std::vector<ForestType>{ForestType::Storm, ForestType::Mountain, ForestType::Silent,
                                            ForestType::Burning, ForestType::Lakes};
    m.SavedGeneratorOffer = {ForestResources::Fox, UpgradeType::GENERATOR, 20.0f, 32, std::string("fox")};
    m.SavedBoostOffer = {ForestResources::Deer, UpgradeType::PRODUCTION, 4.5f, 150, std::string("fox")};
    m.SavedDetailOffer = {ForestResources::None, UpgradeType::DETAIL, 1.0f, 5, std::nullopt};
    m.SavedTravelReq = std::vector<bool>{true, true, false, true, false};
    m.seenForests.emplace();
    m.seenPanels.emplace();
    m.seenPanels->Set(Panels::Summary, true);
    m.upgradedProduction.emplace();
    m.upgradedProduction->Set(ForestResources::Leaf, std::numeric_limits<float>::infinity());
    m.permamentGenerators.emplace();
    // Starts at 1, so None keeps no entry, and runs to the last resource, 83, which gets 83,000.
    for (int i = 1; i < 84; ++i)
        m.permamentGenerators->Set(static_cast<ForestResources>(i), i * 1000);
    return m;
}

TEST(InteropOurFiles, DecodeToWhatWasSaved) {
    const SaveModel m = OurState();
    EXPECT_EQ(InteropDump::Dump(Decode(SaveSerializer::Serialize(m))), InteropDump::Dump(m));
}

// ---- with the runtime itself

std::string RunCommand(const std::string& command) {
    std::string out;
    // A command that could not be started gives empty output, which then fails whatever comparison
    // the caller makes.
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    // All output is read before pclose, because a child with a full pipe would otherwise block or
    // be cut off.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // A non-zero exit is recorded as a failure, but the output is still returned, so the caller's
    // own comparison is reported too.
    const int status = pclose(p);
    if (status != 0) ADD_FAILURE() << command << " exited with " << status << "\n" << out;
    return out;
}

class InteropRuntime : public ::testing::Test {
protected:
    // Runs once for the suite, so the C# side is compiled a single time and its result shared
    // through the static members.
    static void SetUpTestSuite() {
        present_ = std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") == 0;
        if (!present_) return;
        tmp_ = std::make_unique<TempDir>();
        dir_ = tmp_->path();
        const std::string compile = "mcs -nologo -out:'" + (dir_ / "Code.exe").string() + "' '" +
                                    (Source / "SaveInterop.cs").string() + "' 2>&1";
        built_ = std::system(compile.c_str()) == 0;
    }
    // A static would otherwise live until the process exits.
    static void TearDownTestSuite() { tmp_.reset(); }
    void SetUp() override {
        // An absent runtime skips the test, while a present one that cannot build the C# side
        // fails it, so a broken source is not mistaken for a machine without Mono.
        if (!present_)
            GTEST_SKIP() << "Mono (mcs and mono) is not installed: checks against the runtime skipped";
        ASSERT_TRUE(built_) << "the C# side did not build with mcs";
    }
    // Error output is merged into the result, so a failure message carries it, and stray text
    // there breaks an exact comparison.
    static std::string Mono(const std::string& args) {
        return RunCommand("mono '" + (dir_ / "Code.exe").string() + "' " + args + " 2>&1");
    }

    static inline std::unique_ptr<TempDir> tmp_;
    static inline fs::path dir_;
    static inline bool present_ = false;
    static inline bool built_ = false;
};

TEST_F(InteropRuntime, FilesTheRuntimeWritesNowLoadToItsValues) {
    fs::create_directories(dir_ / "written");
    Mono("write '" + (dir_ / "written").string() + "'");
    ExpectFilesLoadAsPrinted(dir_ / "written");
}

TEST_F(InteropRuntime, FilesWeWriteReadBackInTheRuntimeToOurValues) {
    // Covers our own state, a model with nothing set and each committed state. The name also
    // becomes the file name, so it has to be unique.
    std::vector<std::pair<std::string, SaveModel>> cases{{"ours", OurState()}, {"default", SaveModel{}}};
    for (const std::string& s : States)
        cases.emplace_back(s, Decode(ReadAll(Source / "fixtures" / (s + ".dat"))));
    for (const auto& [name, model] : cases) {
        SCOPED_TRACE(name);
        const fs::path file = dir_ / (name + ".ours.dat");
        WriteAll(file, SaveSerializer::Serialize(model));
        EXPECT_EQ(Mono("read '" + file.string() + "'"), InteropDump::Dump(model));
    }
}

} // namespace
