#pragma once
// The application: it owns the platform services the game runs on (the device
// clock, the data directory, the settings store, the fonts, the asset store with
// the game's art, the sound output, the renderer, the log and the analytics
// service with the game's milestones), lends them to the scenes it loads, and
// boots the game: the loading scene, then "GameScene" composed by DependencyBinder.
// Window mode, headless runs and tests all start the game through it; nothing of
// it is global, so a test can build one of its own.

#include "app/GameHooks.h"
#include "app/LoadingController.h"
#include "app/ScreenRebuild.h"
#include "app/analytics/LocalAnalytics.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/DateTime.h"
#include "engine/core/Key.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/di/TemplateRegistry.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/SettingsStore.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/WindowLoop.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Analytics {
class AnalyticsEventHandler;
}
#if VERDALUNE_DEVTOOLS
namespace Verdalune::DevTools {
class DebugOptions;
class DebugOptionsPanel;
} // namespace Verdalune::DevTools
namespace Verdalune::Engine {
class DebugOverlay;
}
#endif

namespace Verdalune::Engine {
class Container;
class Pointer;
class Renderer;
class SdlRenderer;
class Window;
} // namespace Verdalune::Engine

namespace Verdalune::App {

// What draws the frames: nothing, an off-screen picture (pixel-identical from run
// to run), or a window.
enum class RendererKind { None, Headless, Window };

struct ApplicationOptions {
    // Where the game keeps its files (made when missing); empty: nothing is kept.
    std::filesystem::path dataDirectory;
    // The device clock pinned at this local date-time; the real clock without it.
    std::optional<Engine::DateTime> clockStart;
    RendererKind renderer = RendererKind::None;
    int width = 540, height = 960; // the picture or window, in pixels
    std::string windowTitle = "Verdalune";
    Engine::FontConfig fonts = Engine::FontConfig::Default();
    // Where log lines go while the application lives; standard error without one.
    Engine::Log::Sink log;
    // How the analytics service's dependency check turns out (Analytics::ParseCheckMode
    // reads the names), and how long it takes to answer (a slow service).
    Analytics::CheckMode analytics = Analytics::CheckMode::Available;
    std::chrono::milliseconds analyticsCheckTime{0};
    // Plays sound on the default device (silent without one); otherwise the scenes
    // have no sound output at all, so no sound is ever made (a headless session).
    bool sound = false;
    // Where painted pictures are kept between runs; without one every start paints them.
    std::optional<std::filesystem::path> artCacheDirectory;
    // Off: frames lay the interface out but draw nothing until a screenshot asks.
    bool drawEveryFrame = true;
    // Whether the window's frames wait for the display's refresh (a player's
    // frame is paced at its rate; off, for measuring, they come as fast as they
    // are made). Unset: the settings store's VsyncSetting, on when it has none.
    std::optional<bool> vsync;
};

class Application {
public:
    static constexpr std::string_view LoadingScene = "LoadingScene";
    static constexpr std::string_view GameScene = Controllers::LoadingController::GameScene;
    static constexpr int FramesPerSecond = 60;
    // The settings-store keys of the window kept between runs: where it was and
    // how large (screen coordinates), and whether it filled the screen (1).
    static constexpr std::string_view WindowXKey = "WindowX", WindowYKey = "WindowY",
                                      WindowWidthKey = "WindowWidth", WindowHeightKey = "WindowHeight",
                                      FullScreenKey = "WindowFullScreen";
    // The settings store's key for the window's vsync: 0 off, anything else on.
    static constexpr std::string_view VsyncSetting = "Vsync";

    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens what can fail: the data directory (with the settings store and the
    // analytics log in it), and the fonts and the renderer when there is one. The
    // reason when something cannot be used.
    std::optional<std::string> Start();
    // Start failed because another game holds the data directory.
    bool DataDirectoryInUse() const { return dataDirectoryInUse_; }
    // Start failed because a window was asked for where there is no display
    // (checked before anything else, so nothing was touched).
    bool NoDisplay() const { return noDisplay_; }

    Engine::Clock& DeviceClock() { return clock_; }
    const Engine::DataDirectory& DataDirectory() const { return dataDirectory_; }
    Engine::SettingsStore& Settings() { return settings_; }
    Engine::FontLibrary& Fonts() { return fonts_; }
    Engine::AssetStore& Assets() { return assets_; }
    Engine::AudioDevice& Audio() { return audio_; }
    // The window system's clipboard in a window; the run's own otherwise.
    Engine::Clipboard& Clipboard() { return clipboard_; }
    // Null without one (RendererKind::None, or before Start).
    Engine::Renderer* Renderer() const;
    Engine::SceneLoader& Scenes() { return scenes_; }

    // The analytics events logged in this run, in order (empty without a data directory).
    std::vector<std::string> LoggedEvents() const;
    // The same with the times their lines in the analytics file have.
    std::vector<Analytics::LoggedEvent> AnalyticsLog() const;
    // Blocks until the analytics check asked for at boot has answered; then
    // Core::GameHandler::AnalyticsInitialized says how it went. For tools and
    // tests that need a known outcome; the game itself never waits.
    void WaitForAnalyticsCheck();
    // The game's milestones while "GameScene" is loaded; null otherwise and without
    // a data directory. Its listeners end with the scene.
    Analytics::AnalyticsEventHandler* AnalyticsEvents() const { return analyticsEvents_.lock().get(); }

#if VERDALUNE_DEVTOOLS
    // The developer's cheat options, acting on the game in the active scene.
    DevTools::DebugOptions& Debug() { return *debugOptions_; }
    // In the window, the options' panel over the game: F1 shows and hides it, and
    // while it shows the clicks and keys it takes are not the game's. Null without
    // a window.
    Engine::DebugOverlay* DebugOverlay() const { return debugOverlay_.get(); }
    DevTools::DebugOptionsPanel* DebugPanel() const { return debugPanel_.get(); }
#endif

    // The app opening: the loading scene, which starts the analytics check and loads
    // "GameScene" on its first frame. The analytics flag starts false, as in a new process.
    void Boot();
    Engine::Scene* ActiveScene() const { return scenes_.ActiveScene(); }
    // The container that composed "GameScene" while it is loaded, else null.
    Engine::Container* GameContainer() const;

    void RunFrame(float dt);
    // One frame of 1/60 s, as headless runs play: a pinned clock moves with it by
    // whole ticks, 60 frames making exactly one second.
    void RunFixedFrame();
    std::int64_t FixedFrames() const { return fixedFrames_; }
    // Frames in the window, with its input and measured frame times, until it
    // closes: minimising or hiding it pauses the app, showing it resumes it,
    // Escape closes the top pop-up. `options` may add to that (its own pause and
    // back actions replace these).
    void RunWindow(Engine::WindowLoopOptions options = {});
    // The app going to the background and back; a change to the state it is in
    // already is no change.
    void SendApplicationPause(bool paused);
    bool Paused() const { return paused_; }
    // The pointer the active scene reads (null without one).
    Engine::Pointer* ActivePointer() const;
    // Draws the current state now, outside the frame loop, and returns the
    // picture; empty without a renderer.
    Engine::Bitmap Screenshot();

    // What the composed game lends the application (Escape, state fields).
    GameHooks& Hooks() { return hooks_; }
    // Escape: the top pop-up closes; false when none was open (or no game is loaded).
    bool CloseTopPopUp();
    // A key as the window reports it (the automation protocol's too): Escape
    // closes the top pop-up, F11 and Alt+Enter fill the screen or leave it, F1
    // shows or hides the debug panel (builds with developer tools), and the
    // others go to the game through the active scene's keyboard.
    void HandleKey(const Engine::KeyInput& key);
    // Full screen: the window fills the screen or leaves it, and the next start
    // opens the same way (kept in the settings store, also without a window).
    void ToggleFullScreen();
    bool FullScreen() const { return fullScreen_; }
    // The debug panel shown over the game (never, in a build without developer tools).
    void ToggleDebugPanel();
    bool DebugPanelShown() const;
    // The app closing: the active scene unloads (the game saves as it goes).
    void Quit();

private:
    std::shared_ptr<void> BuildLoadingScene(Engine::Scene& scene);
    std::shared_ptr<void> BuildGameScene(Engine::Scene& scene);
    void AttachFrame(Engine::Scene& scene);
    void ConnectAnalytics(Engine::Container& container, Analytics::AnalyticsEventHandler& events);
#if VERDALUNE_DEVTOOLS
    void OpenDebugPanel();
#endif

    ApplicationOptions options_;
    std::optional<Engine::Log::Sink> previousLog_;
    Engine::Clock clock_;
    Engine::DataDirectory dataDirectory_;
    Engine::SettingsStore settings_;
    Engine::FontLibrary fonts_;
    Engine::AssetStore assets_;
    Engine::AudioDevice audio_;
    // The player's text size as a factor, lent to every scene (the preferences change it).
    float textScale_ = 1;
    Engine::Clipboard clipboard_;
    std::unique_ptr<Engine::SdlRenderer> headless_;
    std::unique_ptr<Engine::Window> window_;
    Engine::TemplateRegistry templates_;
    std::int64_t fixedFrames_ = 0;
    bool dataDirectoryInUse_ = false;
    bool noDisplay_ = false;
    bool paused_ = false;
    bool firstFrameShown_ = false;
    bool fullScreen_ = false;
    GameHooks hooks_;
    std::optional<ScreenHandover> handover_; // for the screen built next
    std::weak_ptr<Engine::Container> game_;
    std::unique_ptr<Analytics::LocalAnalytics> analytics_;
    std::weak_ptr<Analytics::AnalyticsEventHandler> analyticsEvents_;
#if VERDALUNE_DEVTOOLS
    std::unique_ptr<DevTools::DebugOptions> debugOptions_;
    // After the window and the options: they go first.
    std::unique_ptr<DevTools::DebugOptionsPanel> debugPanel_;
    std::unique_ptr<Engine::DebugOverlay> debugOverlay_;
#endif
    // Last: its scenes go before the services they were lent.
    Engine::SceneLoader scenes_;
};

} // namespace Verdalune::App
