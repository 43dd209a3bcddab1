#pragma once
// Every class and enumeration the save file holds, declared once: the .NET
// names a real BinaryFormatter writes, each class's members in the order the
// file holds them, their wire types and the record members they are kept in.
// The class metadata, the writer and the decoder are all made from these tables;
// a new saved member is one line here (and its member in the record). At the
// end, the record's members that mirror one of the game state's: the mapping
// (SaveMapping.cpp) writes and reads those from these lines, and the automation
// protocol's `state` (app/automation/GameState.cpp) shows them under the names
// given there, so a new saved member that mirrors the game state is a second
// line here and nothing more (a new kind of value needs its JSON form there).

#include "model/ForestResources.h"
#include "model/GameData.h"
#include "model/GeneratorSaveModel.h"
#include "model/ResourceDict.h"
#include "model/UpgradeOffer.h"
#include "model/UpgradeModel.h"
#include "model/UpgradeType.h"
#include "persistence/SaveModel.h"
#include "persistence/SaveWire.h"

#include <string_view>
#include <tuple>

namespace Verdalune::Core::SaveFormat {

using namespace Wire;
using Model::ForestResources;
using Model::ForestType;

// The balances: a ResourceDict, whose one member is the dictionary itself.
using Balances = Utils::OrderedMap<ForestResources, double>;

template <> struct SaveType<Model::SaveModel> {
    using R = Model::SaveModel;
    static constexpr std::string_view name = R::TypeName;
    static constexpr bool valueType = false;
    // Members are looked up by these strings, with the tuple index as the first position tried.
    // Change a string and existing files no longer match: the record silently keeps its default.
    // Change a wire type and decoding throws instead, as when resetPoints is an Int32 in the file
    // but declared Double.
    static constexpr auto members = std::tuple{
        Member("resources", &R::resources, Class<Balances>{}),
        Member("storyProgress", &R::storyProgress, Dictionary<Enum<ForestType>, HashSet<Int32>>{}),
        Member("currentStory", &R::currentStory, HashSet<Int32>{}),
        Member("timeStamp", &R::timeStamp, DateTime{}),
        Member("currentForestBeginDate", &R::currentForestBeginDate, DateTime{}),
        Member("unlockedKnowledge", &R::unlockedKnowledge, List<Int32>{}),
        Member("seenKnowledge", &R::seenKnowledge, HashSet<Int32>{}),
        Member("resetInProgress", &R::resetInProgress, Boolean{}),
        Member("forestHealthProgressed", &R::forestHealthProgressed, Boolean{}),
        Member("resetPoints", &R::resetPoints, Int32{}),
        Member("restetsCount", &R::restetsCount, Int32{}),
        Member("upgradedDetailLevel", &R::upgradedDetailLevel, Int32{}),
        Member("taskId", &R::taskId, Int32{}),
        Member("taskInitialValue", &R::taskInitialValue, Double{}),
        Member("CurrentForest", &R::CurrentForest, Enum<ForestType>{}),
        Member("ResetForest", &R::ResetForest, List<Enum<ForestType>>{}),
        Member("SavedGeneratorOffer", &R::SavedGeneratorOffer, Class<Model::UpgradeOffer>{}),
        Member("SavedBoostOffer", &R::SavedBoostOffer, Class<Model::UpgradeOffer>{}),
        Member("SavedDetailOffer", &R::SavedDetailOffer, Class<Model::UpgradeOffer>{}),
        Member("SavedStoryQueue", &R::SavedStoryQueue, List<Int32>{}),
        Member("SavedTravelReq", &R::SavedTravelReq, List<Boolean>{}),
        Member("seenForests", &R::seenForests, Dictionary<Enum<ForestType>, Boolean>{}),
        Member("seenPanels", &R::seenPanels, Dictionary<Enum<Model::Panels>, Boolean>{}),
        Member("upgradedProduction", &R::upgradedProduction, Dictionary<Enum<ForestResources>, Single>{}),
        Member("permamentGenerators", &R::permamentGenerators, Dictionary<Enum<ForestResources>, Int32>{}),
        Member("savedGeneratorsState", &R::savedGeneratorsState,
               Dictionary<Enum<ForestResources>, Class<Model::GeneratorSaveModel>>{}),
    };
};

template <> struct SaveType<Balances> {
    static constexpr std::string_view name = Utils::ResourceDict::TypeName;
    static constexpr bool valueType = false;
    // Whole makes the map itself the target, so the record needs no wrapper object. A null
    // ResourceDict and a null dictionary inside one both read as no value, while a dictionary that
    // claims no buckets reads as an empty map.
    static constexpr auto members = std::tuple{
        Member("resourcesDictionary", Whole{}, Dictionary<Enum<ForestResources>, Double>{}),
    };
};

template <> struct SaveType<Model::UpgradeOffer> {
    using R = Model::UpgradeOffer;
    static constexpr std::string_view name = R::TypeName;
    // A null in an offer's slot throws because of this flag; a slot absent from the shape keeps
    // the default offer.
    static constexpr bool valueType = true;
    static constexpr auto members = std::tuple{
        Member("Resource", &R::Resource, Enum<ForestResources>{}),
        Member("Type", &R::Type, Enum<Model::UpgradeType>{}),
        Member("Count", &R::Count, Single{}),
        Member("Price", &R::Price, Int32{}),
        Member("CustomGraphicName", &R::CustomGraphicName, String{}),
    };
};

template <> struct SaveType<Model::GeneratorSaveModel> {
    using R = Model::GeneratorSaveModel;
    static constexpr std::string_view name = R::TypeName;
    // Null is accepted here: as a dictionary value it becomes a default GeneratorSaveModel, and
    // its key is kept.
    static constexpr bool valueType = false;
    static constexpr auto members = std::tuple{
        Member("unlocked", &R::unlocked, Boolean{}),
        Member("state", &R::state, Int32{}),
        Member("timerCurrent", &R::timerCurrent, Single{}),
    };
};

// Enumerations are read as Int32 numbers from 0 to EnumInfo's Count - 1: with a Count of 4, 3 is
// accepted and 4 throws. Renumbering enumerators therefore changes what existing saves mean.
template <> struct SaveType<ForestType> {
    static constexpr std::string_view name = "Verdalune.Model.ForestType";
};
template <> struct SaveType<Model::Panels> {
    static constexpr std::string_view name = "Verdalune.Model.Panels";
};
template <> struct SaveType<ForestResources> {
    static constexpr std::string_view name = "Verdalune.Model.ForestResources";
};
template <> struct SaveType<Model::UpgradeType> {
    // .NET writes + between the outer class and the nested one, which the C++ type name does not
    // show.
    static constexpr std::string_view name = "Verdalune.Model.UpgradeModel+UpgradeType"; // a nested type
};

// How a load reads a mirrored member back into the game state.
enum class Reading {
    Whole,       // the saved value; a null in the file leaves the new game's value
    UnlessEmpty, // the same, but an empty saved collection leaves it too
    EachEntry,   // each saved entry set over the new game's map, the others kept
    InMigration, // the saved value, only while the record's migration is under way
};

// A record member and the game state's member it mirrors: written from it, and
// read back into it as `How` says. Per-resource slots (an EnumArray) are saved
// as a dictionary of the slots above 0. `name` is the game state member's own
// name, under which the automation protocol's `state` shows it.
template <auto Saved, auto Kept, Reading How = Reading::Whole> struct Mirror {
    static constexpr auto saved = Saved;
    static constexpr auto kept = Kept;
    static constexpr Reading how = How;
    constexpr explicit Mirror(std::string_view n) : name(n) {}
    std::string_view name;
};

// Members of GameData, in the order the protocol's `state` shows them.
inline constexpr auto GameDataMirrors = std::tuple{
    Mirror<&Model::SaveModel::currentForestBeginDate, &Model::GameData::CurrentForestBeginDate>{
        "CurrentForestBeginDate"},
    Mirror<&Model::SaveModel::resetPoints, &Model::GameData::ResetPoints>{"ResetPoints"},
    Mirror<&Model::SaveModel::restetsCount, &Model::GameData::ResetsCount>{"ResetsCount"},
    Mirror<&Model::SaveModel::seenForests, &Model::GameData::SeenForestType, Reading::EachEntry>{
        "SeenForestType"},
    Mirror<&Model::SaveModel::storyProgress, &Model::GameData::StoryProgress, Reading::UnlessEmpty>{
        "StoryProgress"},
    Mirror<&Model::SaveModel::seenPanels, &Model::GameData::SeenPanels>{"SeenPanels"},
    Mirror<&Model::SaveModel::currentStory, &Model::GameData::CurrentStory>{"CurrentStory"},
    Mirror<&Model::SaveModel::seenKnowledge, &Model::GameData::SeenKnowledge>{"SeenKnowledge"},
};

// Members of GameData's reset upgrades, in the order the protocol's `state` shows them.
inline constexpr auto UpgradeMirrors = std::tuple{
    Mirror<&Model::SaveModel::permamentGenerators, &Model::UpgradeModel::PermanentGenerator>{
        "PermanentGenerator"},
    Mirror<&Model::SaveModel::upgradedProduction, &Model::UpgradeModel::PermanentProductionBoost>{
        "PermanentProductionBoost"},
    Mirror<&Model::SaveModel::upgradedDetailLevel, &Model::UpgradeModel::DetailLevel>{"DetailLevel"},
    Mirror<&Model::SaveModel::SavedGeneratorOffer, &Model::UpgradeModel::CurrentGeneratorOffer,
           Reading::InMigration>{"CurrentGeneratorOffer"},
    Mirror<&Model::SaveModel::SavedBoostOffer, &Model::UpgradeModel::CurrentBoostOffer, Reading::InMigration>{
        "CurrentBoostOffer"},
    Mirror<&Model::SaveModel::SavedDetailOffer, &Model::UpgradeModel::CurrentDetailOffer,
           Reading::InMigration>{"CurrentDetailOffer"},
};

} // namespace Verdalune::Core::SaveFormat
