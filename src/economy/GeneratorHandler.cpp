#include "economy/GeneratorHandler.h"

#include "economy/GameHandler.h"
#include "economy/ReplayMath.h"
#include "engine/core/GameObject.h"
#include "persistence/PersistData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace Verdalune::Core {

using Model::ForestResources;

namespace {

bool IsResource(ForestResources r) {
    return static_cast<std::uint32_t>(r) < static_cast<std::uint32_t>(Model::ForestResourcesCount);
}

// True when line i is the first of the list for its resource.
bool FirstOfItsResource(const std::vector<Model::ResourceModel>& lines, std::size_t i) {
    for (std::size_t k = 0; k < i; ++k)
        if (lines[k].Resource == lines[i].Resource) return false;
    return true;
}

} // namespace

void GeneratorHandler::Inject(Engine::Injector& injector) {
    injector(_GameHandler);
    injector(_PresistData);
    startAfterLoads = PersistData::OnloadDataComplete.Subscribe([this] { StartTimer(false); });
    replayAfterRestores = PersistData::OnApplicationRestore.Subscribe([this] { StartGeneratorTimer(false); });
}

void GeneratorHandler::SetGenerator(Model::Generator* generator) {
    _Generator = generator;
    if (!_Generator) return;
    boundResource = _Generator->Resource;
    // The saved timer is untrusted: a NaN or a time far below zero would stall the
    // generator for good, and one far past its job length would finish a job every
    // other frame. A job in progress lies between 0 and one job.
    float& current = _Generator->TimerCurrent;
    if (!std::isfinite(current) || current < 0.0f) current = 0.0f;
    if (_Generator->TimerInSeconds > 0.0f && current > _Generator->TimerInSeconds) current = _Generator->TimerInSeconds;
    if (current > 0.0f) StartTimer(false);
}

void GeneratorHandler::StartTimer(bool actionClick) {
    if (_startTimer || !_Generator || !_PresistData) return;
    if (_PresistData->GameData.Resources.Get(_Generator->Resource) > 0.0 || _Generator->Clicker())
        StartGeneratorTimer(actionClick);
}

void GeneratorHandler::StartGeneratorTimer(bool actionClick) {
    if (!_Generator || !_PresistData || !_GameHandler) return;
    bool go = actionClick || !_Generator->Clicker();
    if (_Generator->IdleTime > 0.0f) go = SimulateIdle();
    if (go) _startTimer = true;
}

std::vector<Model::ResourceModel> GeneratorHandler::IncomesPerSecond() const {
    std::vector<Model::ResourceModel> incomes;
    if (!_Generator) return incomes;
    incomes.reserve(_Generator->Profits.size());
    for (const Model::ResourceModel& p : _Generator->Profits)
        incomes.emplace_back(p.Resource, p.Amount / static_cast<double>(_Generator->TimerInSeconds));
    return incomes;
}

void GeneratorHandler::Start() {
    if (_Generator && IsResource(_Generator->Resource))
        gameObject().SetName(
            std::string(Model::ForestResourcesNames[static_cast<std::size_t>(_Generator->Resource)]));
}

void GeneratorHandler::OnApplicationPause(bool paused) {
    if (!paused) return; // the persistence layer drives the return
    _startTimer = false;
    IncomeFromIdle = Utils::ResourceDict();
}

void GeneratorHandler::Update(float dt) {
    if (!_Generator || !_PresistData || !_GameHandler) return;
    Model::Generator& g = *_Generator;
    if (!_startTimer) {
        if (g.Clicker()) return;
        if (_PresistData->GameData.Resources.Get(g.Resource) > 0.0 || g.TimerCurrent > 0.0f)
            StartGeneratorTimer(false);
        return;
    }
    if (!g.Clicker() && _PresistData->GameData.Resources.Get(g.Resource) <= 0.0) {
        g.TimerCurrent = 0.0f;
        _startTimer = false;
        return;
    }
    g.TimerCurrent += dt;
    if (g.TimerCurrent >= g.TimerInSeconds) {
        _startTimer = false;
        g.TimerCurrent = g.Clicker() ? 0.0f : g.TimerCurrent - g.TimerInSeconds;
        JobDone();
    }
}

void GeneratorHandler::JobDone() {
    Model::Generator& g = *_Generator;
    const Model::GameData& data = _PresistData->GameData;
    const double count = g.Clicker() ? 1.0 : data.Resources.Get(g.Resource);
    _GameHandler->AddToBalance(g.Profits, count, data.GeneratorModifier(g.Resource));
    _GameHandler->CheckUnlocks(g.Unlocks);
}

bool GeneratorHandler::SimulateIdle() {
    Model::Generator& g = *_Generator;
    if (g.IdleTime < g.TimerInSeconds) {
        // The job in progress resumes, advanced by the absence.
        g.TimerCurrent = g.IdleTime;
        g.IdleTime = 0.0f;
        return true;
    }
    if (g.Clicker()) {
        // The run finished while away; the clicker waits for the next press.
        JobDone();
        g.IdleTime = 0.0f;
        g.TimerCurrent = 0.0f;
        return false;
    }

    Utils::ResourceDict& resources = _PresistData->GameData.Resources;
    for (const Model::ResourceModel& p : g.Profits)
        IncomeFromIdle.Set(p.Resource, resources.Get(p.Resource));
    // Whole jobs are counted first: a float countdown stalls on long absences.
    ReplayJobs(ReplayMath::WholeJobs(g.IdleTime, g.TimerInSeconds));
    for (std::size_t i = 0; i < g.Profits.size(); ++i) {
        const ForestResources r = g.Profits[i].Resource;
        if (FirstOfItsResource(g.Profits, i)) IncomeFromIdle.Set(r, resources.Get(r) - IncomeFromIdle.Get(r));
    }
    g.IdleTime = 0.0f;
    g.TimerCurrent = 0.0f; // the remainder shorter than one job is dropped
    return true;
}

void GeneratorHandler::ReplayJobs(std::uint64_t jobs) {
    if (jobs == 0) return;
    if (!ReplayExactly(jobs)) ReplayOneByOne(jobs);
}

void GeneratorHandler::AnnounceProfits() {
    const std::vector<Model::ResourceModel>& profits = _Generator->Profits;
    for (std::size_t i = 0; i < profits.size(); ++i)
        if (FirstOfItsResource(profits, i)) GameHandler::OnUpdateBalance.Invoke(profits[i].Resource);
}

// Every job adds the same income to each profit balance, because the unit
// count is not among them: each balance then follows a run of identical
// rounded additions, which ReplayMath jumps over exactly. Jobs stop succeeding
// at the first one a consumed balance cannot pay, and nothing changes after it.
// Unlock rules are tried at the first job each rule holds, on the balances of
// that job, so their effects and events come in the order play would give them.
bool GeneratorHandler::ReplayExactly(std::uint64_t jobs) {
    const Model::Generator& g = *_Generator;
    Model::GameData& data = _PresistData->GameData;
    Utils::ResourceDict& resources = data.Resources;
    if (g.Profits.empty()) return false;

    const double units = resources.Get(g.Resource);
    const double modifier = data.GeneratorModifier(g.Resource);
    if (!std::isfinite(units) || !std::isfinite(modifier)) return false;
    const double count = units * modifier;
    const Model::ForestModel* forest = data.CurrentForest ? &*data.CurrentForest : nullptr;

    struct Line {
        ForestResources resource;
        double balance;
        double income;
        ReplayMath::Additions run; // the balance after any number of jobs
    };
    std::vector<Line> lines;
    lines.reserve(g.Profits.size());
    for (std::size_t i = 0; i < g.Profits.size(); ++i) {
        const Model::ResourceModel& p = g.Profits[i];
        if (!IsResource(p.Resource) || p.Resource == g.Resource || !FirstOfItsResource(g.Profits, i))
            return false;
        const double balance = resources.Get(p.Resource);
        const double income = Utils::ResourceDict::Income(p, count, forest);
        // A balance that is not finite is welcome: a finite income leaves it
        // as it is (an infinity stays, a NaN stays NaN), which the shortcuts reproduce.
        if (!std::isfinite(p.Amount) || !std::isfinite(income)) return false;
        lines.push_back({p.Resource, balance, income, ReplayMath::Additions(balance, income, jobs)});
    }

    // Successful jobs: job k+1 is refused when a consumed balance after k jobs
    // is below what one job takes.
    std::uint64_t succeeded = jobs;
    for (const Line& l : lines) {
        if (!(l.income < 0.0)) continue;
        if (const auto k = l.run.FirstBelow(-l.income, jobs); k && *k < succeeded)
            succeeded = *k;
    }
    const auto writeAfter = [&](std::uint64_t job) {
        if (succeeded == 0) return; // nothing was ever credited, not even a key
        const std::uint64_t done = std::min(job, succeeded);
        for (const Line& l : lines)
            resources.Set(l.resource, l.run.After(done));
    };
    const auto findLine = [&](ForestResources r) -> const Line* {
        for (const Line& l : lines)
            if (l.resource == r) return &l;
        return nullptr;
    };
    // The first job in [1, jobs] after which a rule holds.
    const auto firstHolding = [&](const UnlockModel& rule) -> std::optional<std::uint64_t> {
        std::uint64_t lo = 1, hi = jobs;
        if (!rule.Requirements) return lo;
        for (const auto& [resource, amount] : *rule.Requirements) {
            const Line* line = findLine(resource);
            if (!line || succeeded == 0 || line->income == 0.0 || !std::isfinite(line->balance)) {
                const double constant = line ? line->balance : resources.Get(resource);
                if (!(constant >= amount)) return std::nullopt;
                continue;
            }
            if (std::isnan(amount)) return std::nullopt;
            if (line->income > 0.0) {
                const auto k = line->run.FirstAtLeast(amount, succeeded);
                if (!k) return std::nullopt;
                lo = std::max(lo, std::max<std::uint64_t>(*k, 1));
            } else if (const auto k = line->run.FirstBelow(amount, succeeded)) {
                if (*k == 0) return std::nullopt;
                hi = std::min(hi, *k - 1);
            }
            if (lo > hi) return std::nullopt;
        }
        return lo;
    };

    if (g.Unlocks && !g.Unlocks->empty()) {
        std::vector<std::uint64_t> moments;
        for (const UnlockModel& rule : *g.Unlocks)
            if (const auto j = firstHolding(rule)) moments.push_back(*j);
        std::sort(moments.begin(), moments.end());
        moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
        for (const std::uint64_t j : moments) {
            writeAfter(j);
            _GameHandler->CheckUnlocks(*g.Unlocks);
        }
    }
    writeAfter(jobs);
    _GameHandler->CheckUnlocks(g.Unlocks);
    if (succeeded > 0) AnnounceProfits();
    return true;
}

// For what the exact path cannot jump: a resource listed twice, a generator
// making its own units, an income that is not finite. Once a job changes nothing
// (refused, or every balance already absorbed), every later job is the same.
void GeneratorHandler::ReplayOneByOne(std::uint64_t jobs) {
    const Model::Generator& g = *_Generator;
    Model::GameData& data = _PresistData->GameData;
    Utils::ResourceDict& resources = data.Resources;
    const double modifier = data.GeneratorModifier(g.Resource);
    std::vector<std::uint64_t> before(g.Profits.size());
    bool credited = false;
    for (std::uint64_t k = 0; k < jobs; ++k) {
        for (std::size_t i = 0; i < g.Profits.size(); ++i)
            before[i] = std::bit_cast<std::uint64_t>(resources.Get(g.Profits[i].Resource));
        const bool ok =
            _GameHandler->AddToBalanceWithoutEvents(g.Profits, resources.Get(g.Resource), modifier);
        credited = credited || ok;
        _GameHandler->CheckUnlocks(g.Unlocks);
        bool changed = false;
        for (std::size_t i = 0; ok && i < g.Profits.size() && !changed; ++i)
            changed = before[i] != std::bit_cast<std::uint64_t>(resources.Get(g.Profits[i].Resource));
        if (!changed) break;
    }
    if (credited) AnnounceProfits();
}

} // namespace Verdalune::Core
