/*
 * Builds up the play statistics by watching the game rather than being told each figure. Time and
 * taps are added every frame, gains are worked out from the difference between a balance and the
 * last one seen, and knowledge and incomes are sampled by Check. Loads and migrations take new
 * starting values through TakeBalances, so that their jumps are not counted as production. Each
 * save of the game also writes these counts to their own file.
 */
#include "features/statistics/StatisticsKeeper.h"

#include "content/StoryDefinition.h"
#include "economy/GameHandler.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/io/DataDirectory.h"
#include "engine/io/Files.h"
#include "engine/ui/Pointer.h"
#include "features/summary/SummaryController.h"
#include "persistence/PersistData.h"
#include "persistence/StatisticsFile.h"

#include <algorithm>
#include <cmath>

namespace Verdalune::Core {

using Model::ForestResources;

void StatisticsKeeper::Inject(Engine::Injector& in) {
    in(_PersistData);
    in(_DataDirectory);
    in(_Clock);
}

std::filesystem::path StatisticsKeeper::FilePath() const {
    if (!_DataDirectory || _DataDirectory->Empty()) return {};
    return _DataDirectory->Path() / "userData" / StatisticsFile::FileName;
}

// The order matters: the kept counts are read first, then the present balances become the starting
// values, and only then do the subscriptions begin. Listening before TakeBalances would let the
// first change count a whole saved balance as newly made.
void StatisticsKeeper::Awake() {
    const std::filesystem::path file = FilePath();
    // A write cut short by a crash leaves its temporary file behind.
    if (!file.empty()) Engine::Files::RemoveStaleTemporaries(file);
    std::optional<Model::Statistics> kept = file.empty() ? std::nullopt : StatisticsFile::Load(file);
    if (kept) {
        stats = *kept;
    } else {
        // With no file to read, only the starting moment is set; the other counts keep their
        // initial values.
        stats.CountingSince = (_Clock ? _Clock->Now() : Engine::Clock::RealNow()).Ticks();
    }
    if (const auto& forest = _PersistData->GameData.CurrentForest) stats.ForestsVisited[forest->Type] = true;
    TakeBalances();
    // From now until it goes: what the first frames credit (the time away) counts too.
    balances = GameHandler::OnUpdateBalance.Subscribe(this, &StatisticsKeeper::BalanceChanged);
    // A load (the app back from the background) puts the saved balances back: no one made those.
    loads = PersistData::OnloadDataComplete.Subscribe(this, &StatisticsKeeper::TakeBalances);
    resets = PersistData::OnResetCompleted.Subscribe(this, &StatisticsKeeper::ForestBegan);
    saves = PersistData::OnSaved.Subscribe([this](const std::vector<std::uint8_t>&) { Store(); });
}

// These events are static and can outlive the component, so the links are dropped before a later
// event could call into a destroyed keeper.
void StatisticsKeeper::OnDestroy() {
    balances.Reset();
    loads.Reset();
    resets.Reset();
    saves.Reset();
}

void StatisticsKeeper::Update(float dt) {
    stats.SecondsPlayed += dt;
    stats.SecondsInForest += dt;
    for (const Engine::Pointer::Event& e : Engine::Pointer::Of(gameObject().scene()).Events())
        if (e.type == Engine::Pointer::Event::Type::Down) ++stats.Taps;
    sinceCheck += dt;
    if (sinceCheck < CheckSeconds) return;
    // The excess over a second is dropped, not carried over: with frames of 0.4 s the check runs
    // at 1.2 s and counting restarts at 0. Nothing is multiplied by the interval, so the figures
    // do not suffer.
    sinceCheck = 0;
    Check();
}

// A balance taken here can raise the record but adds nothing to the total made. The knowledge
// count is taken along with it, so items that come unlocked with a load are not counted as bought.
void StatisticsKeeper::TakeBalances() {
    const Utils::ResourceDict& resources = _PersistData->GameData.Resources;
    for (int i = 0; i < Model::ForestResourcesCount; ++i) {
        const auto resource = static_cast<ForestResources>(i);
        lastBalance[resource] = resources.Get(resource);
        stats.HighestBalance[resource] = std::max(stats.HighestBalance[resource], lastBalance[resource]);
    }
    knowledgeUnlocked = KnowledgeUnlocked();
}

// None stands for a change to all resources and is passed on as one call for each of the others.
// Only rises add to the total: from 100 to 130 adds 30, spending down to 50 adds nothing, and a
// rise to 70 adds 20, making 50.
void StatisticsKeeper::BalanceChanged(ForestResources resource) {
    if (resource == ForestResources::None) {
        for (int i = 0; i < Model::ForestResourcesCount; ++i)
            if (static_cast<ForestResources>(i) != ForestResources::None)
                BalanceChanged(static_cast<ForestResources>(i));
        return;
    }
    if (!Model::IsDefined(resource)) return;
    const double balance = _PersistData->GameData.Resources.Get(resource);
    // Only what is a number counts: a damaged amount is no record.
    if (balance > lastBalance[resource] && std::isfinite(balance)) stats.TotalMade[resource] += balance - lastBalance[resource];
    if (balance > stats.HighestBalance[resource] && std::isfinite(balance)) stats.HighestBalance[resource] = balance;
    // The last balance follows falls and damaged amounts too. After a NaN the next comparison is
    // false, so the next good balance only becomes the new starting value.
    lastBalance[resource] = balance;
}

void StatisticsKeeper::ForestBegan() {
    ++stats.Migrations;
    stats.SecondsInForest = 0;
    if (const auto& forest = _PersistData->GameData.CurrentForest) stats.ForestsVisited[forest->Type] = true;
    TakeBalances();
}

int StatisticsKeeper::KnowledgeUnlocked() const {
    const auto& items = _PersistData->GameData.WispKnowledge;
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& k) { return k.Unlocked; }));
}

// Purchases show up as a rise in the number unlocked: from 5 to 8 adds 3. A fall adds nothing, but
// is taken as the new level so that later purchases count from there.
void StatisticsKeeper::Check() {
    const int unlocked = KnowledgeUnlocked();
    if (unlocked > knowledgeUnlocked) stats.KnowledgeBought += unlocked - knowledgeUnlocked;
    knowledgeUnlocked = unlocked;
    Utils::EnumArray<double, ForestResources> income;
    UI::SummaryController::ForEachIncome(_PersistData->GameData,
                                         [&income](ForestResources produced, ForestResources, double rate) {
                                             // Several sources can produce the same resource, so
                                             // their rates are summed before the comparison with
                                             // the record.
                                             income[produced] += rate;
                                         });
    for (int i = 0; i < Model::ForestResourcesCount; ++i) {
        const auto resource = static_cast<ForestResources>(i);
        if (std::isfinite(income[resource]))
            stats.BestIncome[resource] = std::max(stats.BestIncome[resource], income[resource]);
    }
}

void StatisticsKeeper::Store() {
    // Checking first brings in purchases and incomes since the last timed check, which the file
    // would otherwise lack. It happens even when there is no file to write.
    Check();
    const std::filesystem::path file = FilePath();
    if (file.empty()) return;
    if (auto error = StatisticsFile::Store(file, stats)) Engine::Log::Error("The statistics could not be written: " + *error);
}

int StatisticsKeeper::StoryPagesSeen() const {
    int seen = 0;
    for (const auto& [forest, pages] : _PersistData->GameData.StoryProgress) seen += static_cast<int>(pages.Count());
    return seen;
}

int StatisticsKeeper::StoryPagesInAll() {
    int pages = 0;
    for (int i = 0; i < Model::ForestTypeCount; ++i)
        pages += static_cast<int>(StoryDefinition::ForestStory(static_cast<Model::ForestType>(i)).size());
    return pages;
}

} // namespace Verdalune::Core
