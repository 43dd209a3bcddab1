/*
 * Computes what generators yield: PerRun scales the profit lines by units and modifiers, PerSecond
 * spreads that over the cycle, and Rates sums it across the generators at work. The overloads
 * without units fill in Owned and forward. GameData is only read.
 */
#include "model/Production.h"

#include "model/GameData.h"
#include "model/Generator.h"
#include "model/ResourceDict.h"

namespace Verdalune::Model::Production {

namespace {

// Merges repeats and keeps first-seen order: Water 3 then Water 2 gives one line of 5.
void AddLine(std::vector<ResourceModel>& lines, ForestResources resource, double amount) {
    for (ResourceModel& line : lines)
        if (line.Resource == resource) {
            line.Amount += amount;
            return;
        }
    lines.emplace_back(resource, amount);
}

// A clicker's run is one press; any other generator works with every unit it owns.
double Owned(const GameData& data, const Generator& generator) {
    return generator.Clicker() ? 1.0 : data.Resources.Get(generator.Resource);
}

} // namespace

std::vector<ResourceModel> PerRun(const GameData& data, const Generator& generator) {
    return PerRun(data, generator, Owned(data, generator));
}

std::vector<ResourceModel> PerRun(const GameData& data, const Generator& generator, double units) {
    // 10 units with a modifier of 1.5 count as 15, so a profit of 2 yields 30 before the forest's
    // factor.
    const double count = units * data.GeneratorModifier(generator.Resource);
    // With no current forest the pointer is null and Income applies a factor of 1.
    const ForestModel* forest = data.CurrentForest ? &*data.CurrentForest : nullptr;
    std::vector<ResourceModel> lines;
    for (const ResourceModel& p : generator.Profits)
        AddLine(lines, p.Resource, Utils::ResourceDict::Income(p, count, forest));
    return lines;
}

std::vector<ResourceModel> PerSecond(const GameData& data, const Generator& generator) {
    return PerSecond(data, generator, Owned(data, generator));
}

std::vector<ResourceModel> PerSecond(const GameData& data, const Generator& generator, double units) {
    std::vector<ResourceModel> lines;
    // Also keeps a zero timer out of the division below; the resources are still listed, with
    // amount 0.
    if (generator.Clicker() || generator.TimerInSeconds <= 0) {
        for (const ResourceModel& p : generator.Profits) AddLine(lines, p.Resource, 0.0);
        return lines;
    }
    lines = PerRun(data, generator, units);
    // A run worth 30 on a 5-second timer is 6 per second.
    for (ResourceModel& line : lines) line.Amount /= static_cast<double>(generator.TimerInSeconds);
    return lines;
}

Utils::EnumArray<double, ForestResources> Rates(const GameData& data) {
    Utils::EnumArray<double, ForestResources> rates;
    const ForestType forest = data.CurrentForest ? data.CurrentForest->Type : ForestType::Regular;
    for (const Generator& g : data.Generators) {
        if (!g.Unlocked || g.Clicker() || !g.WorksIn(forest)) continue;
        // The check guards the array index; negative lines lower the rate.
        for (const ResourceModel& line : PerSecond(data, g))
            if (IsDefined(line.Resource)) rates[line.Resource] += line.Amount;
    }
    return rates;
}

} // namespace Verdalune::Model::Production
