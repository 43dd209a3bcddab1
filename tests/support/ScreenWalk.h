#pragma once
// Every screen and pop-up a player meets, walked in the composed game: first
// start, mid game, a return after hours, late game, every panel, every window
// (the settings scrolled to their end, the statistics, the question before a
// large spend when the settings ask for it), the migration's four screens, the
// album's three levels and each of the eight forests. Reaching a screen is done
// by taps where a player could tap; a tap that cannot land is a finding. What
// is done with each screen is the caller's: the layout check, reading its texts.
//
//   std::vector<std::string> findings;
//   WalkEveryScreen(findings, [](Walker& w, const std::string& screen) { ... },
//                            {{"TextSize", 150}});
//
// VERDALUNE_SCREENSHOT_DIR=dir keeps a picture of each screen looked at (then
// look at dir/layout-*.png).

#include "LateSave.h"
#include "LayoutCheck.h"
#include "Look.h"
#include "Screen.h"
#include "TempDir.h"
#include "TestGame.h"
#include "app/automation/SceneQuery.h"
#include "devtools/DebugOptions.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "model/ForestResources.h"
#include "persistence/PersistData.h"
#include "persistence/SaveMapping.h"
#include "economy/GeneratorHandler.h"
#include "ui/GeneratorPanel.h"
#include "ui/MainPanelController.h"
#include "ui/Preferences.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Verdalune::Testing {

namespace WalkDetail {

// Pictures are drawn only when they are kept: looking needs no renderer.
inline App::RendererKind Drawn() {
    return std::getenv("VERDALUNE_SCREENSHOT_DIR") ? App::RendererKind::Headless : App::RendererKind::None;
}

} // namespace WalkDetail

class Walker {
public:
    // What is done with each screen looked at.
    using Looker = std::function<void(Walker&, const std::string& screen)>;
    // The settings the game starts with, as kept by an earlier run (key, value).
    using Settings = std::vector<std::pair<std::string, int>>;

    Walker(std::vector<std::string>& findings, Looker look, const Settings& settings,
           const std::filesystem::path& dir = {}, Engine::DateTime clock = TestClockStart())
        : findings_(findings), look_(std::move(look)), dir_(dir.empty() ? own_.path() : dir),
          game_(KeepSettings(dir_, settings, clock)) {
        game_.Boot();
        screen_.emplace(game_);
    }

    TestGame& game() { return game_; }
    Engine::Scene& scene() { return *game_.app.ActiveScene(); }
    // Something wrong on a screen, said by what looks at it.
    void Finding(std::string finding) { findings_.push_back(std::move(finding)); }
    Screen& screen() { return *screen_; }
    template <class T> T& Get() { return game_.Get<T>(); }

    // Looks at what is on screen now.
    void Look(const std::string& name) {
        screen_->Frame();
        if (look_) look_(*this, name);
        std::string file = "layout-" + name + ".png";
        for (char& c : file)
            if (c == ' ' || c == ',' || c == ':' || c == '/') c = '_';
        if (game_.app.Renderer()) Keep(screen_->Picture(), file);
    }
    bool Shows(const std::string& path) { return !App::Automation::FindObjects(*game_.app.ActiveScene(), path).empty(); }
    // Whether the first object the path names acts on taps.
    bool Interactable(const std::string& path) {
        const auto found = App::Automation::FindObjects(*game_.app.ActiveScene(), path);
        auto* selectable = found.empty() ? nullptr : found.front()->GetComponent<Engine::Selectable>();
        return selectable && selectable->IsInteractable();
    }
    // A player's tap on what the path names, where it can be reached; a finding when it cannot.
    bool Tap(const std::string& path, const std::string& on) {
        Engine::Scene& scene = *game_.app.ActiveScene();
        const auto found = App::Automation::FindObjects(scene, path);
        if (found.empty()) {
            findings_.push_back(on + ": nothing to tap at " + path);
            return false;
        }
        const App::Automation::TapPoint point = App::Automation::TapPointOf(*found.front());
        if (!point.world) {
            findings_.push_back(on + ": cannot tap " + path + ": " + point.error);
            return false;
        }
        screen_->TapAt(*point.world);
        return true;
    }
    // A tap that must reach what it is on (the object, or something inside it), also mid-animation.
    void TapLands(const std::string& path, const std::string& on) {
        if (!Tap(path, on)) return;
        Engine::GameObject* taker = Engine::Canvas::LastPressed(*game_.app.ActiveScene());
        const auto target = App::Automation::FindObjects(*game_.app.ActiveScene(), path);
        if (!taker || target.empty() || !taker->IsChildOf(*target.front()))
            findings_.push_back(on + ": a tap on " + path + " went to " + (taker ? taker->Path() : "nothing"));
    }
    // Nothing floats a gain for balances the game set itself (a load, a return, a migration).
    void NoGainTexts(const std::string& on) {
        for (Engine::GameObject* g : App::Automation::FindObjects(*game_.app.ActiveScene(), "GainHint")) {
            auto* text = g->GetComponent<Engine::Text>();
            const Engine::GameObject* slot = g->parent();
            while (slot && slot->name().rfind("ResourceSlot_", 0) != 0) slot = slot->parent();
            if (text && !text->text().empty() && text->color().a > 0.02f && Engine::Canvas::VisibleArea(*g))
                findings_.push_back(on + ": the gain text " + Engine::StripRichText(text->text()) + " floats by " +
                                    (slot ? slot->name() : g->Path()) + " though nothing was earned");
        }
    }
    // The main screen says which forest the player is in.
    void ForestNameShows(const std::string& forest, const std::string& on) {
        for (Engine::Text* t : game_.app.ActiveScene()->Find("Canvas/Root")->GetComponentsInChildren<Engine::Text>()) {
            const std::string path = t->gameObject().Path();
            if (path.find("PopUpController") != std::string::npos || path.find("ResetController") != std::string::npos)
                continue;
            if (Engine::StripRichText(t->text()).find(forest) != std::string::npos &&
                Engine::Canvas::VisibleArea(t->gameObject()))
                return;
        }
        findings_.push_back(on + ": the forest's name (" + forest + ") shows nowhere on the main screen");
    }
    // The filter chips and the buy-count button only where they act: the Forest panel.
    void ToolbarOnlyOnForest(const std::string& panel) {
        if (panel == "Forest") return;
        for (const char* part : {"FilterPanelView", "BuyCountButton"}) {
            const auto found = App::Automation::FindObjects(*game_.app.ActiveScene(), part);
            if (found.empty()) continue;
            float alpha = 1;
            for (const Engine::GameObject* o = found.front(); o; o = o->parent())
                for (const Engine::CanvasGroup* g : o->GetComponents<Engine::CanvasGroup>())
                    if (g->enabled()) alpha *= g->alpha();
            if (Engine::Canvas::VisibleArea(*found.front()) && alpha > 0.02f)
                findings_.push_back(panel + " panel: " + part + " shows, where it does nothing");
        }
    }
    // Where the object's rect is, world units.
    std::optional<Engine::Rect> RectOf(const std::string& path) {
        const auto found = App::Automation::FindObjects(*game_.app.ActiveScene(), path);
        if (found.empty()) return std::nullopt;
        Engine::Canvas::LayoutAll(*game_.app.ActiveScene());
        auto* rt = dynamic_cast<Engine::RectTransform*>(&found.front()->transform());
        return rt ? std::optional<Engine::Rect>(rt->WorldRect()) : std::nullopt;
    }
    // A hint's bubble must leave `part` in sight.
    void HintLeaves(const std::string& part, const std::string& on) {
        const std::optional<Engine::Rect> seen = RectOf(part);
        if (!seen) return;
        for (Engine::GameObject* b : App::Automation::FindObjects(*game_.app.ActiveScene(), "bubble")) {
            const auto area = Engine::Canvas::VisibleArea(*b);
            if (area && LayoutCheckDetail::Meets(*area, *seen, 2))
                findings_.push_back(on + ": the hint " + b->parent()->name() + "'s bubble covers " + part);
        }
    }
    // A drag of 300 units on a list, as the protocol's drag moves a finger: how far the list went in
    // all, and how far it still went between half a second and a second after the finger lifted.
    void DragTravel(const std::string& list, const std::string& on) {
        const auto found = App::Automation::FindObjects(*game_.app.ActiveScene(), list);
        if (found.empty()) return;
        auto* scroll = found.front()->GetComponent<Engine::ScrollRect>();
        const App::Automation::TapPoint from = App::Automation::TapPointOf(*found.front());
        if (!scroll || !scroll->content() || !from.world) return;
        const float start = scroll->content()->anchoredPosition().y;
        Engine::Pointer& pointer = screen_->Pointer();
        const Engine::Vector2 at = *from.world;
        screen_->Frame([&] { pointer.Press(at); });
        for (int i = 1; i <= 10; ++i) screen_->Frame([&] { pointer.Move({at.x, at.y + 30.0f * i}); });
        screen_->Frame([&] { pointer.Release({at.x, at.y + 300}); });
        screen_->Frames(30);
        const float half = scroll->content()->anchoredPosition().y;
        screen_->Frames(30);
        const float end = scroll->content()->anchoredPosition().y;
        if (std::abs(end - start) > 1.3f * 300 || std::abs(end - start) < 0.8f * 300)
            findings_.push_back(on + ": a 300-unit drag moved " + list + " " + std::to_string(std::lround(end - start)) +
                                " units");
        if (std::abs(end - half) > 5)
            findings_.push_back(on + ": " + list + " still glided " + std::to_string(std::lround(end - half)) +
                                " units between half a second and a second after the finger lifted");
    }
    // A row's button, the list dragged first, a little at a time, until it can be tapped.
    bool Press(const std::string& path, const std::string& on,
               const std::string& list = "GeneratorsListView/GeneratorList") {
        for (int tries = 0; tries < 24; ++tries) {
            const auto found = App::Automation::FindObjects(*game_.app.ActiveScene(), path);
            const auto area = App::Automation::FindObjects(*game_.app.ActiveScene(), list);
            if (found.empty() || area.empty()) break;
            if (App::Automation::TapPointOf(*found.front()).world) return Tap(path, on);
            const std::optional<Engine::Rect> target = RectOf(path), view = RectOf(list);
            if (!target || !view) break;
            // World units, y up: a row above the view comes down, one below goes up.
            Drag(list, target->y > view->y + view->height / 2 ? -200.0f : 200.0f);
        }
        return Tap(path, on);
    }
    // Drags a list by `dy` canvas units (up when positive), as a finger would.
    void Drag(const std::string& path, float dy) {
        const auto found = App::Automation::FindObjects(*game_.app.ActiveScene(), path);
        if (found.empty()) return;
        const App::Automation::TapPoint from = App::Automation::TapPointOf(*found.front());
        if (from.world) screen_->Drag(*from.world, {0, dy});
    }
    void Seconds(double s) { screen_->Seconds(s); }
    // A tap, the seconds after it, then the check on what shows: a step of the walk.
    bool TapThenLook(const std::string& path, const std::string& on, double seconds, const std::string& name) {
        const bool tapped = Tap(path, on);
        Seconds(seconds);
        Look(name);
        return tapped;
    }
    void Frames(int n) { screen_->Frames(n); }
    std::vector<std::string> Children(const std::string& path) {
        std::vector<std::string> names;
        const auto found = App::Automation::FindObjects(*game_.app.ActiveScene(), path);
        if (found.empty()) return names;
        for (std::size_t i = 0; i < found.front()->childCount(); ++i)
            if (found.front()->GetChild(i).activeSelf()) names.push_back(found.front()->GetChild(i).name());
        return names;
    }

private:
    static TestGame::Setup KeepSettings(const std::filesystem::path& dir, const Settings& settings,
                                                 Engine::DateTime clock) {
        Engine::SettingsStore kept(dir / Engine::SettingsStore::FileName);
        for (const auto& [key, value] : settings) kept.SetInt(key, value);
        return TestGame::Setup{.clockStart = clock, .renderer = WalkDetail::Drawn(), .dataDirectory = dir};
    }

    std::vector<std::string>& findings_;
    Looker look_;
    TempDir own_; // the data directory when none is given
    std::filesystem::path dir_;
    TestGame game_;
    std::optional<Screen> screen_;
};

namespace WalkDetail {

using R = Model::ForestResources;

// A forest some minutes in: five generators bought, Wisps on its way, the second page read.
inline void MidGame(Core::PersistData& persist) {
    Model::GameData& d = persist.GameData;
    d = Core::SaveMapping::CreateDefaultGameData(d.TimeStamp);
    for (R r : {R::Root, R::Leaf, R::Branch, R::Bark}) d.FindGenerator(r)->Unlocked = true;
    for (Model::Generator& g : d.Generators) g.State = Model::GeneratorState::Default;
    const std::pair<R, double> held[] = {{R::Water, 3241}, {R::Root, 24},  {R::Leaf, 21},
                                         {R::Energy, 135}, {R::Branch, 6}, {R::Bark, 3}, {R::Resin, 2}};
    for (auto [r, v] : held) d.Resources.Set(r, v);
    for (int c : {1, 2, 3}) d.SeenGeneratorCategory[c] = true;
    for (int page : {1, 2}) {
        d.CurrentStory.Add(page);
        d.StoryProgress[Model::ForestType::Regular].Add(page);
    }
}

// Late in the Regular forest: every generator of it bought, lots of everything, every panel unlocked.
inline void LateGame(Core::PersistData& persist) {
    Model::GameData& d = persist.GameData;
    int i = 0;
    for (Model::Generator& g : d.Generators) {
        g.Unlocked = true;
        g.State = Model::GeneratorState::Default;
        if (!g.Clicker()) d.Resources.Set(g.Resource, 40.0 + 15.0 * i);
        ++i;
    }
    const std::pair<R, double> held[] = {{R::Water, 2.5e9},  {R::Energy, 7.5e8}, {R::Leaf, 3e6},
                                         {R::Resin, 4e5},    {R::ForestEssence, 2e4}, {R::Soil, 6e6},
                                         {R::Seed, 3e5},     {R::Sapling, 600},  {R::Acorn, 8e3},
                                         {R::Fruit, 12},     {R::Boar, 120},     {R::Movement, 9000},
                                         {R::ForestPatch, 12}, {R::Oak, 30},     {R::Wisps, 25},
                                         {R::Ants, 30},      {R::MovingRoots, 4}, {R::ResetKnowledge, 1}};
    for (auto [r, v] : held) d.Resources.Set(r, v);
    for (int c = 1; c <= 5; ++c) d.SeenGeneratorCategory[c] = true;
    for (Model::Panels p : {Model::Panels::Wisps, Model::Panels::Summary, Model::Panels::ForestHealth,
                            Model::Panels::Travel})
        d.SeenPanels.Set(p, true);
    for (int page = 1; page <= 7; ++page) {
        d.CurrentStory.Add(page);
        d.StoryProgress[Model::ForestType::Regular].Add(page);
    }
}

// The late game grown large: a million times the units and balances, amounts in the millions everywhere.
inline void LargeGame(Core::PersistData& persist) {
    LateGame(persist);
    Model::GameData& d = persist.GameData;
    for (int i = 0; i < Model::ForestResourcesCount; ++i) {
        const auto r = static_cast<R>(i);
        if (r != R::ResetKnowledge && d.Resources.Get(r) > 0) d.Resources.Set(r, d.Resources.Get(r) * 1e6);
    }
}

inline void WriteSave(const std::filesystem::path& dir, Engine::DateTime stamp,
               void (*state)(Core::PersistData&)) {
    WriteLateRegularSave(dir, stamp, {}, [state](Core::PersistData& p) { state(p); });
}

} // namespace WalkDetail

// Walks every screen and pop-up a player meets, looking at each with `look`: taps that
// cannot land are findings too. With ConfirmLargeSpends among the settings, the big
// purchases and the migration are asked about first, and the question is looked at.
inline void WalkEveryScreen(std::vector<std::string>& findings, const Walker::Looker& look,
                            const Walker::Settings& settings = {}) {
    constexpr double Hours = 3600;
    const Engine::DateTime now = TestClockStart();
    bool asks = false;
    for (const auto& [key, value] : settings)
        if (key == UI::Preferences::ConfirmSpendsKey) asks = value == 1;

    {   // A first start, the first drops and the first root.
        Walker w(findings, look, settings);
        w.Look("first start, first frame");
        w.NoGainTexts("first start");
        w.Seconds(1);
        w.Look("first start");
        w.ForestNameShows("Regular", "first start");
        for (int taps = 0; taps < 20 && !w.Shows("RootGenerator"); ++taps)
            w.Tap("WaterGenerator/actionButton", "first start");
        w.Look("first start, Root unlocked");
        w.HintLeaves("RootGenerator", "first start, Root unlocked");
        for (int taps = 0; taps < 10; ++taps) w.Tap("WaterGenerator/actionButton", "first start");
        w.Press("RootGenerator/actionButton", "first start");
        w.Frames(12);
        w.Look("first start, first Root bought");
    }
    {   // Mid game: a page waiting, buying and the gains it shows, a new generator, the filters, the balances.
        TempDir dir;
        WalkDetail::WriteSave(dir.path(), now, WalkDetail::MidGame);
        Walker w(findings, look, settings, dir.path());
        w.Frames(3);
        w.Look("mid game, loaded");
        w.NoGainTexts("mid game, loaded");
        w.HintLeaves("StoryHandler/StoryCard/storyDescription", "mid game, a page waits");
        w.Seconds(4.5);
        w.Look("mid game");
        w.TapThenLook("StoryHandler/StoryCard/_NextStoryButton", "mid game", 2, "mid game, the page read");
        w.Press("RootGenerator/actionButton", "mid game");
        w.Press("LeafGenerator/actionButton", "mid game");
        w.Frames(20);
        w.Look("mid game, buying");
        for (int taps = 0; taps < 3 && !w.Shows("WispsGenerator"); ++taps) w.Press("BarkGenerator/actionButton", "mid game");
        w.Frames(10);
        w.Look("mid game, a new generator");
        w.Seconds(5);
        w.Look("mid game, later");
        const std::vector<std::string> chips = w.Children("FilterPanelView/_ListContent");
        if (!chips.empty() && w.Tap("FilterPanelView/_ListContent/" + chips.back(), "mid game")) {
            w.Seconds(0.5);
            w.Look("mid game, filtered");
            w.Tap("FilterPanelView/_ListContent/" + chips.back(), "mid game");
        }
        if (w.TapThenLook("ResourcesPanel/Card/FoldButton", "mid game", 0.5, "mid game, resources card toggled")) {
            w.Tap("ResourcesPanel/Card/FoldButton", "mid game");
        }
    }
    {   // Back after eight hours: the welcome-back window.
        TempDir dir;
        WalkDetail::WriteSave(dir.path(), now.AddSeconds(-8 * Hours), WalkDetail::MidGame);
        Walker w(findings, look, settings, dir.path());
        w.Frames(3);
        w.NoGainTexts("back after eight hours");
        w.Seconds(1.5);
        w.Look("welcome back");
        w.TapThenLook("IdleIncomeDialog/Card/acceptButton", "welcome back", 3, "welcome back, closed");
    }
    {   // Back after two hours in a forest grown large: the gains and the panels in millions.
        TempDir dir;
        WalkDetail::WriteSave(dir.path(), now.AddSeconds(-2 * Hours), WalkDetail::LargeGame);
        Walker w(findings, look, settings, dir.path());
        w.Frames(3);
        w.Seconds(1.5);
        w.Look("welcome back, a large forest");
        w.Tap("IdleIncomeDialog/Card/acceptButton", "welcome back, a large forest");
        w.Seconds(1);
        for (const char* panel : {"Summary", "ForestHealth", "Travel"})
            w.TapThenLook(std::string("LocationButton_") + panel, panel, 1, std::string(panel) + " panel, a large forest");
    }
    {   // Late game: the list, every panel, every window, the migration.
        TempDir dir;
        WalkDetail::WriteSave(dir.path(), now, WalkDetail::LateGame);
        Walker w(findings, look, settings, dir.path());
        w.Seconds(3);
        w.Look("late game");
        w.DragTravel("GeneratorsListView/GeneratorList", "late game");
        for (int i = 0; i < 4; ++i) w.Tap("BuyCountButton", "late game"); // Max
        w.Seconds(0.5);
        for (int i = 0; i < 12; ++i) w.Drag("GeneratorsListView/GeneratorList", 600);
        w.Look("late game, the list's end");
        bool asked = false;
        for (const char* row : {"OakGenerator", "SaplingGenerator", "ConeGenerator"}) {
            const std::string button = std::string(row) + "/actionButton";
            if (!w.Shows(row)) continue;
            const bool buys = w.Interactable(button);
            // A run of an action or a job is no purchase: it asks nothing.
            const auto* panel = App::Automation::FindObjects(w.scene(), row).front()->GetComponent<UI::GeneratorPanel>();
            const bool clicker = panel && panel->GeneratorHandler() && panel->GeneratorHandler()->Generator() &&
                                 panel->GeneratorHandler()->Generator()->Clicker();
            if (!w.Press(button, "late game") || !buys) continue;
            w.Frames(30);
            if (w.Shows("ConfirmDialog") != (asks && !clicker))
                w.Finding(std::string("late game: a Max press of ") + row + (asks && !clicker ? " asked nothing" : " asked first"));
            if (!w.Shows("ConfirmDialog")) continue;
            if (!asked) w.Look("late game, asked before a big purchase");
            asked = true;
            w.Tap("ConfirmDialog/Card/Content/confirmButton", "late game, asked before a big purchase");
        }
        w.Frames(30);
        w.Look("late game, big purchases");
        for (const char* panel : {"Wisps", "Summary", "ForestHealth", "Travel", "Forest"}) {
            w.TapThenLook(std::string("LocationButton_") + panel, panel, 2, std::string(panel) + " panel");
            w.ToolbarOnlyOnForest(panel);
            w.ForestNameShows("Regular", std::string(panel) + " panel");
        }
        if (w.TapThenLook("SettingsButton/settingsButton", "settings", 0.1, "settings window, opening")) {
            w.TapLands("SettingsView/Card/Content/Groups/Content/musicToggle", "settings window, opening");
            w.Seconds(1);
            w.Look("settings window");
            const std::string groups = "SettingsView/Card/Content/Groups";
            if (w.Press(groups + "/Content/statisticsButton", "settings window", groups)) {
                w.Seconds(1);
                w.Look("statistics window");
                for (int i = 0; i < 4; ++i) w.Drag("StatisticsView/Card/Content/Well/Figures", 600);
                w.Look("statistics window, its end");
                w.Tap("StatisticsView/Card/closeButton", "statistics window");
                w.Seconds(0.5);
            }
            for (int i = 0; i < 4; ++i) w.Drag(groups, 600);
            w.Look("settings window, its end");
            w.Tap("SettingsView/Card/exitButton", "settings");
        }
        if (w.Tap("AlbumButton/openAlbumButton", "album")) {
            w.Frames(40);
            w.Look("album, opening");
            w.TapLands("AlbumPicker_Regular/_MainButton", "album, 40 frames after opening");
            w.Seconds(0.3);
            w.Look("album, book opening");
            w.TapLands("AlbumItem_0/_ItemButton", "album, 0.3 s after a forest was chosen");
            w.Seconds(2);
            w.Look("album, page");
            w.TapThenLook("_GoBackButton", "album", 2, "album, book");
            w.TapThenLook("_GoBackButton", "album", 2, "album, forests");
            w.Tap("StoryAlbumView/Card/CloseButton", "album");
            w.Seconds(1);
        }
        w.Get<UI::MainPanelController>().SpawnBonusWisp();
        w.Seconds(1);
        w.Look("bonus wisp");
        if (w.TapThenLook("BonusWisp", "bonus wisp", 1, "wisp reward window")) {
            w.Tap("WispRewardWindow/Card/_Confirm", "wisp reward window");
        }
        w.Tap("LocationButton_Travel", "migration");
        w.Seconds(1);
        for (const std::string& need : w.Children("Requirements/_ListContent")) w.Tap(need, "migration");
        w.Seconds(0.5);
        w.Look("Travel panel, every tribute given");
        if (w.Tap("TravelCard/_TravelButton", "migration") && asks) {
            w.Seconds(0.5);
            if (!w.Shows("ConfirmDialog")) w.Finding("migration: Travel on asked nothing");
            w.Look("migration, asked first");
            w.Tap("ConfirmDialog/Card/Content/confirmButton", "migration, asked first");
        }
        w.Seconds(1);
        w.Look("migration, journey");
        if (w.Shows("ResetView")) {
            w.TapThenLook("ResetView/StepBar/UpgradeButton", "migration", 0.5, "migration, upgrades");
            w.TapThenLook("ResetView/StepBar/ForestButton", "migration", 0.5, "migration, forests");
            const std::vector<std::string> offered = w.Children("ForestScreen/Cards/_ForestPickerContent");
            if (!offered.empty()) w.Tap(offered.front() + "/_MainButton", "migration");
            w.Seconds(0.5);
            w.Look("migration, a forest picked");
            w.TapThenLook("ResetView/StepBar/_SummaryButton", "migration", 0.5, "migration, summary");
            w.Tap("SummaryCard/_ConfirmResetButton", "migration");
            w.Frames(2);
            w.NoGainTexts("the next forest");
            w.Seconds(3);
            w.Look("the next forest");
        }
    }
    {   // Each forest as the debug panel opens it, every generator unlocked.
        Walker w(findings, look, settings);
        w.Seconds(0.5);
        for (int f = 0; f < Model::ForestTypeCount; ++f) {
            const std::string name(Model::ForestTypeNames[static_cast<std::size_t>(f)]);
            w.game().app.Debug().Run("ChangeTo" + name + "Unlocked");
            w.Seconds(3);
            w.Look("forest " + name);
            w.ForestNameShows(name, "forest " + name);
        }
    }
}

} // namespace Verdalune::Testing
