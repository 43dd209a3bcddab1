/*
 * Drives a Session with commands drawn from a seeded generator until the asked number of frames
 * has run, a check fails or a quit signal is seen. Control goes from Run to Act, which picks one
 * action and sends it as protocol lines; the session's frames call back into AfterFrame, and each
 * announced save calls back into CheckSave. The checks record the first failure in report_, which
 * Run looks at between actions. Restart swaps the session for a new one on the same directory and
 * carries the clock over.
 */
#include "app/automation/Monkey.h"

#include "app/StaticEvents.h"
#include "app/automation/CommandLine.h"
#include "utils/Json.h"
#include "app/automation/SceneQuery.h"
#include "app/automation/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/io/DataDirectory.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "model/ForestResources.h"
#include "persistence/PersistData.h"
#include "persistence/SaveSerializer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace Verdalune::App::Automation {

namespace {

using Engine::GameObject;

// Noon of 10 March 2026, local: where a run's clock starts unless told.
constexpr std::int64_t DefaultClockTicks = 639087408000000000LL;
// Far beyond what the game builds (a late game has a few thousand objects):
// reaching these is growth without bound.
constexpr std::size_t MaxObjects = 50'000;
constexpr std::size_t MaxListeners = 20'000;
// Memory may grow this much over what the first session settled at.
constexpr std::int64_t MaxResidentGrowthKiB = 512 * 1024;
// Counting walks the whole scene tree, so it is not done each frame. A run shorter than 60 frames
// reports peaks of 0 for objects and listeners, and one shorter than 600 reports 0 for memory.
constexpr int CountEveryFrames = 60, MemoryEveryFrames = 600;
// The address sanitizer holds freed memory back and adds its own beside every
// block, so resident memory says nothing there: it is reported, not judged.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool JudgeMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool JudgeMemory = false;
#else
constexpr bool JudgeMemory = true;
#endif
#else
constexpr bool JudgeMemory = true;
#endif

// Counts the object itself and everything below it, active or not: a parent with two childless
// children gives 3.
std::size_t CountObjects(const GameObject& o) {
    std::size_t n = 1;
    for (std::size_t i = 0; i < o.childCount(); ++i) n += CountObjects(o.GetChild(i));
    return n;
}

std::size_t CountObjects(const Engine::Scene& scene) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) n += CountObjects(scene.GetRoot(i));
    return n;
}

// The second number in statm is resident pages, so 1000 pages of 4096 bytes give 4000 KiB. An
// unreadable file gives 0, which can never exceed the limit in AfterFrame, so the memory check
// then simply does not trigger.
std::int64_t ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// An inactive object cuts off its whole subtree, while one that takes taps is still searched for
// others inside it. The list keeps tree order, on which the repeatability of a seed rests, since
// Tap picks by index. The pointers are for use before the next command runs.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (TakesTaps(&o)) out.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) Collect(o.GetChild(i), out);
}

// What a restart must bring back: the progress the save holds.
std::string Progress(const Model::GameData& g, bool resetInProgress) {
    std::ostringstream s;
    // Seventeen significant digits tell any two different doubles apart, so a balance that changed
    // in its last bit still shows up when Restart compares the texts.
    s.precision(17);
    s << "forest " << (g.CurrentForest ? static_cast<int>(g.CurrentForest->Type) : -1) << "; points "
      << g.ResetPoints << "; resets " << g.ResetsCount << "; migrating " << resetInProgress << "; balances";
    for (const auto& [resource, amount] : g.Resources) s << ' ' << static_cast<int>(resource) << '=' << amount;
    s << "; generators";
    for (const Model::Generator& gen : g.Generators)
        s << ' ' << static_cast<int>(gen.Resource) << ':' << gen.Unlocked << static_cast<int>(gen.State) << '@'
          << gen.TimerCurrent;
    s << "; knowledge";
    for (const Model::WispKnowledgeModel& k : g.WispKnowledge)
        if (k.Unlocked) s << ' ' << k.ID;
    s << "; seen knowledge " << g.SeenKnowledge.Count() << "; stories";
    for (const auto& [forest, seen] : g.StoryProgress) s << ' ' << seen.Count();
    s << "; task " << (g.TaskState ? g.TaskState->task.id : -1);
    return s.str();
}

// The first difference between two progress texts, with a little around it.
std::string FirstDifference(const std::string& a, const std::string& b) {
    // The index stops at the end of the shorter text at the latest, so both substr calls start
    // within range. A difference at 100 shows up to 100 characters of each text from position 60;
    // one at 12 shows them from the start.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t from = i > 40 ? i - 40 : 0;
    return "quit with '..." + a.substr(from, 100) + "', loaded '..." + b.substr(from, 100) + "'";
}

class Monkey {
public:
    explicit Monkey(const MonkeyOptions& options)
        : options_(options), random_(options.seed ^ 0x6d6f6e6b6579ULL),
          clockTicks_(options.clockTicks.value_or(DefaultClockTicks)) {}

    // The subscription comes before the first session so that saves made during its start are
    // checked too, and it is reset only after the last Close for the same reason. A session that
    // failed to start is destroyed without being closed.
    MonkeyReport Run() {
        const auto started = std::chrono::steady_clock::now();
        saves_ = Core::PersistData::OnSaved.Subscribe(
            [this](const std::vector<std::uint8_t>& bytes) { CheckSave(bytes); });
        if (StartSession()) {
            while (report_.frames < options_.frames && !report_.failure) {
                if (Engine::QuitSignal::Requested()) {
                    report_.interrupted = true;
                    break;
                }
                Act();
            }
            if (session_ && !report_.startFailed) session_->Close();
            session_.reset();
        }
        saves_.Reset();
        report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return report_;
    }

private:
    // Each session gets its own seed, still fixed by the run's: with seed 7, the session after the
    // second restart uses 9. On failure session_ is kept, as the application is still asked why it
    // failed, and Run destroys it later.
    bool StartSession() {
        SessionOptions s;
        s.dataDirectory = options_.dataDirectory;
        s.clockTicks = clockTicks_;
        s.seed = options_.seed + static_cast<std::uint64_t>(report_.restarts);
        s.artCacheDirectory = options_.artCacheDirectory;
        session_ = std::make_unique<Session>(std::move(s));
        if (auto error = session_->Start()) {
            Fail("the game cannot start: " + *error);
            report_.startFailed = true;
            report_.directoryInUse = session_->App().DataDirectoryInUse();
            return false;
        }
        // Set only after Start has succeeded, so frames are counted and checked from here on.
        session_->SetFrameObserver([this] { AfterFrame(); });
        persist_ = session_->App().GameContainer()->Resolve<Core::PersistData>();
        // Measured once and kept across restarts, so memory that each session leaves behind adds
        // up against the same base. Zero means not measured yet.
        if (residentBaseKiB_ == 0) residentBaseKiB_ = ResidentKiB();
        return true;
    }

    // Later failures are dropped, because they may only follow from the first. Nothing is thrown:
    // the caller goes on unless it returns, and the run ends when Run next tests report_.failure.
    void Fail(std::string why) {
        if (!report_.failure) report_.failure = "frame " + std::to_string(report_.frames) + ": " + std::move(why);
    }

    // Gives 0 to n - 1. n must be at least 1, since 0 would wrap around to the full 64-bit range.
    std::uint64_t Below(std::uint64_t n) { return std::uniform_int_distribution<std::uint64_t>(0, n - 1)(random_); }

    // One command through the protocol; its refusal is no fault (a random drag may
    // start on nothing), but a command that fails inside the game is.
    void Send(const std::string& line) {
        const std::optional<Session::Answer> answer = session_->Handle(line);
        if (answer && answer->line.find("the command failed") != std::string::npos)
            Fail("'" + line + "' -> " + answer->line);
    }

    std::int64_t FramesLeft() const { return options_.frames - report_.frames; }

    void Act() {
        // The bounds are cumulative thousandths: 650 taps, 50 drags, 240 short waits, 10 long
        // waits, 20 pauses, 15 replacements, 10 times away and 5 restarts. Adding, moving or
        // resizing a band changes what every existing seed plays.
        const std::uint64_t roll = Below(1000);
        if (roll < 650) {
            Tap(false);
        } else if (roll < 700) {
            Tap(true);
        } else if (roll < 940) {
            ++report_.waits;
            // The cap keeps a wait from overrunning the run: with 10 frames left and 25 drawn, 10
            // are sent. The explicit type is needed because the two arguments differ in
            // signedness.
            Send("frames " + std::to_string(std::min<std::int64_t>(FramesLeft(), 1 + Below(30))));
        } else if (roll < 950) {
            // Past an autosave now and then.
            ++report_.waits;
            Send("frames " + std::to_string(std::min<std::int64_t>(FramesLeft(), 1800 + Below(600))));
        } else if (roll < 970) {
            ++report_.pauses;
            Send("pause");
            if (Below(2) == 0) Send("frames " + std::to_string(std::min<std::int64_t>(FramesLeft(), 1 + Below(30))));
            Send("resume");
        } else if (roll < 985) {
            ReplaceWhileAway();
        } else if (roll < 995) {
            static constexpr int Aways[] = {5, 11, 90, 3600, 7300, 86400, -60, -7200};
            ++report_.aways;
            Send("away " + std::to_string(Aways[Below(std::size(Aways))]));
        } else {
            Restart();
        }
    }

    // The state replaced whole while the game is in the background, where screens
    // stop listening: a migration (a debug option, in builds that have them) or a
    // load of the save, then the game comes back. A screen that kept what it built
    // from the replaced state would now use freed memory (the sanitizer build tells).
    void ReplaceWhileAway() {
        ++report_.replacements;
        Send("pause");
#if VERDALUNE_DEVTOOLS
        // With the developer tools half of the replacements are migrations and the rest loads;
        // without them each is a load. An even pick takes the Basic variant and an odd one the
        // Unlocked, so 0 and 1 both name the first forest type; the one value past the pairs opens
        // the burning forest.
        if (Below(2) == 0) {
            const std::uint64_t pick = Below(Model::ForestTypeCount * 2 + 1);
            if (pick == Model::ForestTypeCount * 2) {
                Send("debug OpenBurningForest");
            } else {
                Send("debug ChangeTo" + std::string(Model::ForestTypeNames[pick / 2]) +
                     (pick % 2 ? "Unlocked" : "Basic"));
            }
        } else
#endif
            if (persist_) {
            persist_->Load();
        }
        if (Below(2) == 0) Send("frames " + std::to_string(std::min<std::int64_t>(FramesLeft(), 1 + Below(30))));
        Send("resume");
    }

    void Tap(bool drag) {
        Engine::Scene* scene = session_->App().ActiveScene();
        if (!scene) return Fail("no scene is active");
        // Laid out first, so that the tap points below are worked out from current positions.
        Engine::Canvas::LayoutAll(*scene);
        std::vector<GameObject*> candidates;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) Collect(scene->GetRoot(i), candidates);
        // A few tries: the one drawn may be covered or scrolled away.
        for (int attempt = 0; attempt < 8 && !candidates.empty(); ++attempt) {
            GameObject* target = candidates[Below(candidates.size())];
            const TapPoint point = TapPointOf(*target);
            if (!point.world) continue;
            if (drag) {
                ++report_.drags;
                // Offsets run from -400 to 400 across and -800 to 800 down. The cast comes before
                // the subtraction, as the draw is unsigned and would wrap below zero.
                const long dx = static_cast<long>(Below(801)) - 400, dy = static_cast<long>(Below(1601)) - 800;
                Send("drag " + QuoteWord(target->Path()) + " " + std::to_string(dx) + " " +
                     std::to_string(dy));
            } else {
                ++report_.taps;
                const double x = point.world->x;
                // World y points up and the protocol's down: on the 1920 high canvas, a world y of
                // 1500 is sent as 420.
                const double y = Engine::Renderer::ReferenceCanvas.y - point.world->y;
                char line[64];
                std::snprintf(line, sizeof line, "tapat %.3f %.3f", x, y);
                Send(line);
            }
            return;
        }
        Send("frames 1"); // nothing to tap: time goes on
    }

    void Restart() {
        ++report_.restarts;
        // Taken before Close, while the game data still exists; the clock is read here for the
        // same reason. persist_ points into the session's container, so it is cleared before the
        // session is destroyed.
        const std::string before = Progress(persist_->GameData, persist_->IsResetInProgress());
        clockTicks_ = session_->App().DeviceClock().Now().Ticks();
        const int code = session_->Close();
        persist_ = nullptr;
        session_.reset();
        if (code != Session::ExitOk) return Fail("the game could not save at its quit");
        // The monkey's own look at the saves is the one listener left.
        if (const std::size_t left = CountStaticListeners() - 1; left != 0)
            return Fail(std::to_string(left) + " listeners outlived the game");
        // The save read on its own, as a cold start reads it, with no time gone by.
        {
            // The clock stands at the moment of the quit, so no elapsed time can alter what is
            // loaded. The inner block destroys the probe and its directory object before
            // StartSession opens the same directory.
            Engine::Clock clock(Engine::DateTime(clockTicks_, Engine::DateTimeKind::Local));
            Engine::DataDirectory directory(options_.dataDirectory);
            Core::PersistData probe(clock, directory);
            probe.Awake();
            probe.Load();
            const std::string after = Progress(probe.GameData, probe.IsResetInProgress());
            if (after != before) return Fail("a restart lost progress: " + FirstDifference(before, after));
        }
        // The result can be ignored: a failed start has already gone through Fail, which ends the
        // loop in Run.
        StartSession();
    }

    // Relies on the event coming after the file is written. A missing file reads as empty and so
    // counts as different. Serializing the decoded record again catches a value that is written
    // but lost or changed in reading.
    void CheckSave(const std::vector<std::uint8_t>& bytes) {
        ++report_.saves;
        std::ifstream f(options_.dataDirectory / "userData" / "forestdefault.dat", std::ios::binary);
        const std::vector<std::uint8_t> onDisk((std::istreambuf_iterator<char>(f)), {});
        if (onDisk != bytes) return Fail("the save file differs from what was written");
        Core::SaveDecodeResult decoded = Core::SaveSerializer::Deserialize(bytes);
        if (!decoded) return Fail("a save does not read back: " + decoded.error);
        if (Core::SaveSerializer::Serialize(*decoded.record) != bytes)
            Fail("a save reads back to a different record");
    }

    void AfterFrame() {
        // Counted first, so that a failure found below names this frame.
        ++report_.frames;
        // Looked up each frame: an import in the settings reloads the game's scene.
        Engine::Container* game = session_->App().GameContainer();
        persist_ = game ? game->Resolve<Core::PersistData>() : nullptr;
        if (!persist_) return Fail("no game is loaded");
        const Model::GameData& g = persist_->GameData;
        for (const auto& [resource, amount] : g.Resources)
            if (std::isnan(amount) || amount < 0)
                return Fail("the balance of resource " + std::to_string(static_cast<int>(resource)) + " is " +
                            std::to_string(amount));
        if (report_.frames % CountEveryFrames == 0) {
            const std::size_t objects = CountObjects(*session_->App().ActiveScene());
            const std::size_t listeners = CountStaticListeners();
            // Peaks are updated before the limits are tested, so the report includes the count
            // that broke them.
            report_.peakObjects = std::max(report_.peakObjects, objects);
            report_.peakListeners = std::max(report_.peakListeners, listeners);
            if (objects > MaxObjects) Fail(std::to_string(objects) + " objects in the scene");
            if (listeners > MaxListeners) Fail(std::to_string(listeners) + " listeners on the game's events");
        }
        if (report_.frames % MemoryEveryFrames == 0) {
            const std::int64_t resident = ResidentKiB();
            report_.peakResidentKiB = std::max(report_.peakResidentKiB, resident);
            if (JudgeMemory && resident > residentBaseKiB_ + MaxResidentGrowthKiB)
                Fail("memory grew from " + std::to_string(residentBaseKiB_) + " KiB to " + std::to_string(resident) +
                     " KiB");
        }
    }

    // Held by reference: the caller's options must outlive the run.
    const MonkeyOptions& options_;
    std::mt19937_64 random_;
    std::int64_t clockTicks_;
    std::unique_ptr<Session> session_;
    Core::PersistData* persist_ = nullptr;
    Engine::Subscription saves_;
    std::int64_t residentBaseKiB_ = 0;
    MonkeyReport report_;
};

} // namespace

// A run ended by a quit signal is still ok if nothing failed; `interrupted` and `error` appear
// only when they apply. Seconds are rounded to tenths, so 12.34 is written as 12.3.
std::string MonkeyReport::Json() const {
    Utils::Json j = Utils::Json::MakeObject();
    j.Set("ok", !failure);
    j.Set("frames", frames);
    j.Set("taps", taps);
    j.Set("drags", drags);
    j.Set("waits", waits);
    j.Set("pauses", pauses);
    j.Set("aways", aways);
    j.Set("replacements", replacements);
    j.Set("restarts", restarts);
    j.Set("saves", saves);
    j.Set("peakObjects", static_cast<std::int64_t>(peakObjects));
    j.Set("peakListeners", static_cast<std::int64_t>(peakListeners));
    j.Set("peakResidentKiB", peakResidentKiB);
    j.Set("seconds", std::round(seconds * 10.0) / 10.0);
    if (interrupted) j.Set("interrupted", true);
    if (failure) j.Set("error", *failure);
    return j.Dump();
}

MonkeyReport RunMonkey(const MonkeyOptions& options) { return Monkey(options).Run(); }

} // namespace Verdalune::App::Automation
