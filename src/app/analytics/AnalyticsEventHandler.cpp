/*
 * Turns game events and direct calls into one-time analytics reports, with a marker in the
 * settings store deciding what still has to be sent. The first direct report subscribes listeners
 * for the events whose markers are absent. From then on direct reports go through SendOnce, which
 * checks the marker each time, while listeners go through Send, which ends the subscription that
 * called it. Until a direct report arrives, purchases and opened panels pass unnoticed here.
 */
#include "app/analytics/AnalyticsEventHandler.h"

#include "economy/GameHandler.h"
#include "engine/io/SettingsStore.h"
#include "persistence/PersistData.h"

namespace Verdalune::Analytics {

using Core::GameHandler;
using Core::PersistData;
using Model::ForestResources;
using Model::Panels;

AnalyticsEventHandler::AnalyticsEventHandler(Engine::SettingsStore& settings, AnalyticsService& service)
    : settings(settings), service(service) {}

void AnalyticsEventHandler::Initialize() {
    // Nothing here clears this flag, so a handler subscribes once in its life.
    initialized = true;
    // Markers are read once, here: an event sent before this run is not listened for again.
    if (!Sent(WATER_BOUGHT_ANALYTICS_EVENT))
        waterBought =
            GameHandler::OnGeneratorBuy.Subscribe(this, &AnalyticsEventHandler::WaterGeneratorBought);
    if (!Sent(FRUIT_BOUGHT_ANALYTICS_EVENT))
        fruitBought =
            GameHandler::OnGeneratorBuy.Subscribe(this, &AnalyticsEventHandler::FruitGeneratorBought);
    if (!Sent(OPEN_FOREST_HEALTH_ANALYTICS_EVENT))
        forestHealthOpened =
            GameHandler::OnLocationChange.Subscribe(this, &AnalyticsEventHandler::ForestHealthPanelOpened);
    if (!Sent(OPEN_SUMMARY_ANALYTICS_EVENT))
        summaryOpened =
            GameHandler::OnLocationChange.Subscribe(this, &AnalyticsEventHandler::SummaryPanelOpened);
    if (!Sent(OPEN_WISP_PANEL_ANALYTICS_EVENT))
        wispPanelOpened =
            GameHandler::OnLocationChange.Subscribe(this, &AnalyticsEventHandler::WispPanelOpened);
    // Both reset listeners take the event itself as the milestone; unlike the purchase and panel
    // listeners they have no argument to filter.
    if (!Sent(FINISH_RESET_ANALYTICS_EVENT))
        resetCompleted =
            PersistData::OnResetCompleted.Subscribe(this, &AnalyticsEventHandler::ResetCompleted);
    if (!Sent(OPEN_RESET_ANALYTICS_EVENT))
        resetStarted = PersistData::OnResetStarted.Subscribe(this, &AnalyticsEventHandler::ResetStarted);
}

bool AnalyticsEventHandler::Sent(std::string_view event) const {
    // An absent marker reads as 0 and means not sent; any other stored number counts as sent, not
    // just SentMarker.
    return settings.GetInt(event, DefaultPrefValue) != 0;
}

void AnalyticsEventHandler::SendOnce(std::string_view event) {
    // Comes before the marker check, so even a start that was reported in an earlier run still
    // creates the listeners for the other milestones.
    if (!initialized) Initialize();
    if (Sent(event)) return;
    service.LogEvent(event);
    // Written after the report, so a marker is not set for an event that was not handed to the
    // service.
    settings.SetInt(event, SentMarker);
}

// Needs no marker check: the subscription exists only because the marker was absent, and it ends
// with this first report. The listener passed must be the one that belongs to the event, or the
// wrong milestone stops being watched.
void AnalyticsEventHandler::Send(std::string_view event, Engine::Subscription& listener) {
    service.LogEvent(event);
    listener.Reset();
    settings.SetInt(event, SentMarker);
}

void AnalyticsEventHandler::GameStarted() { SendOnce(GAME_START_ANALYTICS_EVENT); }

void AnalyticsEventHandler::SeenNextStory() { SendOnce(STORY_SWITCHED_ANALYTICS_EVENT); }

void AnalyticsEventHandler::ResetUpgradeBought(const Model::UpgradeOffer&) {
    SendOnce(BUY_RESET_UPGRADE_ANALYTICS_EVENT);
}

void AnalyticsEventHandler::WaterGeneratorBought(ForestResources resource) {
    // Other purchases leave the subscription in place, so buying Fruit first still lets a later
    // Water purchase report.
    if (resource == ForestResources::Water) Send(WATER_BOUGHT_ANALYTICS_EVENT, waterBought);
}

void AnalyticsEventHandler::FruitGeneratorBought(ForestResources resource) {
    if (resource == ForestResources::Fruit) Send(FRUIT_BOUGHT_ANALYTICS_EVENT, fruitBought);
}

void AnalyticsEventHandler::WispPanelOpened(Panels panel) {
    if (panel == Panels::Wisps) Send(OPEN_WISP_PANEL_ANALYTICS_EVENT, wispPanelOpened);
}

void AnalyticsEventHandler::SummaryPanelOpened(Panels panel) {
    if (panel == Panels::Summary) Send(OPEN_SUMMARY_ANALYTICS_EVENT, summaryOpened);
}

void AnalyticsEventHandler::ForestHealthPanelOpened(Panels panel) {
    if (panel == Panels::ForestHealth) Send(OPEN_FOREST_HEALTH_ANALYTICS_EVENT, forestHealthOpened);
}

void AnalyticsEventHandler::ResetStarted() { Send(OPEN_RESET_ANALYTICS_EVENT, resetStarted); }

void AnalyticsEventHandler::ResetCompleted() { Send(FINISH_RESET_ANALYTICS_EVENT, resetCompleted); }

} // namespace Verdalune::Analytics
