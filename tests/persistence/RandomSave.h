/*
 * Builds a save record from a seed by drawing every member from one generator. Small lambdas draw
 * a number, a percentage chance, a size and a raw double, and larger ones combine them to fill an
 * optional map, set or list, or an upgrade offer. The lambdas share that generator by reference,
 * so the order of the calls decides what a seed yields: adding, removing or moving a draw changes
 * the members drawn after it.
 */
#pragma once
// Save records with every member drawn at random, for the tests of the save's bytes.

#include "model/GeneratorSaveModel.h"
#include "model/UpgradeOffer.h"
#include "persistence/SaveModel.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <type_traits>

namespace RandomSave {

using namespace Verdalune;
using Model::ForestResources;
using Model::ForestType;

// A state with every member drawn at random: present or absent, empty or filled
// (past a list's or set's growth steps), texts shared, distinct or absent.
inline Verdalune::Model::SaveModel State(std::uint32_t seed) {
    std::mt19937 rng(seed);
    // Gives 0 to n - 1, so n must not be zero; the largest n used here, 1 << 30, still fits an
    // int.
    auto pick = [&](std::uint32_t n) { return static_cast<int>(rng() % n); };
    auto chance = [&](int percent) { return pick(100) < percent; };
    // One draw in five is 0 outright; the rest are mostly 0 to 8 and sometimes 0 to 89.
    auto size = [&] { return static_cast<std::size_t>(chance(20) ? 0 : pick(chance(80) ? 9 : 90)); };
    // Any 64-bit pattern can come out, including NaN, which is not equal to itself, so records are
    // better compared by their bytes than with ==.
    auto number = [&] { return std::bit_cast<double>((std::uint64_t{rng()} << 32) | rng()); };
    Model::SaveModel m;
    // Absent in 15% of draws, otherwise present and possibly empty. Keys can repeat, so n is the
    // number of Set calls, not of distinct keys.
    auto map = [&](auto& member, int keys, auto value) {
        if (chance(15)) return member.reset();
        member.emplace();
        for (std::size_t n = size(), i = 0; i < n; ++i)
            member->Set(static_cast<std::decay_t<decltype(member->begin()->first)>>(pick(keys)), value());
    };
    auto set = [&] {
        Utils::OrderedSet<int> s;
        for (std::size_t n = size(), i = 0; i < n; ++i)
            s.Add(pick(200) - 20);
        return s;
    };
    auto optionalSet = [&](auto& member) { member = chance(15) ? std::nullopt : std::optional(set()); };
    auto list = [&](auto& member, auto element) {
        if (chance(15)) return member.reset();
        member.emplace();
        for (std::size_t n = size(), i = 0; i < n; ++i)
            member->push_back(element());
    };
    // "fox" stands twice so that two offers can easily hold equal texts; the empty text is
    // present, unlike nullopt.
    const std::optional<std::string> texts[] = {std::nullopt, "fox", "deer", "fox", ""};
    auto offer = [&] {
        return Model::UpgradeOffer{static_cast<ForestResources>(pick(Model::ForestResourcesCount)),
                                   static_cast<Model::UpgradeType>(pick(Model::UpgradeTypeCount)),
                                   static_cast<float>(number()), pick(1000), texts[pick(5)]};
    };
    map(m.resources, Model::ForestResourcesCount, number);
    map(m.storyProgress, Model::ForestTypeCount, set);
    optionalSet(m.currentStory);
    // The LL suffix makes the product 64-bit: it can reach about 1.07e15, far past an int.
    m.timeStamp = Engine::DateTime(pick(1 << 30) * 1000003LL, static_cast<Engine::DateTimeKind>(pick(3)));
    m.currentForestBeginDate = Engine::DateTime(pick(1 << 30), Engine::DateTimeKind::Utc);
    list(m.unlockedKnowledge, [&] { return pick(60); });
    optionalSet(m.seenKnowledge);
    m.resetInProgress = chance(50);
    m.forestHealthProgressed = chance(50);
    // The full 32 bits are kept, so negative values occur, which pick never gives.
    m.resetPoints = static_cast<int>(rng());
    m.restetsCount = pick(9);
    m.upgradedDetailLevel = pick(5);
    m.taskId = pick(40) - 1;
    m.taskInitialValue = number();
    m.CurrentForest = static_cast<ForestType>(pick(Model::ForestTypeCount));
    list(m.ResetForest, [&] { return static_cast<ForestType>(pick(Model::ForestTypeCount)); });
    m.SavedGeneratorOffer = offer();
    m.SavedBoostOffer = offer();
    m.SavedDetailOffer = offer();
    list(m.SavedStoryQueue, [&] { return pick(60); });
    list(m.SavedTravelReq, [&] { return chance(50); });
    map(m.seenForests, Model::ForestTypeCount, [&] { return chance(50); });
    map(m.seenPanels, Model::PanelsCount, [&] { return chance(50); });
    map(m.upgradedProduction, Model::ForestResourcesCount, [&] { return static_cast<float>(number()); });
    map(m.permamentGenerators, Model::ForestResourcesCount, [&] { return static_cast<int>(rng()); });
    map(m.savedGeneratorsState, Model::ForestResourcesCount, [&] {
        return Model::GeneratorSaveModel{chance(50), pick(3), static_cast<float>(number())};
    });
    return m;
}

} // namespace RandomSave
