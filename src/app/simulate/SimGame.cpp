/*
 * Runs the game's rules without screens, on a clock that moves only when told to. The constructor
 * builds a scene and a container around one PersistData, resolves the GameHandler and subscribes
 * to its events. After that, time passes through Frame or Away, and a player's action goes through
 * Play, which wraps Apply in two frames; Apply refuses whatever Possible rejects. What gets
 * reported as a first depends on bought_, panelsOpen_ and lastTaskId_, which a migration resets
 * together with the story queue. The caller must call CheckStory itself as time passes, since
 * neither Frame nor Away does.
 */
#include "app/simulate/SimGame.h"

#include "content/ForestDefinition.h"
#include "content/TasksDefinition.h"
#include "economy/GameHandler.h"
#include "economy/GeneratorHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "features/knowledge/WispKnowledgeList.h"
#include "features/knowledge/WispKnowledgePanel.h"
#include "features/reset/ResetController.h"
#include "features/story/StoryHandler.h"
#include "features/tasks/TaskPanelController.h"
#include "features/travel/ForestHealthController.h"
#include "features/travel/TravelPanel.h"
#include "model/Extensions.h"
#include "persistence/SaveMapping.h"
#include "reset/Reset.h"
#include "ui/GeneratorPanel.h"
#include "ui/LocationsToggler.h"
#include "ui/Preferences.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Verdalune::App::Simulate {

using Model::ForestResources;
using Model::Panels;

namespace {

// The pieces of "GameScene" that hold rules and no screen.
class RulesBinder : public Engine::Installer {
public:
    // Both pointers must be set before the container installs this binder, because InstallBindings
    // dereferences them unchecked.
    Core::PersistData* persist = nullptr;
    Engine::SettingsStore* settings = nullptr;
    void InstallBindings() override {
        container().BindInstance(*persist);
        // The task's text is written in the default notation, as a first start writes it.
        container().BindInstance(*settings);
        container().Bind<UI::Preferences>().FromNewComponentOn(gameObject()).NonLazy();
        container().Bind<Core::GameHandler>().FromNewComponentOn(gameObject()).NonLazy();
        container().Bind<UI::TaskPanelController>().FromNewComponentOn(gameObject()).NonLazy();
        container().BindFactory<Core::GeneratorHandler::Factory>().FromNewObject();
    }
};

std::string Name(ForestResources r) { return Utils::Extensions::Readable(r); }

// The fewest ticks after which a running job of `length` seconds, `done` seconds
// along, is over when the time away is replayed: the sum is taken as a load takes it.
std::int64_t TicksUntilDone(float done, float length) {
    // The first estimate is worked out in double and rounded up, with at least one tick, so a job
    // already at its end still asks for an absence that Away will not ignore.
    const double missing = (static_cast<double>(length) - static_cast<double>(done)) * Game::TicksPerSecond;
    std::int64_t ticks = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(missing)));
    // The replay adds in float, where rounding can leave the sum just short of the length, so the
    // estimate is tried with that same sum and raised until it passes. The bound of 200 keeps a
    // sum that stays short from looping forever.
    for (int i = 0; i < 200; ++i) {
        const auto away = static_cast<float>(Engine::TimeSpan(ticks).TotalSeconds());
        if (done + away >= length) return ticks;
        // The step is one tick up to 8,388,607 ticks and then grows in proportion, about one part
        // in four million, because a single tick added to a long absence would vanish when the
        // seconds are rounded to float.
        ticks += std::max<std::int64_t>(1, ticks >> 22);
    }
    return ticks;
}

} // namespace

// The buy count is left out of the text, so presses of one generator in different modes read
// alike.
std::string Move::Describe() const {
    switch (kind) {
    case Kind::Generator: return "press " + Name(resource);
    case Kind::Knowledge: return "knowledge " + std::to_string(id);
    case Kind::NextStory: return "next story";
    case Kind::Explore: return "explore";
    case Kind::PayTravel: return "pay travel " + std::to_string(id);
    case Kind::Travel: return "travel";
    case Kind::ResetUpgrade: return "reset upgrade " + Utils::Extensions::Readable(upgrade);
    case Kind::PickForest: return "pick forest " + std::to_string(id);
    }
    return "?";
}

Game::Game(std::uint64_t seed)
    : clock_(Engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0)), persist_(clock_, noDirectory_),
      stories_(Core::StoryDefinition::GenerateStory()), panelsOpen_(Model::PanelsCount, false),
      bought_(Model::ForestResourcesCount, false) {
    // Seeding comes before the default data and the components are made, so anything they draw
    // already follows the seed.
    Engine::Random::InitState(seed);
    persist_.GameData = Core::SaveMapping::CreateDefaultGameData(clock_.Now());
    scene_ = std::make_unique<Engine::Scene>("SimulatedGame");
    container_ = std::make_unique<Engine::Container>(*scene_, templates_);
    RulesBinder& binder = scene_->CreateObject("CompositionRoot").AddComponent<RulesBinder>();
    binder.persist = &persist_;
    binder.settings = &settings_;
    container_->Install(binder);
    handler_ = container_->Resolve<Core::GameHandler>();

    // The events are static members of GameHandler and the callbacks capture `this`, so the
    // subscriptions must not outlive the game; the destructor drops them first.
    unlocks_ = Core::GameHandler::OnGeneratorUnlocked.Subscribe(
        [this](ForestResources r) { Milestone("unlocked", Name(r)); });
    buys_ = Core::GameHandler::OnGeneratorBuy.Subscribe([this](ForestResources r) {
        const auto i = static_cast<std::size_t>(r);
        // Only the first purchase of each resource is reported. The flags are cleared on a
        // migration, so the same generator counts as a first again in the next forest.
        if (i < bought_.size() && !bought_[i]) {
            bought_[i] = true;
            Milestone("bought", Name(r));
        }
    });
    // As the story area starts: page 1 of the forest is due at once.
    CheckStory();
    Frame();
    // Frame looks only at tasks, so the panels open from the start need this call of their own.
    NotePanels();
}

Game::~Game() {
    // Unsubscribing first means that nothing raised while the scene is being cleared can call back
    // into a half-destroyed game.
    unlocks_.Reset();
    buys_.Reset();
    // The objects go before the container that made them.
    scene_->Clear();
    container_.reset();
    scene_.reset();
}

void Game::Milestone(const std::string& kind, const std::string& what) {
    // The callback is empty until the owner sets it after construction, so the firsts raised
    // inside the constructor, such as story page 1, reach nobody.
    if (onMilestone) onMilestone(kind, what);
}

void Game::Frame() {
    // The scene runs before the clock moves, so the components see the time at which the frame
    // begins.
    scene_->RunFrame(FrameSeconds);
    // The step is the difference of two running totals, not a fixed rounded value, so no fraction
    // is lost over time. At 10,000,000 ticks a second, for example, the first three frames move
    // 166,666, 166,667 and 166,667 ticks, and any 60 in a row make exactly one second.
    const std::int64_t before = frames_ * TicksPerSecond / 60;
    ++frames_;
    const std::int64_t moved = frames_ * TicksPerSecond / 60 - before;
    clock_.AdvanceTicks(moved);
    ticks_ += moved;
    NoteTask();
}

void Game::Away(std::int64_t ticks) {
    // A zero or negative absence does nothing at all: no pause is sent and no restore is raised.
    if (ticks <= 0) return;
    scene_->SendApplicationPause(true);
    clock_.AdvanceTicks(ticks);
    // Only ticks_ grows here, not frames_, so after an absence the elapsed time can no longer be
    // worked out from the frame count.
    ticks_ += ticks;
    // What the load on the return gives every unlocked generator: the save just
    // written at the pause holds the timers and units the game has now.
    const auto away = static_cast<float>(Engine::TimeSpan(ticks).TotalSeconds());
    Model::GameData& data = persist_.GameData;
    for (Model::Generator& g : data.Generators) {
        if (!g.Unlocked) continue;
        // The absence goes in as the same float of seconds that TicksUntilDone tests, which is
        // what lets an absence of TicksToNextJob finish the job it was computed for.
        Core::SaveMapping::SetTimeAway(g, g.TimerCurrent, data.Resources.Get(g.Resource), away);
        const auto category = static_cast<std::size_t>(g.Category);
        if (category < data.SeenGeneratorCategory.size()) data.SeenGeneratorCategory[category] = true;
    }
    // Raised once every unlocked generator has its time away set, and before the app is resumed,
    // so listeners find the whole absence in the data.
    Core::PersistData::OnApplicationRestore.Invoke();
    scene_->SendApplicationPause(false);
    NoteTask();
    NotePanels();
}

std::optional<std::int64_t> Game::TicksToNextJob() const {
    std::optional<std::int64_t> soonest;
    const Model::GameData& data = persist_.GameData;
    for (const Core::GeneratorHandler* h : handler_->GeneratorHandlerList()) {
        const Model::Generator* g = h->Generator();
        if (!g || !g->Unlocked) continue;
        // Replayed on the return: a clicker's begun run, any other generator with units.
        const bool runs = g->Clicker() ? g->TimerCurrent > 0.0f : data.Resources.Get(g->Resource) > 0.0;
        // Generators without a positive job length are passed over. With one job 4 s into 10 s and
        // another 1 s into 3 s, the second wins with about 2 s in ticks; with nothing running the
        // result is empty.
        if (!runs || !(g->TimerInSeconds > 0.0f)) continue;
        const std::int64_t ticks = TicksUntilDone(g->TimerCurrent, g->TimerInSeconds);
        if (!soonest || ticks < *soonest) soonest = ticks;
    }
    return soonest;
}

void Game::NoteTask() {
    const auto& state = persist_.GameData.TaskState;
    const int id = state ? state->task.id : 0;
    // This runs every frame, so the unchanged case leaves before the forest's task list is
    // prepared.
    if (id == lastTaskId_) return;
    // Each task passed on the way (one balance can finish several).
    if (lastTaskId_ > 0) {
        // The number of tasks in the forest is needed only for the finished case below; without a
        // current forest it is 0.
        const int forestTasks = persist_.GameData.CurrentForest
                                    ? static_cast<int>(Core::TasksDefinition::PrepareTasks(
                                                           persist_.GameData.CurrentForest->Type)
                                                           .size())
                                    : 0;
        // The range stops before the current task, as that one is still open: going from 3 to 5
        // reports 3 and 4. When the state is finished the last task counts too, so with 12 tasks a
        // jump from 11 reports 11 and 12.
        const int last = state && state->IsFinished() ? forestTasks + 1 : id;
        for (int done = lastTaskId_; done < last; ++done) Milestone("task", std::to_string(done));
    }
    // An id of 0 means no task is known. The next task seen after that is stored without a report,
    // because nothing was passed to reach it.
    lastTaskId_ = id;
}

// Called at the start, after an absence, after a story page and after a migration. Frames alone
// open no panel, so a condition met during play shows in PanelOpen, and in the moves that depend
// on it, only at the next of these calls.
void Game::NotePanels() {
    const auto& locations = UI::LocationsToggler::Locations();
    for (const auto& location : locations) {
        const auto i = static_cast<std::size_t>(location.panel);
        // An open panel is not tested again, so it stays open even if its condition stops holding,
        // until a migration clears the flags.
        if (panelsOpen_[i] || !location.condition(persist_)) continue;
        panelsOpen_[i] = true;
        if (location.panel != Panels::Forest) Milestone("panel", Utils::Extensions::Readable(location.panel));
    }
}

bool Game::PanelOpen(Panels panel) const { return panelsOpen_[static_cast<std::size_t>(panel)]; }

void Game::CheckStory() {
    const Model::GameData& data = persist_.GameData;
    if (!data.CurrentForest) return;
    const std::vector<Model::StoryModel>* pages = stories_.Find(data.CurrentForest->Type);
    if (!pages) return;
    const Model::StoryModel* page = Core::StoryHandler::DueStory(*pages, data, storyQueue_);
    if (!page) return;
    // The queue holds pointers into stories_, so that collection must stay unchanged for as long
    // as the game lives.
    storyQueue_.push_back(page);
    // NextStory takes the front of the queue, which is this page only when nothing waited before
    // it. That holds in the constructor and after a migration, which empties the queue first.
    if (page->Id <= 1) Apply(Move::Of(Move::Kind::NextStory));
}

void Game::LookAtKnowledge() {
    if (!PanelOpen(Panels::Wisps)) return;
    const Model::GameData& data = persist_.GameData;
    const Model::ForestType forest = data.CurrentForest ? data.CurrentForest->Type : Model::ForestType::Regular;
    bool reported = false;
    for (const Model::WispKnowledgeModel& item : data.WispKnowledge) {
        if (item.Unlocked || data.SeenKnowledge.Contains(item.ID) || !UI::WispKnowledgeList::ListedIn(item, forest) ||
            !UI::WispKnowledgeList::RequirementsMet(item, data.Resources))
            continue;
        persist_.KnowledgeReqMet(item.ID);
        reported = true;
    }
    // Saved once after the loop, and only if something new was reported, rather than once per
    // item.
    if (reported) persist_.SaveKnowledgeQueue();
}

// Changes nothing, so a caller may probe moves freely. Apply relies on these answers: it indexes
// the travel requirements and the offered forests, and dereferences the knowledge item it finds,
// without testing again. A check loosened here has to be added there.
bool Game::Possible(const Move& move) const {
    const Model::GameData& data = persist_.GameData;
    switch (move.kind) {
    case Move::Kind::Generator: {
        const Model::Generator* g = data.FindGenerator(move.resource);
        if (!g || !g->Unlocked || !data.CurrentForest || !g->WorksIn(data.CurrentForest->Type)) return false;
        // As the row's button: a clicker's run under way, or a limit reached, takes no tap.
        return (!g->Clicker() || g->TimerCurrent <= 0.0f) && UI::GeneratorPanel::ButtonTakesTaps(*g, data.Resources);
    }
    case Move::Kind::Knowledge: {
        if (!PanelOpen(Panels::Wisps) || !data.CurrentForest) return false;
        const auto item = std::find_if(data.WispKnowledge.begin(), data.WispKnowledge.end(),
                                       [&](const Model::WispKnowledgeModel& k) { return k.ID == move.id; });
        return item != data.WispKnowledge.end() && UI::WispKnowledgeList::ListedIn(*item, data.CurrentForest->Type) &&
               UI::WispKnowledgeList::Offered(*item, data) && UI::WispKnowledgePanel::CanPay(*item, data.Resources);
    }
    case Move::Kind::NextStory: return !storyQueue_.empty();
    case Move::Kind::Explore:
        return PanelOpen(Panels::ForestHealth) && !persist_.ForesHealthProgressed &&
               UI::ForestHealthController::Check(data).canExplore;
    case Move::Kind::PayTravel: {
        if (!PanelOpen(Panels::Travel) || !data.CurrentForest || persist_.IsResetInProgress()) return false;
        const auto& needs = data.CurrentForest->TravelRequirement;
        if (move.id < 0 || move.id >= static_cast<int>(needs.size())) return false;
        const Model::TravelRequirement& need = needs[static_cast<std::size_t>(move.id)];
        return !need.Bought && data.Resources.Get(need.ResourceNeeded) >= need.AmountNeeded;
    }
    case Move::Kind::Travel: {
        if (!PanelOpen(Panels::Travel) || !data.CurrentForest || persist_.IsResetInProgress()) return false;
        const auto& needs = data.CurrentForest->TravelRequirement;
        // A forest with an empty requirement list passes, since all_of is true for no elements.
        return std::all_of(needs.begin(), needs.end(), [](const Model::TravelRequirement& t) { return t.Bought; });
    }
    case Move::Kind::ResetUpgrade:
        return persist_.IsResetInProgress() && Controllers::ResetController::CanBuy(data, move.upgrade);
    case Move::Kind::PickForest:
        return persist_.IsResetInProgress() && move.id >= 0 && move.id < static_cast<int>(data.ResetForests.size());
    }
    return false;
}

void Game::TapBuyCount() {
    Frame();
    handler_->ChangeBuyCount();
    Frame();
}

bool Game::Play(const Move& move) {
    if (move.kind == Move::Kind::Generator) {
        const Model::Generator* g = persist_.GameData.FindGenerator(move.resource);
        // The buy-count button, tapped round to the mode the purchase wants (a clicker's run ignores it).
        const auto wanted = static_cast<Core::GameHandler::BuyType>(move.buyCount);
        // The mode is set before the move is tested, so these taps cost time even when the
        // purchase is then refused. A mode two steps on takes two taps, or 4 frames, and the press
        // 2 more: 6 frames, 0.1 s. The limit of one full round ends the loop if the wanted mode
        // never comes up, and the press then uses the mode it stopped at.
        for (int i = 0; g && !g->Clicker() && handler_->BuyCount != wanted && i < Core::GameHandler::BuyTypeCount;
             ++i)
            TapBuyCount();
    }
    Frame();
    // The click comes with the release, before the second frame's updates.
    const bool done = Apply(move);
    Frame();
    return done;
}

bool Game::Apply(const Move& move) {
    if (!Possible(move)) return false;
    Model::GameData& data = persist_.GameData;
    switch (move.kind) {
    case Move::Kind::Generator: {
        Core::GeneratorHandler* const* handler = handler_->GeneratorHandlersDict().Find(move.resource);
        if (!handler) return false;
        // As the generator row's button: a clicker starts a run, anything else buys units.
        return handler_->PressGenerator(**handler);
    }
    case Move::Kind::Knowledge: {
        // Done before the purchase because LookAtKnowledge skips unlocked items; afterwards this
        // one could no longer be recorded as seen.
        LookAtKnowledge();
        Model::WispKnowledgeModel& item = *std::find_if(
            data.WispKnowledge.begin(), data.WispKnowledge.end(),
            [&](const Model::WispKnowledgeModel& k) { return k.ID == move.id; });
        UI::WispKnowledgePanel::Pay(item, *handler_, data.Resources);
        UI::WispKnowledgePanel::Learn(item, *handler_, persist_);
        Milestone("knowledge", std::to_string(item.ID) + " " + item.Name);
        return true;
    }
    case Move::Kind::NextStory: {
        // The reference is to the page inside stories_, not to the queue's entry, so it stays
        // valid after the pop.
        const Model::StoryModel& page = *storyQueue_.front();
        storyQueue_.pop_front();
        Core::StoryHandler::PayAndRecord(*handler_, page);
        Milestone("story", std::to_string(page.Id));
        // A recorded page can meet a panel's condition, so the panels are looked at straight away.
        NotePanels();
        return true;
    }
    case Move::Kind::Explore: {
        const Model::ForestModel& forest = *data.CurrentForest;
        // As the forest-health panel: the forest's closing pages wait for the player.
        for (const int id : forest.storiesUnlockedByFH) {
            if (data.CurrentStory.Contains(id)) continue;
            const std::vector<Model::StoryModel>* pages = stories_.Find(forest.Type);
            if (!pages) continue;
            const auto page = std::find_if(pages->begin(), pages->end(),
                                           [id](const Model::StoryModel& p) { return p.Id == id; });
            if (page != pages->end()) storyQueue_.push_back(&*page);
        }
        // Possible asks for this flag to be unset, so a second Explore is refused and the closing
        // pages are not queued twice.
        persist_.ForesHealthProgressed = true;
        Milestone("explored", Utils::Extensions::Readable(forest.Type));
        return true;
    }
    case Move::Kind::PayTravel: {
        Model::TravelRequirement& need = data.CurrentForest->TravelRequirement[static_cast<std::size_t>(move.id)];
        // The payment itself can still refuse, in which case no milestone is sent and the move
        // counts as not done.
        if (!UI::TravelPanel::PayRequirement(*handler_, need)) return false;
        Milestone("travel-paid", Name(need.ResourceNeeded));
        return true;
    }
    case Move::Kind::Travel:
        // This only begins the migration. The player stays in the reset, where upgrades can be
        // bought, until PickForest confirms a destination.
        Core::Reset::Start(persist_, *handler_);
        Milestone("travel", Utils::Extensions::Readable(data.CurrentForest->Type));
        return true;
    case Move::Kind::ResetUpgrade:
        Core::Reset::BuyUpgrade(persist_, move.upgrade);
        Milestone("reset-upgrade", Utils::Extensions::Readable(move.upgrade));
        return true;
    case Move::Kind::PickForest: {
        Model::ForestModel chosen = data.ResetForests[static_cast<std::size_t>(move.id)];
        // The name is read before the forest is moved into Confirm, as `chosen` must not be relied
        // on afterwards.
        const std::string name = Utils::Extensions::Readable(chosen.Type);
        Core::Reset::Confirm(*handler_, std::move(chosen));
        // As the story area after a migration: what waited is gone, page 1 is due.
        storyQueue_.clear();
        // These flags have to be cleared before CheckStory below, since showing page 1 already
        // calls NotePanels and would otherwise compare with the old forest's panels.
        std::fill(bought_.begin(), bought_.end(), false);
        std::fill(panelsOpen_.begin(), panelsOpen_.end(), false);
        // With 0 here, the new forest's first task is not taken for progress from the old one's.
        lastTaskId_ = 0;
        Milestone("migration", name);
        Milestone("forest", name);
        CheckStory();
        NotePanels();
        return true;
    }
    }
    return false;
}

void Game::EnterForest(Model::ForestType forest) {
    Core::Reset::Start(persist_, *handler_);
    // Replaces the offers with the wanted forest alone, so that offer 0 is the right pick. Start
    // is called directly and not as a Travel move, so no "travel" milestone is sent, while
    // "migration" and "forest" still come from the pick, which also takes its two frames.
    persist_.GameData.ResetForests = {Core::ForestDefinition::GetForestModelFromType(forest)};
    Play(Move::Of(Move::Kind::PickForest, 0));
}

} // namespace Verdalune::App::Simulate
