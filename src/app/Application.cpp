#include "app/Application.h"

#include "app/DependencyBinder.h"
#include "app/LoadingController.h"
#include "app/Utility.h"
#include "app/analytics/AnalyticsEventHandler.h"
#include "art/ArtNames.h"
#include "art/GameArt.h"
#include "economy/GameHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/QuitSignal.h"
#include "engine/di/Container.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/WindowLoop.h"
#include "persistence/PersistData.h"
#include "persistence/SaveFileStore.h"
#include "templates/GameTemplates.h"
#include "ui/Preferences.h"

#if VERDALUNE_DEVTOOLS
#include "devtools/DebugOptions.h"
#include "devtools/DebugOptionsPanel.h"
#include "engine/debug/DebugOverlay.h"
#endif

namespace Verdalune::App {

Application::Application(ApplicationOptions options)
    : options_(std::move(options)), dataDirectory_(options_.dataDirectory),
      clipboard_(options_.renderer == RendererKind::Window),
      scenes_(Engine::SceneServices{&fonts_, &assets_, options_.sound ? &audio_ : nullptr,
                                    std::string(Art::ResourceIconsAtlas), &textScale_}) {
    if (options_.log) previousLog_ = Engine::Log::SetSink(options_.log);
    if (options_.clockStart) clock_.Set(*options_.clockStart);
    // Only the makers: nothing is painted before it is first shown.
    Art::RegisterGameArt(assets_, nullptr, options_.artCacheDirectory);
    Templates::RegisterGameTemplates(templates_, Utility::TemplatePathFromTypeName);
    scenes_.Register(std::string(LoadingScene),
                     [this](Engine::Scene& scene) { return BuildLoadingScene(scene); });
    scenes_.Register(std::string(GameScene), [this](Engine::Scene& scene) { return BuildGameScene(scene); });
#if VERDALUNE_DEVTOOLS
    debugOptions_ =
        std::make_unique<DevTools::DebugOptions>([this] { return scenes_.ActiveScene(); }, settings_);
#endif
}

Application::~Application() {
    // The game saves as its scene unloads: while the services and the log are all still here.
    scenes_.Unload();
    // A check still under way is stopped and joined while its log lines still reach our log.
    analytics_.reset();
    if (previousLog_) Engine::Log::SetSink(std::move(*previousLog_));
}

std::optional<std::string> Application::Start() {
    if (options_.renderer == RendererKind::Window)
        if (auto missing = Engine::Window::MissingDisplay()) {
            noDisplay_ = true;
            return "Cannot open the window: " + *missing;
        }
    if (!dataDirectory_.Empty()) {
        if (const Engine::IoStatus made = dataDirectory_.Ensure(); !made) return made.error();
        // One game per data directory: a second one would take the other's files
        // from under it. It leaves everything as it found it.
        if (const auto refused = dataDirectory_.Lock()) {
            if (refused->heldElsewhere) {
                dataDirectoryInUse_ = true;
                return "The data directory '" + dataDirectory_.Path().string() +
                       "' is in use by another game" +
                       (refused->holder ? " (process " + std::to_string(*refused->holder) + ")"
                                        : std::string(" (its process id cannot be found)")) +
                       "; close that one first";
            }
            // Unheld, nothing would keep a second game from saving over this one's save.
            return "The game does not play without holding its data directory: " + refused->error;
        }
        // A save this user may not read is no damage to start afresh from.
        if (auto unreadable = Core::SaveFileStore::Unreadable(Core::PersistData::SaveFileIn(dataDirectory_.Path())))
            return *unreadable;
        settings_ = Engine::SettingsStore(dataDirectory_.Path() / Engine::SettingsStore::FileName);
        fullScreen_ = settings_.GetInt(FullScreenKey, 0) == 1;
        // The loading screen already at the player's text size.
        textScale_ = static_cast<float>(UI::Preferences::StoredTextSize(settings_)) / 100.0f;
        Analytics::LocalAnalytics::Options analytics;
        analytics.mode = options_.analytics;
        analytics.checkTime = options_.analyticsCheckTime;
        analytics_ = std::make_unique<Analytics::LocalAnalytics>(
            dataDirectory_.Path(), [this] { return clock_.Now(); }, std::move(analytics));
    }
    if (options_.sound) audio_.Open();
    if (options_.renderer == RendererKind::None) return std::nullopt;
    if (auto error = fonts_.Init(options_.fonts)) return error;
    if (options_.renderer == RendererKind::Headless) {
        headless_ = Engine::SdlRenderer::CreateHeadless(options_.width, options_.height, fonts_);
        if (!headless_) return std::string("Cannot draw off screen (the log says why)");
        return std::nullopt;
    }
    std::string error;
    Engine::Window::Kept kept;
    kept.fullScreen = fullScreen_;
    if (settings_.HasKey(WindowWidthKey) && settings_.HasKey(WindowHeightKey))
        kept.placement = Engine::Window::Placement{settings_.GetInt(WindowXKey), settings_.GetInt(WindowYKey),
                                                   settings_.GetInt(WindowWidthKey), settings_.GetInt(WindowHeightKey)};
    const bool vsync = options_.vsync.value_or(settings_.GetInt(VsyncSetting, 1) != 0);
    window_ = Engine::Window::Open(options_.windowTitle, options_.width, options_.height, fonts_, &error, vsync, kept);
    if (!window_) return error;
#if VERDALUNE_DEVTOOLS
    OpenDebugPanel();
#endif
    return std::nullopt;
}

#if VERDALUNE_DEVTOOLS
void Application::OpenDebugPanel() {
    debugPanel_ = std::make_unique<DevTools::DebugOptionsPanel>(*debugOptions_);
    debugOverlay_ = std::make_unique<Engine::DebugOverlay>(window_->Renderer().Native(), window_->Native(),
                                                           [this] { debugPanel_->Draw(); });
    // The overlay hears every event first: F1, and what lands on its panel while it shows.
    window_->SetEventFilter(
        [this](const SDL_Event& event) { return debugOverlay_ && debugOverlay_->HandleEvent(event); });
}
#endif

Engine::Renderer* Application::Renderer() const {
    if (headless_) return headless_.get();
    return window_ ? &window_->Renderer() : nullptr;
}

Engine::Container* Application::GameContainer() const {
    // The scene's contents hold the container; this only looks while they do.
    return game_.lock().get();
}

std::vector<std::string> Application::LoggedEvents() const {
    return analytics_ ? analytics_->LoggedEvents() : std::vector<std::string>{};
}

std::vector<Analytics::LoggedEvent> Application::AnalyticsLog() const {
    return analytics_ ? analytics_->EventLog() : std::vector<Analytics::LoggedEvent>{};
}

void Application::WaitForAnalyticsCheck() {
    if (analytics_) analytics_->WaitForChecks();
}

void Application::Boot() {
    // The flag is static and outlives an Application; a second one in the same process would
    // otherwise start with the first one's answer. It is cleared before the load because the
    // loading scene starts the new check.
    Core::GameHandler::AnalyticsInitialized = false;
    scenes_.LoadScene(LoadingScene);
}

void Application::RunFrame(float dt) { scenes_.RunFrame(dt); }

void Application::RunFixedFrame() {
    scenes_.RunFrame(1.0f / FramesPerSecond);
    constexpr std::int64_t ticksPerSecond = Engine::TimeSpan::TicksPerSecond;
    // Takes the difference of two running totals instead of a rounded step, so the remainder is
    // never lost. At 10,000,000 ticks a second, the first three frames add 166666, 166667 and
    // 166667, and sixty add exactly 10,000,000.
    const std::int64_t before = fixedFrames_ * ticksPerSecond / FramesPerSecond;
    ++fixedFrames_;
    // The scene has already run, so a frame sees the time from before its own step. The frame
    // count grows even when the clock is not pinned.
    if (clock_.IsPinned()) clock_.AdvanceTicks(fixedFrames_ * ticksPerSecond / FramesPerSecond - before);
}

void Application::RunWindow(Engine::WindowLoopOptions options) {
    if (!window_) {
        Engine::Log::Error("There is no window to run in");
        return;
    }
    if (!options.pause) options.pause = [this](bool paused) { SendApplicationPause(paused); };
    if (!options.back) options.back = [this] { CloseTopPopUp(); };
    if (!options.key) options.key = [this](const Engine::KeyInput& key) { HandleKey(key); };
    if (!options.stop)
        options.stop = [] {
            const int signal = Engine::QuitSignal::Received();
            if (signal)
                Engine::Log::Info("Ending on " + std::string(Engine::QuitSignal::Name(signal)) +
                                  ": the window closes");
            return signal != 0;
        };
    Engine::RunWindowLoop(*window_, scenes_, options);
}

void Application::SendApplicationPause(bool paused) {
    if (paused == paused_) return;
    // Stored before the scenes hear of it, so a handler that asks Paused() gets the new state.
    paused_ = paused;
    scenes_.SendApplicationPause(paused);
}

Engine::Pointer* Application::ActivePointer() const {
    Engine::Scene* scene = ActiveScene();
    return scene ? &Engine::Pointer::Of(*scene) : nullptr;
}

Engine::Bitmap Application::Screenshot() {
    Engine::Renderer* renderer = Renderer();
    Engine::Scene* scene = ActiveScene();
    if (!renderer || !scene) return {};
    renderer->BeginFrame(Engine::UiFrameOptions{}.background);
    Engine::Canvas::DrawAll(*scene, *renderer);
#if VERDALUNE_DEVTOOLS
    if (debugOverlay_ && headless_) debugOverlay_->Draw();
#endif
    Engine::Bitmap shot = renderer->Screenshot();
    renderer->EndFrame();
    return shot;
}

bool Application::CloseTopPopUp() {
    // The hooks outlive the scene that filled them, so the container is checked first to keep a
    // hook from acting on an unloaded game.
    if (!GameContainer() || !hooks_.closeTopPopUp) return false;
    return hooks_.closeTopPopUp();
}

void Application::HandleKey(const Engine::KeyInput& key) {
    const bool fullScreenKey = key.key == Engine::Key::F11 || (key.key == Engine::Key::Enter && key.alt);
    if (key.down && !key.repeat) {
        if (fullScreenKey) return ToggleFullScreen();
        if (key.key == Engine::Key::Escape) {
            CloseTopPopUp();
            return;
        }
        if (key.key == Engine::Key::F1) return ToggleDebugPanel();
    }
    // Alt+Enter is the window's, let go as well as pressed.
    if (fullScreenKey || key.key == Engine::Key::Escape || key.key == Engine::Key::F1) return;
    if (Engine::Scene* scene = ActiveScene()) Engine::Keyboard::Of(*scene).Feed(key);
}

void Application::ToggleFullScreen() {
    fullScreen_ = !fullScreen_;
    if (window_) window_->SetFullScreen(fullScreen_);
    if (!dataDirectory_.Empty()) settings_.SetInt(FullScreenKey, fullScreen_ ? 1 : 0);
}

void Application::ToggleDebugPanel() {
#if VERDALUNE_DEVTOOLS
    // Headless the panel is drawn in the screenshots, made the first time it is asked for.
    if (!debugOverlay_ && headless_) {
        debugPanel_ = std::make_unique<DevTools::DebugOptionsPanel>(*debugOptions_);
        debugOverlay_ = std::make_unique<Engine::DebugOverlay>(headless_->Native(), nullptr,
                                                               [this] { debugPanel_->Draw(); });
    }
    if (debugOverlay_) debugOverlay_->SetVisible(!debugOverlay_->Visible());
#endif
}

bool Application::DebugPanelShown() const {
#if VERDALUNE_DEVTOOLS
    return debugOverlay_ && debugOverlay_->Visible();
#else
    return false;
#endif
}

void Application::Quit() {
    // Where the window is, for the next start to open there.
    if (window_ && !dataDirectory_.Empty()) {
        const Engine::Window::Placement at = window_->WindowedPlacement();
        if (at.width > 0 && at.height > 0) {
            settings_.SetInt(WindowXKey, at.x);
            settings_.SetInt(WindowYKey, at.y);
            settings_.SetInt(WindowWidthKey, at.width);
            settings_.SetInt(WindowHeightKey, at.height);
        }
    }
    scenes_.Unload();
    // Closed and saved: the same install may start again, in this process too.
    dataDirectory_.Unlock();
}

void Application::AttachFrame(Engine::Scene& scene) {
    // Without a renderer the widgets still take input; nothing is drawn.
    Engine::UiFrameOptions frame;
    frame.afterDraw = [this](Engine::Renderer&) {
#if VERDALUNE_DEVTOOLS
        // Over the game's canvases; its buttons run their options here, between frames.
        if (debugOverlay_) debugOverlay_->Draw();
#endif
        // The flag belongs to the application, not the scene, so the line is logged once, by
        // whichever scene draws first.
        if (firstFrameShown_) return;
        firstFrameShown_ = true;
        Engine::Log::Info("First frame shown");
    };
    if (!options_.drawEveryFrame) frame.drawThisFrame = [] { return false; };
    Engine::AttachUi(scene, Renderer(), std::move(frame));
}

std::shared_ptr<void> Application::BuildLoadingScene(Engine::Scene& scene) {
    AttachFrame(scene);
    scene.CreateObject("LoadingController")
        .AddComponent<Controllers::LoadingController>(scenes_, analytics_.get());
    return nullptr;
}

std::shared_ptr<void> Application::BuildGameScene(Engine::Scene& scene) {
    AttachFrame(scene);
    auto container = std::make_shared<Engine::Container>(scene, templates_);
    container->BindInstance(clock_);
    container->BindInstance(dataDirectory_);
    container->BindInstance(settings_);
    container->BindInstance(assets_);
    container->BindInstance(scenes_);
    container->BindInstance(clipboard_);
    // The screen: the canvas with the background, Root for the controllers, the touch effect.
    const Templates::GameSceneObjects screen = Templates::BuildGameScene(scene);
    DependencyBinder& binder = scene.CreateObject("CompositionRoot").AddComponent<DependencyBinder>();
    binder.Root = &screen.root;
    container->Install(binder);
    ConnectGameHooks(*container, hooks_);
    game_ = container;
    if (handover_) GiveHandover(scene, *container, *std::exchange(handover_, std::nullopt));

    // The milestones are reported for as long as the game is loaded (the app's run).
    struct Contents {
        std::shared_ptr<Engine::Container> container;
        std::shared_ptr<Analytics::AnalyticsEventHandler> analytics;
        Engine::Subscription textSizes;
    };
    auto contents = std::make_shared<Contents>(Contents{container, nullptr, {}});
    // A new text size: the screen is built again at it, showing what it showed.
    contents->textSizes = container->Resolve<UI::Preferences>()->OnTextSizeChanged.Subscribe([this] {
        if (const std::shared_ptr<Engine::Container> game = game_.lock()) handover_ = TakeHandover(*game);
        scenes_.LoadScene(GameScene);
    });
    if (analytics_) {
        contents->analytics = std::make_shared<Analytics::AnalyticsEventHandler>(settings_, *analytics_);
        ConnectAnalytics(*container, *contents->analytics);
        analyticsEvents_ = contents->analytics;
    }
    return contents;
}

void Application::ConnectAnalytics(Engine::Container& container, Analytics::AnalyticsEventHandler& events) {
    // In time: the game handler's poll first looks at the flag a frame later at the earliest.
    Analytics::AnalyticsEventHandler* reports = &events;
    // Install has already built these single instances, so the callbacks land on the very objects
    // the game runs on.
    container.Resolve<Core::GameHandler>()->SetGameStarted([reports] { reports->GameStarted(); });
    container.Resolve<Core::GameHandler>()->SetSeenNextStory([reports] { reports->SeenNextStory(); });
    container.Resolve<Core::PersistData>()->SetResetUpgradeBought(
        [reports](const Model::UpgradeOffer& upgrade) { reports->ResetUpgradeBought(upgrade); });
}

} // namespace Verdalune::App
