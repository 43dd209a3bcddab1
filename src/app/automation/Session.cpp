/*
 * Plays the game one text command at a time and answers each with a line of JSON. RunSession reads
 * lines and hands them to Handle, which splits them; Dispatch finds the name in the Commands
 * table, checks the argument count and calls that entry's function. A command that cannot be
 * carried out throws a Refusal, which Handle turns into a failure answer while the session goes
 * on. Start must succeed first, since Dispatch needs an active scene. A failed save reaches the
 * commands through saveError_, which Background and Close clear beforehand and read afterwards.
 */
#include "app/automation/Session.h"

#include "app/OwnFiles.h"
#include "app/automation/CommandLine.h"
#include "app/automation/GameState.h"
#include "utils/Json.h"
#include "app/automation/LineReader.h"
#include "app/automation/SceneQuery.h"
#include "app/automation/ScreenFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/Selectable.h"
#include "persistence/PersistData.h"

#if VERDALUNE_DEVTOOLS
#include "devtools/DebugOptions.h"
#endif

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <system_error>

namespace Verdalune::App::Automation {

namespace {

namespace fs = std::filesystem;
using Engine::GameObject;
using Engine::Vector2;

// At 60 frames a second this is about 166,667 seconds, or 46 hours, of game time in one command.
// kMaxWaitSeconds is derived from it, so `wait` cannot ask for more frames than `frames`.
constexpr std::int64_t kMaxFrames = 10'000'000;
constexpr double kMaxWaitSeconds = static_cast<double>(kMaxFrames) / Application::FramesPerSecond;
// About ten thousand years either way: beyond that the calendar ends anyway.
constexpr double kMaxClockSeconds = 3.2e11;
constexpr int kDragFrames = 10;
constexpr double kMaxHoldSeconds = 600;
constexpr double kMaxWheelNotches = 1000;
constexpr std::int64_t kDefaultLogLines = 20;

// Thrown from any depth of a command to give up. Handle puts its message word for word into the
// answer's `error`; the separate type keeps it apart from unexpected exceptions, which are worded
// differently.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Json Ok() {
    Json answer = Json::MakeObject();
    answer.Set("ok", true);
    return answer;
}

std::string Failure(std::string_view error) {
    Json answer = Json::MakeObject();
    answer.Set("ok", false);
    answer.Set("error", error);
    return answer.Dump();
}

std::int64_t Int(std::string_view text, std::string_view what, std::int64_t min, std::int64_t max) {
    IntArgument a = ParseIntArgument(text, what, min, max);
    if (!a.error.empty()) throw Refusal(a.error);
    return a.value;
}

double Number(std::string_view text, std::string_view what, double min, double max) {
    NumberArgument a = ParseNumberArgument(text, what, min, max);
    if (!a.error.empty()) throw Refusal(a.error);
    return a.value;
}

std::string PathArgument(std::string_view text) {
    if (auto error = CheckPath(text)) throw Refusal(*error);
    return std::string(text);
}

} // namespace

Session::Session(SessionOptions options) : options_(std::move(options)) {
    ApplicationOptions app;
    app.dataDirectory = options_.dataDirectory;
    app.clockStart = options_.clockTicks ? Engine::DateTime(*options_.clockTicks, Engine::DateTimeKind::Local)
                                         : Engine::Clock::RealNow();
    app.renderer = RendererKind::Headless;
    app.drawEveryFrame = false;
    app.artCacheDirectory = options_.artCacheDirectory;
    app.analytics = options_.analytics;
    // The callback holds `this`, so the session must stay at one address while the application
    // lives; it cannot be copied. log_ is declared before app_ and so is ready if the application
    // logs while it is being built.
    app.log = [this](Engine::LogLevel level, std::string_view text) { Keep(level, text); };
    app_ = std::make_unique<Application>(std::move(app));
    ProvideScreenFields(stateFields_, *app_);
    // A failed save is learnt from this event, not from the call that triggers the save. The
    // caller clears saveError_, triggers the save and then looks whether a text was set.
    saveFailures_ = Core::PersistData::OnSaveFailed.Subscribe([this](const std::string& why) { saveError_ = why; });
}

Session::~Session() {
    // Unsubscribed first, so that a save failure raised while the application is torn down no
    // longer reaches this session. The application is then destroyed by hand while the other
    // members still exist, among them log_, which its log callback writes to.
    saveFailures_.Reset();
    app_.reset();
}

// Lines go to stderr because standard output carries the answers, and into log_ for the `log`
// command. Printing comes first, since the push moves the text out of `line`. Past LogLinesKept
// the oldest line is dropped.
void Session::Keep(Engine::LogLevel level, std::string_view text) {
    std::string line = "[" + std::string(Engine::LogLevelName(level)) + "] " + std::string(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    log_.push_back(std::move(line));
    if (log_.size() > LogLinesKept) log_.pop_front();
}

std::optional<std::string> Session::Start() {
    if (auto error = app_->Start()) return error;
    // Seeded before Boot, so that whatever is drawn from Engine::Random while booting follows from
    // the seed too.
    Engine::Random::InitState(options_.seed);
    // As the app opens: the loading scene hands over to "GameScene" (which loads
    // the save), and the game runs its first frame.
    app_->Boot();
    app_->RunFrame(0.0f);
    if (!app_->GameContainer()) return std::string("the loading scene did not hand over to the game");
    // The check runs on a thread of its own: its answer is in before any frame of the game.
    app_->WaitForAnalyticsCheck();
    Frame();
    return std::nullopt;
}

// Derived from the count of whole frames, not summed up, so no rounding error gathers over a long
// run: 90 frames give 1.5 seconds.
double Session::FrameTime() const {
    return static_cast<double>(app_->FixedFrames()) / Application::FramesPerSecond;
}

void Session::Frame() {
    BeginFrame();
    Step();
}

// Input belongs between this and Step: Tap, Key and `wheel` open the frame, enter their event and
// then let the frame run. Both lookups are guarded, as there may be no active pointer or scene.
void Session::BeginFrame() {
    if (Engine::Pointer* pointer = app_->ActivePointer()) pointer->BeginFrame();
    if (Engine::Scene* scene = app_->ActiveScene()) Engine::Keyboard::Of(*scene).BeginFrame();
}

void Session::Step() {
    app_->RunFixedFrame();
    if (frameObserver_) frameObserver_();
}

// The answer holds the number of frames that ran, not the number asked for: `frames 600` stopped
// by a signal after 200 answers 200, still with `ok` true.
Json Session::Frames(std::int64_t count) {
    std::int64_t ran = 0;
    // A quit signal ends a long run between two frames.
    for (; ran < count && !Engine::QuitSignal::Requested(); ++ran) Frame();
    Json answer = Ok();
    answer.Set("frames", ran);
    answer.Set("time", FrameTime());
    return answer;
}

// One routine serves tap, drag and hold; they differ in the frames between press and release. With
// none between, it runs two frames; a drag with 10 moves runs twelve. The active scene is used
// without a test because Dispatch has made sure of it.
std::string Session::Tap(Vector2 at, int moveFrames, Vector2 move, Json& answer, int holdFrames) {
    Engine::Scene& scene = *app_->ActiveScene();
    Engine::Pointer& pointer = Engine::Pointer::Of(scene);
    BeginFrame();
    pointer.Press(at);
    Step();
    GameObject* taker = Engine::Canvas::LastPressed(scene);
    // The path is copied at once and `taker` is not used after this frame, because the frames that
    // follow may remove the object. If nothing took the press, `hit` is null in the answer and
    // empty in the return value.
    const std::string hit = taker ? taker->Path() : std::string();
    answer.Set("hit", taker ? Json(hit) : Json());
    answer.Set("interactable", TakesTaps(taker));
    Vector2 to = at;
    for (int i = 1; i <= moveFrames; ++i) {
        // Each position is worked out from the starting point, not added to the last one, so the
        // final step lands on the full offset: of 10 frames the third is at 0.3 of the way and the
        // tenth at 1.
        const float t = static_cast<float>(i) / static_cast<float>(moveFrames);
        to = at + move * t;
        BeginFrame();
        pointer.Move(to);
        Step();
    }
    // A quit signal lets go early, between two frames.
    for (int i = 0; i < holdFrames && !Engine::QuitSignal::Requested(); ++i) Frame();
    BeginFrame();
    pointer.Release(to);
    Step();
    return hit;
}

// "Space", "Shift+Tab", "Alt+Enter": the modifiers first, joined by "+".
Json Session::Key(std::string_view name) {
    Engine::KeyInput key;
    std::string_view rest = name;
    // Takes off one modifier a turn: `Shift+Tab` sets shift and leaves `Tab`. A plus in first
    // place ends the loop, so the rest goes to KeyFromName with that plus still in it. Repeated
    // modifiers do no harm, as they set the same flag again.
    for (std::size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus > 0;) {
        const std::string_view modifier = rest.substr(0, plus);
        if (modifier == "Shift") key.shift = true;
        else if (modifier == "Alt") key.alt = true;
        else throw Refusal("unknown modifier '" + std::string(modifier.substr(0, 40)) + "' (Shift or Alt)");
        rest = rest.substr(plus + 1);
    }
    const std::optional<Engine::Key> known = Engine::KeyFromName(rest);
    if (!known)
        throw Refusal("unknown key '" + std::string(name.substr(0, 40)) +
                      "' (Space, W, B, 1 to 5, Tab, Enter, Escape, F1, F11, with Shift+ or Alt+ before it)");
    key.key = *known;
    // Pressed in one frame, let go in the next, as a quick press in the window.
    BeginFrame();
    app_->HandleKey(key);
    Step();
    key.down = false;
    BeginFrame();
    app_->HandleKey(key);
    Step();
    Json answer = Ok();
    answer.Set("frames", 2);
    return answer;
}

Json Session::GameState() {
    Engine::Container* game = app_->GameContainer();
    if (!game) throw Refusal("the game is not loaded");
    Json state = GameStateJson(game->Resolve<Core::PersistData>()->GameData, stateFields_);
    // What the application itself keeps: the window's state.
    state.Set("fullScreen", app_->FullScreen());
    state.Set("debugPanel", app_->DebugPanelShown());
    return state;
}

Json Session::AnalyticsEvents() const {
    Json events = Json::MakeArray();
    for (const Analytics::LoggedEvent& e : app_->AnalyticsLog()) {
        Json event = Json::MakeObject();
        event.Set("event", e.name);
        event.Set("time", e.time);
        events.Push(std::move(event));
    }
    Json answer = Ok();
    answer.Set("events", std::move(events));
    return answer;
}

#if VERDALUNE_DEVTOOLS
Json Session::DebugOption(const std::vector<std::string>& words) {
    DevTools::DebugOptions& options = app_->Debug();
    Json answer = Ok();
    // `debug` alone lists the options. Otherwise word 1 is the option and the rest are its
    // arguments: `debug a b c` runs `a` with `b` and `c`, and `debug a` runs it with an empty
    // list.
    if (words.size() == 1) {
        Json list = Json::MakeArray();
        for (const DevTools::DebugOptions::Option& option : options.Options()) {
            Json entry = Json::MakeObject();
            entry.Set("name", option.name);
            entry.Set("category", option.category);
            list.Push(std::move(entry));
        }
        answer.Set("options", std::move(list));
        return answer;
    }
    const DevTools::DebugOptions::RunResult result =
        options.Run(words[1], std::vector<std::string>(words.begin() + 2, words.end()));
    if (!result.ok) throw Refusal(result.text);
    answer.Set("result", result.text);
    return answer;
}
#else
// Stands in for the method above in builds without the developer tools, so the command table needs
// no condition of its own. `help` still lists `debug` there, and calling it is refused.
Json Session::DebugOption(const std::vector<std::string>&) {
    throw Refusal("debug options are not in this build");
}
#endif

// Called before the picture is made, so a bad path costs no drawing. A path that does not exist
// yet passes the first two tests, as the file may be new; an existing plain file passes them too
// and is then held against the game's own files.
std::optional<std::string> Session::CheckScreenshotPath(const fs::path& path) const {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return "'" + path.string() + "' is a directory";
    if (fs::exists(status) && !fs::is_regular_file(status)) return "'" + path.string() + "' is not a plain file";
    // A bare name such as `shot.png` has no parent path, and an empty path would not count as a
    // directory, so the current folder is tested instead.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) return "the folder of '" + path.string() + "' does not exist";
    // The game's own files are never written over.
    if (auto own = RefuseOwnFile(options_.dataDirectory, path)) return own;
    return std::nullopt;
}

// The order of the tests decides the answer: a closed session answers even a blank line, and an
// overlong comment is refused, not skipped. Anything derived from std::exception becomes a failure
// answer with `closes` false, so one failed command does not end the session.
std::optional<Session::Answer> Session::Handle(std::string_view line) {
    if (closed_) return Answer{Failure("the session is over"), true, ExitOk};
    if (line.size() > MaxLineBytes) return Answer{Failure("the line is longer than 64 KiB")};
    if (IsSilentLine(line)) return std::nullopt;
    SplitLine split = SplitCommandLine(line);
    if (!split.error.empty()) return Answer{Failure(split.error)};
    try {
        return Dispatch(split.words);
    } catch (const Refusal& refusal) {
        // A Refusal is a std::exception as well, so it has to be caught first; the handler below
        // would put `the command failed: ` in front of its message.
        return Answer{Failure(refusal.what())};
    } catch (const std::exception& e) {
        return Answer{Failure(std::string("the command failed: ") + e.what())};
    }
}

// What a command works on: its words (the name first) and the scene it acts in.
struct Session::Call {
    const std::vector<std::string>& words;
    Engine::Scene& scene;

    // Positions are brought up to date before they are read. First does this for its callers;
    // commands that bypass it, such as `tapat` and `find`, have to call it themselves.
    void LayOut() const { Engine::Canvas::LayoutAll(scene); }
    // The first active object matching the path, laid out.
    GameObject* First(const std::string& path) const {
        LayOut();
        std::vector<GameObject*> found = FindObjects(scene, path);
        if (found.empty()) throw Refusal("no active object matches '" + path + "'");
        return found.front();
    }
};

// One command of the protocol: its name, how many words may follow it, the
// usage a wrong count is answered with (and `help` lists), and what it does.
struct Session::Command {
    std::string_view name;
    std::size_t minArguments, maxArguments;
    std::string_view usage;
    // A plain function pointer, so the lambdas in the table can capture nothing; what they work on
    // comes in through the session and the call.
    Answer (*run)(Session& session, const Call& call);
};

namespace {

constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

// The device clock moved by SECONDS, as ticks; refused when the date would leave the calendar.
std::int64_t ClockMove(Application& app, std::string_view text) {
    const double seconds = Number(text, "SECONDS", -kMaxClockSeconds, kMaxClockSeconds);
    const std::int64_t ticks = std::llround(seconds * static_cast<double>(Engine::TimeSpan::TicksPerSecond));
    const std::int64_t now = app.DeviceClock().Now().Ticks();
    // Tested on the date reached, not on the move alone, since the room left depends on where the
    // clock stands. `away` works out its move before Background is entered, so a refusal here
    // leaves the app unpaused.
    if (now + ticks < 0 || now + ticks > Engine::DateTime::MaxTicks)
        throw Refusal("the clock would leave the calendar");
    return ticks;
}

} // namespace

// The app to the background (it saves), the clock moved while away, and back
// (it reads the save again and replays the time away): `pause`, `away`, `resume`.
Session::Answer Session::Background(bool pause, std::optional<std::int64_t> awayTicks, bool resume) {
    // Cleared so that the failure of an earlier save is not blamed on this command.
    saveError_.reset();
    // This order creates the time away: the app is paused at the old time, the clock moves, and
    // the app then resumes at the new time. Moving the clock before the pause would leave no gap
    // between the two.
    if (pause) app_->SendApplicationPause(true);
    if (awayTicks) app_->DeviceClock().AdvanceTicks(*awayTicks);
    if (resume) app_->SendApplicationPause(false);
    // Tested after all the steps, so with `away` the app is brought back to the foreground even
    // when the save failed.
    if (saveError_) throw Refusal("the game went to the background but could not save: " + *saveError_);
    return {Ok().Dump()};
}

const std::vector<Session::Command>& Session::Commands() {
    using S = Session;
    // Built once, on the first call. The functions read c.words[1] and beyond without a test
    // because Dispatch has already compared the count with minArguments; an entry that reads more
    // words must raise that number. `help` may call Commands again, since its lambda runs only
    // after the table is complete.
    static const std::vector<Command> commands = {
        {"frames", 1, 1, "frames N (1 to 10000000)",
         [](S& s, const Call& c) -> Answer { return {s.Frames(Int(c.words[1], "N", 1, kMaxFrames)).Dump()}; }},
        {"wait", 1, 1, "wait SECONDS",
         [](S& s, const Call& c) -> Answer {
             // Part of a frame counts as a whole one: 0.02 seconds is 1.2 frames and runs 2. The
             // 1e-9 taken off below absorbs floating-point excess, so a product a hair over 6
             // still runs 6 frames and not 7.
             const double seconds = Number(c.words[1], "SECONDS", 0, kMaxWaitSeconds);
             // Whole frames until at least that much frame time has passed.
             const auto count = static_cast<std::int64_t>(std::ceil(seconds * Application::FramesPerSecond - 1e-9));
             return {s.Frames(std::max<std::int64_t>(0, count)).Dump()};
         }},
        {"tap", 1, 1, "tap PATH",
         [](S& s, const Call& c) -> Answer {
             GameObject* target = c.First(PathArgument(c.words[1]));
             TapPoint point = TapPointOf(*target);
             if (!point.world) throw Refusal(point.error);
             Json answer = Ok();
             // The press goes to a point, not to the object, so something lying over the target
             // can take it. `hit` in the answer tells which object did.
             s.Tap(*point.world, 0, {}, answer);
             return {answer.Dump()};
         }},
        {"tapat", 2, 2, "tapat X Y (canvas units, origin top left, y down)",
         [](S& s, const Call& c) -> Answer {
             const double x = Number(c.words[1], "X", 0, Engine::Renderer::ReferenceCanvas.x);
             const double y = Number(c.words[2], "Y", 0, Engine::Renderer::ReferenceCanvas.y);
             c.LayOut();
             Json answer = Ok();
             s.Tap(ProtocolToWorld(x, y), 0, {}, answer);
             return {answer.Dump()};
         }},
        {"drag", 3, 3, "drag PATH DX DY (canvas units, y down)",
         [](S& s, const Call& c) -> Answer {
             const std::string path = PathArgument(c.words[1]);
             const double dx = Number(c.words[2], "DX", -10000, 10000);
             const double dy = Number(c.words[3], "DY", -10000, 10000);
             GameObject* target = c.First(path);
             TapPoint point = TapPointOf(*target);
             if (!point.world) throw Refusal(point.error);
             Json answer = Ok();
             s.Tap(*point.world, kDragFrames, ProtocolOffsetToWorld(dx, dy), answer);
             return {answer.Dump()};
         }},
        {"hold", 2, 2, "hold PATH SECONDS",
         [](S& s, const Call& c) -> Answer {
             const std::string path = PathArgument(c.words[1]);
             const double seconds = Number(c.words[2], "SECONDS", 0, kMaxHoldSeconds);
             GameObject* target = c.First(path);
             TapPoint point = TapPointOf(*target);
             if (!point.world) throw Refusal(point.error);
             // The press frame and the frames after it until the time has passed; then the release.
             const auto held = static_cast<int>(std::ceil(seconds * Application::FramesPerSecond - 1e-9));
             Json answer = Ok();
             // The press frame already counts as held, hence one less: 0.5 seconds is 30 frames,
             // the press and 29 more, and the release makes a 31st. For 0 seconds the max turns -1
             // into 0, which leaves a plain tap.
             s.Tap(*point.world, 0, {}, answer, std::max(0, held - 1));
             answer.Set("time", s.FrameTime());
             return {answer.Dump()};
         }},
        {"wheel", 2, 2, "wheel PATH NOTCHES (positive away from the player)",
         [](S& s, const Call& c) -> Answer {
             const std::string path = PathArgument(c.words[1]);
             const double notches = Number(c.words[2], "NOTCHES", -kMaxWheelNotches, kMaxWheelNotches);
             GameObject* target = c.First(path);
             TapPoint point = TapPointOf(*target);
             if (!point.world) throw Refusal(point.error);
             s.BeginFrame();
             Engine::Pointer::Of(c.scene).Wheel(*point.world, static_cast<float>(notches));
             s.Step();
             return {Ok().Dump()};
         }},
        {"key", 1, 1, "key NAME", [](S& s, const Call& c) -> Answer { return {s.Key(c.words[1]).Dump()}; }},
        {"ui", 0, 1, "ui [PATH]",
         [](S&, const Call& c) -> Answer {
             Json answer = Ok();
             if (c.words.size() == 2) {
                 answer.Set("tree", UiTree(*c.First(PathArgument(c.words[1]))));
             } else {
                 c.LayOut();
                 // The scene has no node of its own in what UiTree returns, so the root is put
                 // together here, with an empty path and a rectangle covering the whole reference
                 // canvas.
                 Json root = Json::MakeObject();
                 root.Set("name", c.scene.name());
                 root.Set("path", "");
                 root.Set("rect", Json(Json::Array{Json(0), Json(0), Json(Engine::Renderer::ReferenceCanvas.x),
                                                   Json(Engine::Renderer::ReferenceCanvas.y)}));
                 root.Set("visible", true);
                 root.Set("alpha", 1.0);
                 root.Set("interactable", false);
                 root.Set("children", UiTree(c.scene));
                 answer.Set("tree", std::move(root));
             }
             return {answer.Dump()};
         }},
        {"find", 1, 1, "find NAME",
         [](S&, const Call& c) -> Answer {
             const std::string path = PathArgument(c.words[1]);
             c.LayOut();
             Json paths = Json::MakeArray();
             // No match gives an empty list and is still `ok`, whereas commands that go through
             // First refuse.
             for (GameObject* o : FindObjects(c.scene, path)) paths.Push(o->Path());
             Json answer = Ok();
             answer.Set("paths", std::move(paths));
             return {answer.Dump()};
         }},
        {"text", 1, 1, "text PATH",
         [](S&, const Call& c) -> Answer {
             GameObject* target = c.First(PathArgument(c.words[1]));
             const std::optional<ShownText> shown = TextOf(*target);
             if (!shown) throw Refusal("'" + target->Path() + "' shows no text");
             Json answer = Ok();
             answer.Set("text", shown->plain);
             answer.Set("rich", shown->rich);
             return {answer.Dump()};
         }},
        {"state", 0, 0, "state",
         [](S& s, const Call&) -> Answer {
             Json answer = Ok();
             answer.Set("state", s.GameState());
             return {answer.Dump()};
         }},
        {"pause", 0, 0, "pause", [](S& s, const Call&) -> Answer { return s.Background(true, std::nullopt, false); }},
        {"resume", 0, 0, "resume", [](S& s, const Call&) -> Answer { return s.Background(false, std::nullopt, true); }},
        {"away", 1, 1, "away SECONDS",
         [](S& s, const Call& c) -> Answer { return s.Background(true, ClockMove(*s.app_, c.words[1]), true); }},
        {"clock", 1, 1, "clock SECONDS",
         [](S& s, const Call& c) -> Answer {
             // Moves the clock with the app left in the foreground: no pause or resume as with
             // `away`, and no frame is run.
             s.app_->DeviceClock().AdvanceTicks(ClockMove(*s.app_, c.words[1]));
             Json answer = Ok();
             answer.Set("clock", s.app_->DeviceClock().Now().Ticks());
             return {answer.Dump()};
         }},
        {"screenshot", 1, 1, "screenshot FILE",
         [](S& s, const Call& c) -> Answer {
             if (c.words[1].empty()) throw Refusal("the file name is empty");
             const fs::path file(c.words[1]);
             if (auto error = s.CheckScreenshotPath(file)) throw Refusal(*error);
             const Engine::Bitmap shot = s.app_->Screenshot();
             if (shot.Empty()) throw Refusal("the frame could not be drawn");
             if (!Engine::SavePng(shot, file.string()))
                 throw Refusal("cannot write '" + file.string() + "'" + (s.log_.empty() ? "" : ": " + s.log_.back()));
             Json answer = Ok();
             answer.Set("file", file.string());
             return {answer.Dump()};
         }},
        {"settings", 0, 0, "settings",
         [](S& s, const Call&) -> Answer {
             Json values = Json::MakeObject();
             for (const auto& [key, value] : s.app_->Settings().Entries()) values.Set(key, value);
             Json answer = Ok();
             answer.Set("settings", std::move(values));
             return {answer.Dump()};
         }},
        {"log", 0, 1, "log [N]",
         [](S& s, const Call& c) -> Answer {
             const std::int64_t n = c.words.size() == 2
                                        ? Int(c.words[1], "N", 0, static_cast<std::int64_t>(LogLinesKept))
                                        : kDefaultLogLines;
             Json lines = Json::MakeArray();
             // Fewer lines may be kept than were asked for. With 50 kept and the default of 20,
             // indices 30 to 49 are given, oldest first; `log 0` gives an empty list.
             const std::size_t count = std::min(static_cast<std::size_t>(n), s.log_.size());
             for (std::size_t i = s.log_.size() - count; i < s.log_.size(); ++i) lines.Push(s.log_[i]);
             Json answer = Ok();
             answer.Set("lines", std::move(lines));
             return {answer.Dump()};
         }},
        {"analytics", 0, 0, "analytics", [](S& s, const Call&) -> Answer { return {s.AnalyticsEvents().Dump()}; }},
        {"debug", 0, kAnyNumber, "debug [OPTION [ARG...]]",
         [](S& s, const Call& c) -> Answer { return {s.DebugOption(c.words).Dump()}; }},
        {"help", 0, 0, "help",
         [](S&, const Call&) -> Answer {
             Json usages = Json::MakeArray();
             for (const Command& command : Commands()) usages.Push(command.usage);
             Json answer = Ok();
             answer.Set("commands", std::move(usages));
             return {answer.Dump()};
         }},
        {"quit", 0, 0, "quit",
         [](S& s, const Call&) -> Answer {
             const int code = s.Close();
             // Returned, not thrown as a Refusal: the answer must carry `closes` and the exit
             // code, which Handle's catch would leave at their defaults, and RunSession would then
             // go on reading.
             if (code == ExitSaveFailed)
                 return {Failure("the game closed but could not save: " + s.saveError_.value_or("")), true, code};
             return {Ok().Dump(), true, code};
         }},
    };
    return commands;
}

Session::Answer Session::Dispatch(const std::vector<std::string>& words) {
    const std::string& name = words.front();
    Engine::Scene* scene = app_->ActiveScene();
    // Tested before the name is looked up, so with no active scene even a mistyped command gets
    // this answer. The reference stored in Call relies on it.
    if (!scene) throw Refusal("the game is not loaded");
    for (const Command& command : Commands()) {
        if (command.name != name) continue;
        const std::size_t given = words.size() - 1;
        if (given < command.minArguments || given > command.maxArguments)
            throw Refusal("usage: " + std::string(command.usage));
        return command.run(*this, Call{words, *scene});
    }
    throw Refusal("unknown command '" + name.substr(0, 40) + "'");
}

// Only the first call quits the application and can report a failed save. A later call returns
// ExitOk whatever the first one found, so callers have to keep the first result.
int Session::Close() {
    if (closed_) return ExitOk;
    closed_ = true;
    saveError_.reset();
    app_->Quit();
    return saveError_ ? ExitSaveFailed : ExitOk;
}

int RunSession(Session& session, int input, std::ostream& out) {
    // The reader is given the wake descriptor too, so a signal ends a wait for input: Next returns
    // Woken, and the top of the loop then finds the signal.
    LineReader lines(input, Engine::QuitSignal::WakeFd(), Session::MaxLineBytes);
    std::string line;
    for (;;) {
        // Between commands, and while waiting for the next one: a quit signal
        // closes the game as the end of input does.
        if (const int signal = Engine::QuitSignal::Received()) {
            Engine::Log::Info("Ending on " + std::string(Engine::QuitSignal::Name(signal)) +
                              ": the game closes as when its window is closed");
            return session.Close();
        }
        const LineReader::Got got = lines.Next(line);
        if (got == LineReader::Got::Woken) continue;
        if (got == LineReader::Got::End) break;
        if (got == LineReader::Got::NotText) {
            out << Failure("the input is not text (it holds a NUL byte); no more of it is read") << '\n' << std::flush;
            // A failed save outranks bad input in the exit code: ExitBadInput is returned only
            // when closing went well.
            const int closed = session.Close();
            return closed == Session::ExitOk ? Session::ExitBadInput : closed;
        }
        std::optional<Session::Answer> answer = got == LineReader::Got::TooLong
                                                    ? Session::Answer{Failure("the line is longer than 64 KiB")}
                                                    : session.Handle(line);
        if (!answer) continue;
        out << answer->line << '\n' << std::flush;
        // Tested after the flush, because a buffered write can seem to succeed until the buffer is
        // written out.
        if (!out) {
            Engine::Log::Error("The answers cannot be written to standard output; the game closes");
            // After `quit` the session is already closed, and a second Close would return ExitOk
            // and hide a failed save, so the code carried by the answer is used.
            const int closed = answer->closes ? answer->exitCode : session.Close();
            return closed == Session::ExitOk ? Session::ExitOutputFailed : closed;
        }
        if (answer->closes) return answer->exitCode;
    }
    return session.Close();
}

} // namespace Verdalune::App::Automation
