#include "app/automation/GameState.h"

#include "app/automation/StateFields.h"
#include "model/Extensions.h"
#include "model/GameData.h"

#include <string_view>

namespace Verdalune::App::Automation {

namespace {

using namespace Model;

// An enumeration value by its declared name (the model's EnumInfo, as
// Extensions::Readable reads it), or by its number where it has none.
template <Utils::EnumWithInfo E>
Json Name(E value) {
    const auto i = static_cast<long long>(value);
    if (i >= 0 && i < Utils::EnumInfo<E>::Count) return Json(Utils::Extensions::Readable(value));
    return Json(static_cast<std::int64_t>(value));
}

// As an object's key: always text.
template <Utils::EnumWithInfo E>
std::string KeyName(E value) {
    return Utils::Extensions::Readable(value);
}

// Per-resource slots that are not zero, by resource name.
template <class T>
Json NonZero(const Utils::EnumArray<T, ForestResources>& slots) {
    Json out = Json::MakeObject();
    for (std::size_t i = 0; i < slots.Array().size(); ++i)
        if (slots.Array()[i] != T{}) out.Set(KeyName(static_cast<ForestResources>(i)), slots.Array()[i]);
    return out;
}

template <class Set>
Json Ids(const Set& ids) {
    Json out = Json::MakeArray();
    for (int id : ids) out.Push(id);
    return out;
}

Json Amounts(const std::vector<ResourceModel>& lines) {
    Json out = Json::MakeArray();
    for (const ResourceModel& line : lines) out.Push(Json(Json::Array{Name(line.Resource), Json(line.Amount)}));
    return out;
}

Json Offer(const UpgradeOffer& offer) {
    Json out = Json::MakeObject();
    out.Set("Resource", Name(offer.Resource));
    out.Set("Type", Name(offer.Type));
    out.Set("Count", offer.Count);
    out.Set("Price", offer.Price);
    out.Set("CustomGraphicName", offer.CustomGraphicName ? Json(*offer.CustomGraphicName) : Json());
    return out;
}

Json Upgrades(const UpgradeModel& model) {
    Json out = Json::MakeObject();
    out.Set("PermanentGenerator", NonZero(model.PermanentGenerator));
    out.Set("PermanentProductionBoost", NonZero(model.PermanentProductionBoost));
    out.Set("DetailLevel", model.DetailLevel);
    out.Set("CurrentGeneratorOffer", Offer(model.CurrentGeneratorOffer));
    out.Set("CurrentBoostOffer", Offer(model.CurrentBoostOffer));
    out.Set("CurrentDetailOffer", Offer(model.CurrentDetailOffer));
    return out;
}

Json ForestJson(const ForestModel& forest) {
    Json out = Json::MakeObject();
    out.Set("Type", Name(forest.Type));
    Json travel = Json::MakeArray();
    for (const TravelRequirement& r : forest.TravelRequirement) {
        Json t = Json::MakeObject();
        t.Set("ResourceNeeded", Name(r.ResourceNeeded));
        t.Set("AmountNeeded", r.AmountNeeded);
        t.Set("Bought", r.Bought);
        travel.Push(std::move(t));
    }
    out.Set("TravelRequirement", std::move(travel));
    out.Set("IncomeModifier", NonZero(forest.IncomeModifier));
    out.Set("CostModifier", NonZero(forest.CostModifier));
    out.Set("ForestHealthTasks", Amounts(forest.ForestHealthTasks));
    out.Set("DiscoveryCost", forest.DiscoveryCost);
    out.Set("ForestHealthDescription", forest.ForestHealthDescription);
    out.Set("storiesUnlockedByFH", Ids(forest.storiesUnlockedByFH));
    return out;
}

template <class K, class V, class F>
Json ByName(const Utils::OrderedMap<K, V>& map, F value) {
    Json out = Json::MakeObject();
    for (const auto& [key, v] : map) out.Set(KeyName(key), value(v));
    return out;
}

} // namespace

Json GameStateJson(const GameData& data, const StateFields& screens) {
    Json state = Json::MakeObject();
    state.Set("forest", data.CurrentForest ? Name(data.CurrentForest->Type) : Json());
    Json resources = Json::MakeArray();
    for (const auto& [resource, amount] : data.Resources) resources.Push(Json(Json::Array{Name(resource), Json(amount)}));
    state.Set("resources", std::move(resources));
    Json generators = Json::MakeArray();
    for (const Generator& g : data.Generators) {
        Json fields = Json::MakeObject();
        fields.Set("unlocked", g.Unlocked);
        // A clicker has no units: its resource's balance is what it made.
        fields.Set("owned", g.Clicker() ? 0.0 : data.Resources.Get(g.Resource));
        fields.Set("timerCurrent", g.TimerCurrent);
        fields.Set("timerInSeconds", g.TimerInSeconds);
        fields.Set("state", Name(g.State));
        generators.Push(Json(Json::Array{Name(g.Resource), std::move(fields)}));
    }
    state.Set("generators", std::move(generators));

    state.Set("panel", nullptr);
    state.Set("buyCount", nullptr);
    state.Set("popups", Json::MakeArray());
    state.Set("hints", Json::MakeArray());
    screens.WriteInto(state);

    state.Set("ForestKey", data.ForestKey);
    state.Set("TimeStamp", data.TimeStamp.Ticks());
    state.Set("CurrentForestBeginDate", data.CurrentForestBeginDate.Ticks());
    state.Set("ResetPoints", data.ResetPoints);
    state.Set("ResetsCount", data.ResetsCount);
    state.Set("ResetUpgrades", data.ResetUpgrades ? Upgrades(*data.ResetUpgrades) : Json());
    state.Set("CurrentForest", data.CurrentForest ? ForestJson(*data.CurrentForest) : Json());
    Json resetForests = Json::MakeArray();
    for (const ForestModel& f : data.ResetForests) resetForests.Push(ForestJson(f));
    state.Set("ResetForests", std::move(resetForests));
    Json knowledge = Json::MakeArray();
    for (const WispKnowledgeModel& k : data.WispKnowledge) {
        Json item = Json::MakeObject();
        item.Set("ID", k.ID);
        item.Set("Name", k.Name);
        item.Set("Unlocked", k.Unlocked);
        item.Set("State", Name(k.State));
        knowledge.Push(std::move(item));
    }
    state.Set("WispKnowledge", std::move(knowledge));
    state.Set("TemporaryProductionUpgrades", NonZero(data.TemporaryProductionUpgrades));
    Json categories = Json::MakeObject();
    for (std::size_t i = 0; i < data.SeenGeneratorCategory.size(); ++i)
        categories.Set(KeyName(static_cast<Category>(i)), static_cast<bool>(data.SeenGeneratorCategory[i]));
    state.Set("SeenGeneratorCategory", std::move(categories));
    state.Set("SeenForestType", ByName(data.SeenForestType, [](bool v) { return Json(v); }));
    state.Set("StoryProgress",
              ByName(data.StoryProgress, [](const Utils::OrderedSet<int>& ids) { return Ids(ids); }));
    state.Set("SeenPanels", ByName(data.SeenPanels, [](bool v) { return Json(v); }));
    state.Set("CurrentStory", Ids(data.CurrentStory));
    state.Set("SeenKnowledge", Ids(data.SeenKnowledge));
    if (data.TaskState) {
        Json task = Json::MakeObject();
        task.Set("id", data.TaskState->task.id);
        task.Set("resource", Name(data.TaskState->task.resource));
        task.Set("amount", data.TaskState->task.amount);
        task.Set("initialAmount", data.TaskState->initialAmount);
        state.Set("TaskState", std::move(task));
    } else {
        state.Set("TaskState", nullptr);
    }
    return state;
}

} // namespace Verdalune::App::Automation
