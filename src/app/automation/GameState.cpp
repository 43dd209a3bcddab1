#include "app/automation/GameState.h"

#include "app/automation/StateFields.h"
#include "model/Extensions.h"
#include "model/GameData.h"
#include "persistence/SaveFields.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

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
    // The slot's index is taken as the enum's value. Slots 0, 2.5, 0 give an object with one
    // field, under the second resource's name, so a reader has to take a missing name as zero.
    for (std::size_t i = 0; i < slots.Array().size(); ++i)
        if (slots.Array()[i] != T{}) out.Set(KeyName(static_cast<ForestResources>(i)), slots.Array()[i]);
    return out;
}

// Works for any container that iterates as ints; the ids keep its order, and an empty one gives an
// empty array.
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

// A mirrored member's value (SaveFields.h), one form per kind of value: numbers
// and flags as they are, enumerations by name, dates as ticks, sets of ids as
// arrays, enum-keyed maps as objects by key name, per-resource slots as the
// slots that are not zero, and a saved class by its save table's member names.
// The forms made of others come after the ones they use.
template <class T>
    requires std::is_arithmetic_v<T>
Json Value(T value) {
    return Json(value);
}
template <Utils::EnumWithInfo E>
Json Value(E value) {
    return Name(value);
}
Json Value(const std::string& text) { return Json(text); }
Json Value(Engine::DateTime date) { return Json(date.Ticks()); }
Json Value(const Utils::OrderedSet<int>& ids) { return Ids(ids); }
template <class T>
Json Value(const std::optional<T>& value) {
    return value ? Value(*value) : Json();
}
template <class K, class V>
Json Value(const Utils::OrderedMap<K, V>& map) {
    Json out = Json::MakeObject();
    for (const auto& [key, v] : map) out.Set(KeyName(key), Value(v));
    return out;
}
template <class T>
Json Value(const Utils::EnumArray<T, ForestResources>& slots) {
    return NonZero(slots);
}
template <class T>
    requires requires { Core::SaveFormat::SaveType<T>::members; }
Json Value(const T& record) {
    Json out = Json::MakeObject();
    std::apply([&](const auto&... member) { (out.Set(member.name, Value(member.Of(record))), ...); },
               Core::SaveFormat::SaveType<T>::members);
    return out;
}

// Every mirror of a table, each under its game-state member's name.
template <class Table, class Kept>
void SetMirrors(Json& object, const Table& table, const Kept& kept) {
    std::apply([&](const auto&... mirror) { (object.Set(mirror.name, Value(kept.*mirror.kept)), ...); },
               table);
}

// Two mirrors of one name would leave one of them out of the state.
template <class Table>
constexpr bool NamesDistinct(const Table& table) {
    return std::apply(
        [](const auto&... mirror) {
            const std::string_view names[] = {mirror.name...};
            for (std::size_t i = 0; i < sizeof...(mirror); ++i)
                for (std::size_t j = i + 1; j < sizeof...(mirror); ++j)
                    if (names[i] == names[j]) return false;
            return true;
        },
        table);
}
static_assert(NamesDistinct(Core::SaveFormat::GameDataMirrors));
static_assert(NamesDistinct(Core::SaveFormat::UpgradeMirrors));

Json Upgrades(const UpgradeModel& model) {
    Json out = Json::MakeObject();
    SetMirrors(out, Core::SaveFormat::UpgradeMirrors, model);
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
    // What the save mirrors, from its table.
    SetMirrors(state, Core::SaveFormat::GameDataMirrors, data);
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
