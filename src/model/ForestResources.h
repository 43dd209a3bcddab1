/*
 * Gives the model its integer-backed keys and the tables that turn them into text and back. An
 * enumerator's value doubles as its index into the matching name table, so values run from 0
 * without gaps, and an enum, its count and its tables have to change together. IsDefined screens a
 * number cast to an enum before it serves as an index, the parsers go from name to value, and the
 * EnumInfo specialisations hand counts and tables to templates such as Extensions::Readable.
 */
#pragma once
// The game's enumerations: resources, forests, generator categories, display
// states and main screens. Integer values are stored in save files.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "utils/EnumInfo.h"

namespace Verdalune::Model {

// Append new values at the end and extend the count and both text tables with them. Inserting one
// in the middle would renumber the later resources, so a saved 22 would no longer mean Oak.
// ResourceDict also uses the value as its slot index. None is an ordinary value here, with its own
// slot and name.
enum class ForestResources : std::int32_t {
    None = 0,
    Water = 1,
    Root = 2,
    Bark = 3,
    Leaf = 4,
    Branch = 5,
    Energy = 6,
    FruitBranch = 7,
    Fruit = 8,
    Resin = 9,
    Ants = 10,
    Wisps = 11,
    ForestEssence = 12,
    Soil = 13,
    Cone = 14,
    Seed = 15,
    Sapling = 16,
    RootCore = 17,
    MovingRoots = 18,
    Movement = 19,
    PlanterAnt = 20,
    ForestPatch = 21,
    Oak = 22,
    Acorn = 23,
    Boar = 24,
    TreeDisease = 25,
    Woodpecker = 26,
    Lumberjack = 27,
    BoarDen = 28,
    Hunter = 29,
    Bear = 30,
    BearLiar = 31,
    HunterSquad = 32,
    Ent = 33,
    Wildfire = 34,
    WinterWolf = 35,
    IceWind = 36,
    Antylope = 37,
    Cheetach = 38,
    ResetKnowledge = 39,
    ForestCurse = 40,
    Fire = 41,
    FireBranch = 42,
    FireproofBark = 43,
    EternalFlameBranch = 44,
    FireGoddess = 45,
    FireSquirrel = 46,
    SilentFog = 47,
    Fox = 48,
    Deer = 49,
    DarkStone = 50,
    Wolf = 51,
    FairyDeer = 52,
    Portals = 53,
    Stone = 54,
    FairyPowder = 55,
    PurifyingRoots = 56,
    FragrantHerbs = 57,
    Grass = 58,
    ClearWater = 59,
    FreshAir = 60,
    Puma = 61,
    Liana = 62,
    Parrot = 63,
    GiantsWound = 64,
    GiantsBlood = 65,
    MountainGoat = 66,
    Herbs = 67,
    Mole = 68,
    Rocks = 69,
    Pine = 70,
    Giant = 71,
    FloodWater = 72,
    Tritons = 73,
    Algaes = 74,
    AlgaeAgglomeration = 75,
    WoodenPipes = 76,
    Dam = 77,
    IonisedAir = 78,
    Storm = 79,
    StormAbsorber = 80,
    StrengthenedBark = 81,
    DeepRoots = 82,
    ResistantLeafs = 83,
};

// One more than the last value, 83. It sizes the balance arrays in ResourceDict, whose Set ignores
// keys at or above it, so a count left too low would silently drop balances. A count set too high
// pads the text tables with empty strings, because std::array accepts fewer initialisers than its
// size.
inline constexpr int ForestResourcesCount = 84;

// Regular, the zero value, is the default type of a ForestModel and what Production::Rates assumes
// when there is no current forest.
enum class ForestType : std::int32_t { Regular = 0, Burning = 1, Storm = 2, Mangroves = 3, Silent = 4, Fairy = 5, Lakes = 6, Mountain = 7 };
inline constexpr int ForestTypeCount = 8;

// Action is the category Generator::Clicker tests for: such a generator counts as one press per
// run and has no income per second.
enum class Category : std::int32_t { None = 0, Action = 1, Generator = 2, Producer = 3, Job = 4, Dangers = 5 };
inline constexpr int CategoryCount = 6;

// A fresh Generator starts as New, whereas a default GeneratorSaveModel holds 0, which is Default
// here.
enum class GeneratorState : std::int32_t { Default = 0, New = 1, CanBuy = 2 };
inline constexpr int GeneratorStateCount = 3;

enum class Panels : std::int32_t { Forest = 0, Wisps = 1, ForestHealth = 2, Summary = 3, Travel = 4 };
inline constexpr int PanelsCount = 5;

// Declared names, indexed by value.
inline constexpr std::array<std::string_view, ForestResourcesCount> ForestResourcesNames = {
    "None",
    "Water",
    "Root",
    "Bark",
    "Leaf",
    "Branch",
    "Energy",
    "FruitBranch",
    "Fruit",
    "Resin",
    "Ants",
    "Wisps",
    "ForestEssence",
    "Soil",
    "Cone",
    "Seed",
    "Sapling",
    "RootCore",
    "MovingRoots",
    "Movement",
    "PlanterAnt",
    "ForestPatch",
    "Oak",
    "Acorn",
    "Boar",
    "TreeDisease",
    "Woodpecker",
    "Lumberjack",
    "BoarDen",
    "Hunter",
    "Bear",
    "BearLiar",
    "HunterSquad",
    "Ent",
    "Wildfire",
    "WinterWolf",
    "IceWind",
    "Antylope",
    "Cheetach",
    "ResetKnowledge",
    "ForestCurse",
    "Fire",
    "FireBranch",
    "FireproofBark",
    "EternalFlameBranch",
    "FireGoddess",
    "FireSquirrel",
    "SilentFog",
    "Fox",
    "Deer",
    "DarkStone",
    "Wolf",
    "FairyDeer",
    "Portals",
    "Stone",
    "FairyPowder",
    "PurifyingRoots",
    "FragrantHerbs",
    "Grass",
    "ClearWater",
    "FreshAir",
    "Puma",
    "Liana",
    "Parrot",
    "GiantsWound",
    "GiantsBlood",
    "MountainGoat",
    "Herbs",
    "Mole",
    "Rocks",
    "Pine",
    "Giant",
    "FloodWater",
    "Tritons",
    "Algaes",
    "AlgaeAgglomeration",
    "WoodenPipes",
    "Dam",
    "IonisedAir",
    "Storm",
    "StormAbsorber",
    "StrengthenedBark",
    "DeepRoots",
    "ResistantLeafs",
};

// Display texts, indexed by value; a value without one shows its name.
inline constexpr std::array<std::string_view, ForestResourcesCount> ForestResourcesDescriptions = {
    "None",
    "Water",
    "Root",
    "Bark",
    "Leaf",
    "Branch",
    "Energy",
    "Fruit Branches",
    "Fruit",
    "Resin",
    "Ants",
    "Wisps",
    "Forest Essence",
    "Soil",
    "Cone",
    "Seed",
    "Sapling",
    "Core of root",
    "Movable Roots",
    "Movement",
    "Planter Ants",
    "Forest Patch",
    "Oak",
    "Acorn",
    "Boar",
    "Tree Disease",
    "Woodpecker",
    "Lumberjack",
    "Boar Den",
    "Hunter",
    "Bear",
    "Bear Liar",
    "Hunter Squad",
    "Ent",
    "Wildfire",
    "Winter Wolf",
    "Ice Wind",
    "Antylope",
    "Cheetach",
    "ResetKnowledge",
    "Forest Curse",
    "Fire",
    "Fire Branch",
    "Fireproof Bark",
    "Eternal Flame Branch",
    "Fire Goddess",
    "Fire Squirrel",
    "Silent Fog",
    "Fox",
    "Deer",
    "Dark Stone",
    "Wolf",
    "Deer",
    "Portals",
    "Stone",
    "Fairy Powder",
    "Purifying Roots",
    "Fragrant Herbs",
    "Grass",
    "Clear Water",
    "Fresh Air",
    "Puma",
    "Liana",
    "Parrot",
    "Giant's Wound",
    "Giant's Blood",
    "Mountain Goat",
    "Herbs",
    "Mole",
    "Rocks",
    "Pine",
    "Giant",
    "Flood Water",
    "Tritons",
    "Algaes",
    "Algae Agglomeration",
    "Wooden Pipes",
    "Dam",
    "Ionised Air",
    "Storm",
    "Storm Absorber",
    "Strengthened Bark",
    "Deep Roots",
    "Resistant Leafs",
};

// The order must follow the enum: swapping two entries would still compile, but would mislabel
// both values and make ParseForestType return the wrong one.
inline constexpr std::array<std::string_view, ForestTypeCount> ForestTypeNames = {
    "Regular", "Burning", "Storm", "Mangroves", "Silent", "Fairy", "Lakes", "Mountain"};
inline constexpr std::array<std::string_view, CategoryCount> CategoryNames = {
    "None", "Action", "Generator", "Producer", "Job", "Dangers"};
inline constexpr std::array<std::string_view, GeneratorStateCount> GeneratorStateNames = {"Default", "New", "CanBuy"};
inline constexpr std::array<std::string_view, PanelsCount> PanelsNames = {
    "Forest", "Wisps", "ForestHealth", "Summary", "Travel"};

// The underlying type is signed, so a number cast to the enum can miss at either end: -1 and 84
// fail, 0 and 83 pass. A range test is enough because the values have no gaps. None passes too, so
// callers that want a real resource must test for it separately.
inline constexpr bool IsDefined(ForestResources r) {
    return static_cast<std::int32_t>(r) >= 0 && static_cast<std::int32_t>(r) < ForestResourcesCount;
}
inline constexpr bool IsDefined(ForestType f) {
    return static_cast<std::int32_t>(f) >= 0 && static_cast<std::int32_t>(f) < ForestTypeCount;
}

// Name to value (exact, case-sensitive), for command lines and tools.
inline std::optional<ForestResources> ParseForestResources(std::string_view name) {
    // The position of the match is the value: "Oak" is found at index 22 and becomes
    // ForestResources::Oak. Only declared names are compared, not display texts, so "BoarDen"
    // parses and "Boar Den" does not.
    for (int i = 0; i < ForestResourcesCount; ++i)
        if (ForestResourcesNames[i] == name) return static_cast<ForestResources>(i);
    // An empty optional rather than None, since "None" is itself a name that parses to value 0.
    return std::nullopt;
}
// Separate from the resource parser because names overlap: "Storm" is 2 as a forest but 79 as a
// resource.
inline std::optional<ForestType> ParseForestType(std::string_view name) {
    for (int i = 0; i < ForestTypeCount; ++i)
        if (ForestTypeNames[i] == name) return static_cast<ForestType>(i);
    return std::nullopt;
}

} // namespace Verdalune::Model

namespace Verdalune::Utils {

// Having Descriptions satisfies EnumWithDescriptions, so Extensions::Description picks the display
// text here: FruitBranch gives "Fruit Branches", while Readable still gives "FruitBranch".
template <>
struct EnumInfo<Model::ForestResources> {
    static constexpr int Count = Model::ForestResourcesCount;
    // A reference to the table above, so there is no second copy to keep in step.
    static constexpr const auto& Names = Model::ForestResourcesNames;
    static constexpr const auto& Descriptions = Model::ForestResourcesDescriptions;
};
// Without Descriptions, Extensions::Description falls back to the declared name; the
// specialisations below work the same way.
template <>
struct EnumInfo<Model::ForestType> {
    static constexpr int Count = Model::ForestTypeCount;
    static constexpr const auto& Names = Model::ForestTypeNames;
};
template <>
struct EnumInfo<Model::Category> {
    static constexpr int Count = Model::CategoryCount;
    static constexpr const auto& Names = Model::CategoryNames;
};
template <>
struct EnumInfo<Model::GeneratorState> {
    static constexpr int Count = Model::GeneratorStateCount;
    static constexpr const auto& Names = Model::GeneratorStateNames;
};
template <>
struct EnumInfo<Model::Panels> {
    static constexpr int Count = Model::PanelsCount;
    static constexpr const auto& Names = Model::PanelsNames;
};

} // namespace Verdalune::Utils
