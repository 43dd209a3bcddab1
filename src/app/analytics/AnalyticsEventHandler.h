#pragma once
// The ten first-time milestones a player reaches, each reported to the analytics
// service at most once per install. A marker per event in the settings store
// remembers what was sent: 0 (absent) not yet, anything else sent.
//
// Three milestones are reported directly by the game (the start, a story page
// turned, a reset upgrade bought); the other seven by listeners to the game's
// events. Those listeners are made at the handler's first use, the first direct
// report, and only for events not sent yet; each one ends itself after it
// reported. The game reports directly only once the service said it is
// available, so without it nothing is listened to or sent.
//
// The application owns one for its run, on its settings store and service.

#include "app/analytics/AnalyticsService.h"
#include "engine/core/Event.h"
#include "model/ForestResources.h"
#include "model/UpgradeOffer.h"

#include <limits>
#include <string_view>

namespace Verdalune::Engine {
class SettingsStore;
}

namespace Verdalune::Analytics {

class AnalyticsEventHandler {
public:
    static constexpr std::string_view TypeName = "Verdalune.Analytics.AnalyticsEventHandler";

    // Event names, also their markers' keys in the settings store.
    static constexpr std::string_view GAME_START_ANALYTICS_EVENT = "Game_started";
    static constexpr std::string_view WATER_BOUGHT_ANALYTICS_EVENT = "Bought_water";
    static constexpr std::string_view FRUIT_BOUGHT_ANALYTICS_EVENT = "Bought_fruit";
    static constexpr std::string_view STORY_SWITCHED_ANALYTICS_EVENT = "Seen_next_story";
    static constexpr std::string_view OPEN_WISP_PANEL_ANALYTICS_EVENT = "Opened_wisp_knowledge_panel";
    static constexpr std::string_view OPEN_SUMMARY_ANALYTICS_EVENT = "Opened_summary_panel";
    static constexpr std::string_view OPEN_FOREST_HEALTH_ANALYTICS_EVENT = "Opened_forest_health_panel";
    static constexpr std::string_view OPEN_RESET_ANALYTICS_EVENT = "Opened_reset_panel";
    static constexpr std::string_view BUY_RESET_UPGRADE_ANALYTICS_EVENT = "Bought_reset_panel";
    static constexpr std::string_view FINISH_RESET_ANALYTICS_EVENT = "Finalized_reset";

    // A marker that was never written.
    static constexpr int DefaultPrefValue = 0;
    // The one value written once an event was sent.
    static constexpr int SentMarker = std::numeric_limits<int>::max();

    // Both must outlive the handler.
    AnalyticsEventHandler(Engine::SettingsStore& settings, AnalyticsService& service);
    AnalyticsEventHandler(const AnalyticsEventHandler&) = delete;
    AnalyticsEventHandler& operator=(const AnalyticsEventHandler&) = delete;

    // Direct reports: each sends its event unless its marker says it was sent.
    void GameStarted();
    void SeenNextStory();
    // The offer is not reported, only that one was bought.
    void ResetUpgradeBought(const Model::UpgradeOffer& upgrade);

    // Whether the first use has made the listeners.
    bool Initialized() const { return initialized; }

private:
    // Runs once, before the first direct report does anything else.
    void Initialize();
    void SendOnce(std::string_view event);
    // A listener's report: the event goes, the listener ends, the marker is set.
    void Send(std::string_view event, Engine::Subscription& listener);
    bool Sent(std::string_view event) const;

    void WaterGeneratorBought(Model::ForestResources resource);
    void FruitGeneratorBought(Model::ForestResources resource);
    void WispPanelOpened(Model::Panels panel);
    void SummaryPanelOpened(Model::Panels panel);
    void ForestHealthPanelOpened(Model::Panels panel);
    void ResetStarted();
    void ResetCompleted();

    Engine::SettingsStore& settings;
    AnalyticsService& service;
    bool initialized = false;
    Engine::Subscription waterBought;
    Engine::Subscription fruitBought;
    Engine::Subscription forestHealthOpened;
    Engine::Subscription summaryOpened;
    Engine::Subscription wispPanelOpened;
    Engine::Subscription resetCompleted;
    Engine::Subscription resetStarted;
};

} // namespace Verdalune::Analytics
