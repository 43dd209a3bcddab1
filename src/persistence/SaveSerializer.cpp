#include "persistence/SaveSerializer.h"

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Verdalune::Core {

namespace {

using namespace Verdalune::Nrbf;
using Model::ForestResources;
using Model::ForestType;
using Model::GeneratorSaveModel;
using Model::Panels;
using Model::SaveModel;
using Model::UpgradeOffer;
using IntSet = Utils::OrderedSet<int>;

const std::string C(SaveSerializer::CodeLibrary);
const std::string M(SaveSerializer::CoreLibrary);
const std::string S(SaveSerializer::SystemCoreLibrary);

constexpr std::string_view ForestTypeName = "Verdalune.Model.ForestType";
constexpr std::string_view PanelsName = "Verdalune.Model.Panels";
constexpr std::string_view ResourcesName = "Verdalune.Model.ForestResources";
constexpr std::string_view UpgradeTypeName = "Verdalune.Model.UpgradeModel+UpgradeType";
constexpr std::string_view OfferName = "Verdalune.Model.UpgradeOffer";
constexpr std::string_view GeneratorSaveName = "Verdalune.Model.GeneratorSaveModel";
constexpr std::string_view ResourceDictName = "Verdalune.Utils.ResourceDict";

std::string Arg(std::string_view type, const std::string& library) {
    return "[" + std::string(type) + ", " + library + "]";
}
const std::string IntArg = Arg("System.Int32", M);
const std::string HashSetName = "System.Collections.Generic.HashSet`1[" + IntArg + "]";
const std::string IntComparerName = "System.Collections.Generic.GenericEqualityComparer`1[" + IntArg + "]";
std::string ListName(const std::string& arg) {
    return "System.Collections.Generic.List`1[" + arg + "]";
}
std::string DictName(const std::string& k, const std::string& v) {
    return "System.Collections.Generic.Dictionary`2[" + k + "," + v + "]";
}
std::string PairName(const std::string& k, const std::string& v) {
    return "System.Collections.Generic.KeyValuePair`2[" + k + "," + v + "]";
}
// One name per enum type, made once: the comparer is looked up for every collection.
const std::string& EnumComparerName(std::string_view e) {
    static const std::string forest =
        "System.Collections.Generic.EnumEqualityComparer`1[" + Arg(ForestTypeName, C) + "]";
    static const std::string panels =
        "System.Collections.Generic.EnumEqualityComparer`1[" + Arg(PanelsName, C) + "]";
    static const std::string resources =
        "System.Collections.Generic.EnumEqualityComparer`1[" + Arg(ResourcesName, C) + "]";
    return e == ForestTypeName ? forest : e == PanelsName ? panels : resources;
}

// Backing-array length of a list filled by appending n elements.
std::size_t ListCapacity(std::size_t n) {
    if (n == 0) return 0;
    std::size_t c = 4;
    while (c < n)
        c *= 2;
    return c;
}

bool IsPrime(std::size_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (std::size_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}
std::size_t GetPrime(std::size_t min) {
    static constexpr std::size_t primes[] = {
        3,     7,     11,    17,    23,    29,    37,    47,    59,    71,    89,    107,
        131,   163,   197,   239,   293,   353,   431,   521,   631,   761,   919,   1103,
        1327,  1597,  1931,  2333,  2801,  3371,  4049,  4861,  5839,  7013,  8419,  10103,
        12143, 14591, 17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523};
    for (std::size_t p : primes)
        if (p >= min) return p;
    for (std::size_t i = min | 1;; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
}
// Bucket count of a hashed collection filled by adding n distinct elements.
std::int32_t HashSize(std::size_t n) {
    if (n == 0) return 0;
    std::size_t size = GetPrime(0);
    while (n > size)
        size = GetPrime(2 * size);
    return static_cast<std::int32_t>(size);
}

// ---------------------------------------------------------------- writing

class Builder {
public:
    Document Build(const SaveModel& r) {
        d_.objects.reserve(384);
        d_.classes.reserve(64);
        const std::string forestArg = Arg(ForestTypeName, C), panelsArg = Arg(PanelsName, C),
                          resourcesArg = Arg(ResourcesName, C);
        const std::string setArg = Arg(HashSetName, S);
        const Index info = Info(std::string(SaveModel::TypeName), [&] {
            ClassInfo ci{std::string(SaveModel::TypeName), C, {}, {}, true};
            auto add = [&](const char* n, TypeInfo t) {
                ci.memberNames.emplace_back(n);
                ci.memberTypes.push_back(std::move(t));
            };
            const TypeInfo boolean = TypeInfo::Primitive(PrimitiveType::Boolean),
                           int32 = TypeInfo::Primitive(PrimitiveType::Int32);
            const TypeInfo date = TypeInfo::Primitive(PrimitiveType::DateTime),
                           offer = TypeInfo::Class(std::string(OfferName), C);
            add("resources", TypeInfo::Class(std::string(ResourceDictName), C));
            add("storyProgress", TypeInfo::SystemClass(DictName(forestArg, setArg)));
            add("currentStory", TypeInfo::Class(HashSetName, S));
            add("timeStamp", date);
            add("currentForestBeginDate", date);
            add("unlockedKnowledge", TypeInfo::SystemClass(ListName(IntArg)));
            add("seenKnowledge", TypeInfo::Class(HashSetName, S));
            add("resetInProgress", boolean);
            add("forestHealthProgressed", boolean);
            add("resetPoints", int32);
            add("restetsCount", int32);
            add("upgradedDetailLevel", int32);
            add("taskId", int32);
            add("taskInitialValue", TypeInfo::Primitive(PrimitiveType::Double));
            add("CurrentForest", TypeInfo::Class(std::string(ForestTypeName), C));
            add("ResetForest", TypeInfo::SystemClass(ListName(forestArg)));
            add("SavedGeneratorOffer", offer);
            add("SavedBoostOffer", offer);
            add("SavedDetailOffer", offer);
            add("SavedStoryQueue", TypeInfo::SystemClass(ListName(IntArg)));
            add("SavedTravelReq", TypeInfo::SystemClass(ListName(Arg("System.Boolean", M))));
            add("seenForests", TypeInfo::SystemClass(DictName(forestArg, Arg("System.Boolean", M))));
            add("seenPanels", TypeInfo::SystemClass(DictName(panelsArg, Arg("System.Boolean", M))));
            add("upgradedProduction", TypeInfo::SystemClass(DictName(resourcesArg, Arg("System.Single", M))));
            add("permamentGenerators", TypeInfo::SystemClass(DictName(resourcesArg, Arg("System.Int32", M))));
            add("savedGeneratorsState",
                TypeInfo::SystemClass(DictName(resourcesArg, Arg(GeneratorSaveName, C))));
            return ci;
        });
        const Index root = d_.AddClass(info, {});
        std::vector<Value> v;
        v.reserve(26);
        v.push_back(Resources(r.resources));
        v.push_back(Dict(r.storyProgress, ForestTypeName, setArg, TypeInfo::Class(HashSetName, S),
                         [&](const IntSet& s) { return Set(std::optional<IntSet>(s)); }));
        v.push_back(Set(r.currentStory));
        v.push_back(Date(r.timeStamp));
        v.push_back(Date(r.currentForestBeginDate));
        v.push_back(IntList(r.unlockedKnowledge));
        v.push_back(Set(r.seenKnowledge));
        v.push_back(Value::Bool(r.resetInProgress));
        v.push_back(Value::Bool(r.forestHealthProgressed));
        v.push_back(Value::Int32(r.resetPoints));
        v.push_back(Value::Int32(r.restetsCount));
        v.push_back(Value::Int32(r.upgradedDetailLevel));
        v.push_back(Value::Int32(r.taskId));
        v.push_back(Value::Double(r.taskInitialValue));
        v.push_back(Enum(ForestTypeName, static_cast<int>(r.CurrentForest)));
        v.push_back(ForestList(r.ResetForest));
        v.push_back(Offer(r.SavedGeneratorOffer));
        v.push_back(Offer(r.SavedBoostOffer));
        v.push_back(Offer(r.SavedDetailOffer));
        v.push_back(IntList(r.SavedStoryQueue));
        v.push_back(BoolList(r.SavedTravelReq));
        const std::string boolArg = Arg("System.Boolean", M);
        v.push_back(Dict(r.seenForests, ForestTypeName, boolArg, TypeInfo::Primitive(PrimitiveType::Boolean),
                         Value::Bool));
        v.push_back(Dict(r.seenPanels, PanelsName, boolArg, TypeInfo::Primitive(PrimitiveType::Boolean),
                         Value::Bool));
        v.push_back(Dict(r.upgradedProduction, ResourcesName, Arg("System.Single", M),
                         TypeInfo::Primitive(PrimitiveType::Single), Value::Single));
        v.push_back(Dict(r.permamentGenerators, ResourcesName, Arg("System.Int32", M),
                         TypeInfo::Primitive(PrimitiveType::Int32), Value::Int32));
        v.push_back(Dict(r.savedGeneratorsState, ResourcesName, Arg(GeneratorSaveName, C),
                         TypeInfo::Class(std::string(GeneratorSaveName), C),
                         [&](const GeneratorSaveModel& g) { return GeneratorState(g); }));
        d_.objects[root].values.assign(v.begin(), v.end());
        d_.root = root;
        return std::move(d_);
    }

private:
    // The game's class shapes never change: each is made once per process and
    // shared by every document built after.
    template <class F> Index Info(const std::string& key, F make) {
        auto it = infos_.find(key);
        if (it != infos_.end()) return it->second;
        std::shared_ptr<ClassInfo> shared;
        {
            static std::mutex lock;
            static std::unordered_map<std::string, std::shared_ptr<ClassInfo>> schema;
            std::lock_guard<std::mutex> guard(lock);
            std::shared_ptr<ClassInfo>& slot = schema[key];
            if (!slot) slot = std::make_shared<ClassInfo>(make());
            shared = slot;
        }
        const Index i = d_.AddClassInfo(std::move(shared));
        infos_.emplace(key, i);
        return i;
    }

    static Value Date(const Engine::DateTime& t) {
        return Value::DateTime(static_cast<std::uint64_t>(t.Ticks()) |
                               (static_cast<std::uint64_t>(t.Kind()) << 62));
    }

    // Enum type names are the constants above: known by their address.
    Value Enum(std::string_view type, int value) {
        Index info = 0;
        bool found = false;
        for (const auto& [data, i] : enumInfos_)
            if (data == type.data()) {
                info = i;
                found = true;
            }
        if (!found) {
            const std::string name(type);
            info = Info(name, [&] {
                return ClassInfo{name, C, {"value__"}, {TypeInfo::Primitive(PrimitiveType::Int32)}, true};
            });
            enumInfos_.emplace_back(type.data(), info);
        }
        return Value::Ref(d_.AddClass(info, {Value::Int32(value)}, true));
    }

    // Equal texts share one string object, as interned literals do.
    Value Text(const std::optional<std::string>& text) {
        if (!text) return Value::Null();
        auto it = strings_.find(*text);
        if (it == strings_.end()) it = strings_.emplace(*text, d_.AddString(*text)).first;
        return Value::Ref(it->second);
    }

    // The default comparer: one object per key type, shared by every collection.
    // Names are the long-lived strings above, known by their address.
    Value Comparer(const std::string& name) {
        for (const auto& [n, object] : comparers_)
            if (n == &name) return Value::Ref(object);
        const Index info = Info(name, [&] { return ClassInfo{name, "", {}, {}, true}; });
        const Index object = d_.AddClass(info, {});
        comparers_.emplace_back(&name, object);
        return Value::Ref(object);
    }

    Value Set(const std::optional<IntSet>& set) {
        if (!set) return Value::Null();
        const bool filled = !set->Empty();
        const Index info = Info(filled ? "set4" : "set3", [&] {
            ClassInfo ci{HashSetName, S, {"Version", "Comparer", "Capacity"}, {}, true};
            ci.memberTypes = {TypeInfo::Primitive(PrimitiveType::Int32),
                              TypeInfo::SystemClass(IntComparerName),
                              TypeInfo::Primitive(PrimitiveType::Int32)};
            if (filled) {
                ci.memberNames.emplace_back("Elements");
                ci.memberTypes.push_back(TypeInfo::PrimitiveArray(PrimitiveType::Int32));
            }
            return ci;
        });
        const auto count = static_cast<std::int32_t>(set->Count());
        std::vector<Value> v{Value::Int32(count), Comparer(IntComparerName),
                             Value::Int32(HashSize(set->Count()))};
        if (filled) {
            std::vector<Value> elements;
            elements.reserve(set->Count());
            for (int e : *set)
                elements.push_back(Value::Int32(e));
            v.push_back(
                Value::Ref(d_.AddArray(TypeInfo::Primitive(PrimitiveType::Int32), std::move(elements))));
        }
        return Value::Ref(d_.AddClass(info, std::move(v)));
    }

    // A list as if filled by appending: the backing array has the grown capacity,
    // the unused slots hold the element type's zero, and never-grown lists share
    // their element type's one empty array.
    template <class T, class F>
    Value List(const std::optional<std::vector<T>>& list, const std::string& arg, const TypeInfo& itemsType,
               const TypeInfo& elementType, Value zero, F element) {
        if (!list) return Value::Null();
        const std::string name = ListName(arg);
        const Index info = Info(name, [&] {
            return ClassInfo{name,
                             "",
                             {"_items", "_size", "_version"},
                             {itemsType, TypeInfo::Primitive(PrimitiveType::Int32),
                              TypeInfo::Primitive(PrimitiveType::Int32)},
                             true};
        });
        const std::size_t capacity = ListCapacity(list->size());
        Index items;
        if (capacity == 0) {
            auto it = emptyArrays_.find(name);
            if (it == emptyArrays_.end()) it = emptyArrays_.emplace(name, d_.AddArray(elementType, {})).first;
            items = it->second;
        } else {
            std::vector<Value> slots;
            slots.reserve(capacity);
            for (const T& e : *list)
                slots.push_back(element(e));
            while (slots.size() < capacity)
                slots.push_back(zero.IsObject() ? element(T{}) : zero);
            items = d_.AddArray(elementType, std::move(slots));
        }
        const auto size = static_cast<std::int32_t>(list->size());
        return Value::Ref(d_.AddClass(info, {Value::Ref(items), Value::Int32(size), Value::Int32(size)}));
    }
    Value IntList(const std::optional<std::vector<int>>& list) {
        return List(list, IntArg, TypeInfo::PrimitiveArray(PrimitiveType::Int32),
                    TypeInfo::Primitive(PrimitiveType::Int32), Value::Int32(0), Value::Int32);
    }
    Value BoolList(const std::optional<std::vector<bool>>& list) {
        std::optional<std::vector<char>> flags;
        if (list) flags.emplace(list->begin(), list->end());
        return List(flags, Arg("System.Boolean", M), TypeInfo::PrimitiveArray(PrimitiveType::Boolean),
                    TypeInfo::Primitive(PrimitiveType::Boolean), Value::Bool(false),
                    [](char b) { return Value::Bool(b != 0); });
    }
    Value ForestList(const std::optional<std::vector<ForestType>>& list) {
        return List(list, Arg(ForestTypeName, C), TypeInfo::Class(std::string(ForestTypeName) + "[]", C),
                    TypeInfo::Class(std::string(ForestTypeName), C), Value::Ref(0),
                    [&](ForestType t) { return Enum(ForestTypeName, static_cast<int>(t)); });
    }

    template <class K, class V, class F>
    Value Dict(const std::optional<Utils::OrderedMap<K, V>>& map, std::string_view keyType,
               const std::string& valueArg, const TypeInfo& valueType, F value) {
        if (!map) return Value::Null();
        const std::string keyArg = Arg(keyType, C);
        const std::string name = DictName(keyArg, valueArg), pair = PairName(keyArg, valueArg);
        const bool filled = !map->Empty();
        const Index info = Info(name + (filled ? "4" : "3"), [&] {
            ClassInfo ci{name, "", {"Version", "Comparer", "HashSize"}, {}, true};
            ci.memberTypes = {TypeInfo::Primitive(PrimitiveType::Int32),
                              TypeInfo::SystemClass(EnumComparerName(keyType)),
                              TypeInfo::Primitive(PrimitiveType::Int32)};
            if (filled) {
                ci.memberNames.emplace_back("KeyValuePairs");
                ci.memberTypes.push_back(TypeInfo::SystemClass(pair + "[]"));
            }
            return ci;
        });
        const auto count = static_cast<std::int32_t>(map->Count());
        std::vector<Value> v{Value::Int32(count), Comparer(EnumComparerName(keyType)),
                             Value::Int32(HashSize(map->Count()))};
        if (filled) {
            const Index pairInfo = Info(pair, [&] {
                return ClassInfo{
                    pair, "", {"key", "value"}, {TypeInfo::Class(std::string(keyType), C), valueType}, true};
            });
            std::vector<Value> pairs;
            pairs.reserve(map->Count());
            for (const auto& [k, val] : *map) {
                const Value key = Enum(keyType, static_cast<int>(k));
                pairs.push_back(Value::Ref(d_.AddClass(pairInfo, {key, value(val)}, true)));
            }
            v.push_back(Value::Ref(d_.AddArray(TypeInfo::SystemClass(pair), std::move(pairs))));
        }
        return Value::Ref(d_.AddClass(info, std::move(v)));
    }

    Value Resources(const std::optional<Utils::OrderedMap<ForestResources, double>>& balances) {
        if (!balances) return Value::Null();
        const std::string name(ResourceDictName);
        const std::string dict = DictName(Arg(ResourcesName, C), Arg("System.Double", M));
        const Index info = Info(name, [&] {
            return ClassInfo{name, C, {"resourcesDictionary"}, {TypeInfo::SystemClass(dict)}, true};
        });
        const Value inner = Dict(balances, ResourcesName, Arg("System.Double", M),
                                 TypeInfo::Primitive(PrimitiveType::Double), Value::Double);
        return Value::Ref(d_.AddClass(info, {inner}));
    }

    Value Offer(const UpgradeOffer& o) {
        const std::string name(OfferName);
        const Index info = Info(name, [&] {
            return ClassInfo{name,
                             C,
                             {"Resource", "Type", "Count", "Price", "CustomGraphicName"},
                             {TypeInfo::Class(std::string(ResourcesName), C),
                              TypeInfo::Class(std::string(UpgradeTypeName), C),
                              TypeInfo::Primitive(PrimitiveType::Single),
                              TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::String()},
                             true};
        });
        std::vector<Value> v{Enum(ResourcesName, static_cast<int>(o.Resource)),
                             Enum(UpgradeTypeName, static_cast<int>(o.Type)), Value::Single(o.Count),
                             Value::Int32(o.Price), Text(o.CustomGraphicName)};
        return Value::Ref(d_.AddClass(info, std::move(v), true));
    }

    Value GeneratorState(const GeneratorSaveModel& g) {
        if (generatorInfo_ == NoInfo) generatorInfo_ = GeneratorInfo();
        return Value::Ref(d_.AddClass(
            generatorInfo_, {Value::Bool(g.unlocked), Value::Int32(g.state), Value::Single(g.timerCurrent)}));
    }
    Index GeneratorInfo() {
        const std::string name(GeneratorSaveName);
        return Info(name, [&] {
            return ClassInfo{name,
                             C,
                             {"unlocked", "state", "timerCurrent"},
                             {TypeInfo::Primitive(PrimitiveType::Boolean),
                              TypeInfo::Primitive(PrimitiveType::Int32),
                              TypeInfo::Primitive(PrimitiveType::Single)},
                             true};
        });
    }

    static constexpr Index NoInfo = ~Index{0};
    Document d_;
    std::unordered_map<std::string, Index> infos_, emptyArrays_, strings_;
    std::vector<std::pair<const std::string*, Index>> comparers_;
    Index generatorInfo_ = NoInfo;
    std::vector<std::pair<const char*, Index>> enumInfos_;
};

// ---------------------------------------------------------------- reading

struct Bad {
    std::string what;
};

class Decoder {
public:
    explicit Decoder(const Document& d) : d_(d) {}

    SaveModel Root() {
        const Object& root = d_.objects[d_.root];
        if (root.kind != Object::Kind::Class) Fail("the root is not a class instance");
        const ClassInfo& ci = *d_.classes[root.classInfo];
        if (ci.name != SaveModel::TypeName) Fail("the root is a " + ci.name + ", not a save record");
        if (ci.library.substr(0, ci.library.find(',')) != "Code")
            Fail("the save record comes from library \"" + ci.library + "\"");

        SaveModel r;
        path_ = "resources";
        if (auto v = Member(root, "resources")) {
            r.resources.reset();
            if (const Object* dict = ClassOrNull(*v))
                if (auto inner = Member(*dict, "resourcesDictionary"))
                    r.resources = Dict<ForestResources, double>(*inner, Model::ForestResourcesCount,
                                                                [&](const Value& x) { return Double(x); });
        }
        path_ = "storyProgress";
        if (auto v = Member(root, "storyProgress"))
            r.storyProgress = Dict<ForestType, IntSet>(
                *v, Model::ForestTypeCount, [&](const Value& x) { return Set(x).value_or(IntSet{}); });
        path_ = "currentStory";
        if (auto v = Member(root, "currentStory")) r.currentStory = Set(*v);
        path_ = "timeStamp";
        r.timeStamp = Date(root, "timeStamp");
        path_ = "currentForestBeginDate";
        r.currentForestBeginDate = Date(root, "currentForestBeginDate");
        path_ = "unlockedKnowledge";
        if (auto v = Member(root, "unlockedKnowledge"))
            r.unlockedKnowledge = List<int>(*v, [&](const Value& x) { return Int(x); });
        path_ = "seenKnowledge";
        if (auto v = Member(root, "seenKnowledge")) r.seenKnowledge = Set(*v);
        r.resetInProgress = BoolMember(root, "resetInProgress");
        r.forestHealthProgressed = BoolMember(root, "forestHealthProgressed");
        r.resetPoints = IntMember(root, "resetPoints");
        r.restetsCount = IntMember(root, "restetsCount");
        r.upgradedDetailLevel = IntMember(root, "upgradedDetailLevel");
        r.taskId = IntMember(root, "taskId");
        path_ = "taskInitialValue";
        if (auto v = Member(root, "taskInitialValue")) r.taskInitialValue = Double(*v);
        path_ = "CurrentForest";
        if (auto v = Member(root, "CurrentForest"))
            r.CurrentForest = static_cast<ForestType>(Enum(*v, Model::ForestTypeCount));
        path_ = "ResetForest";
        if (auto v = Member(root, "ResetForest"))
            r.ResetForest = List<ForestType>(
                *v, [&](const Value& x) { return static_cast<ForestType>(Enum(x, Model::ForestTypeCount)); });
        path_ = "SavedGeneratorOffer";
        if (auto v = Member(root, "SavedGeneratorOffer")) r.SavedGeneratorOffer = Offer(*v);
        path_ = "SavedBoostOffer";
        if (auto v = Member(root, "SavedBoostOffer")) r.SavedBoostOffer = Offer(*v);
        path_ = "SavedDetailOffer";
        if (auto v = Member(root, "SavedDetailOffer")) r.SavedDetailOffer = Offer(*v);
        path_ = "SavedStoryQueue";
        if (auto v = Member(root, "SavedStoryQueue"))
            r.SavedStoryQueue = List<int>(*v, [&](const Value& x) { return Int(x); });
        path_ = "SavedTravelReq";
        if (auto v = Member(root, "SavedTravelReq"))
            r.SavedTravelReq = List<bool>(*v, [&](const Value& x) { return Bool(x); });
        path_ = "seenForests";
        if (auto v = Member(root, "seenForests"))
            r.seenForests =
                Dict<ForestType, bool>(*v, Model::ForestTypeCount, [&](const Value& x) { return Bool(x); });
        path_ = "seenPanels";
        if (auto v = Member(root, "seenPanels"))
            r.seenPanels =
                Dict<Panels, bool>(*v, Model::PanelsCount, [&](const Value& x) { return Bool(x); });
        path_ = "upgradedProduction";
        if (auto v = Member(root, "upgradedProduction"))
            r.upgradedProduction = Dict<ForestResources, float>(*v, Model::ForestResourcesCount,
                                                                [&](const Value& x) { return Single(x); });
        path_ = "permamentGenerators";
        if (auto v = Member(root, "permamentGenerators"))
            r.permamentGenerators = Dict<ForestResources, int>(*v, Model::ForestResourcesCount,
                                                               [&](const Value& x) { return Int(x); });
        path_ = "savedGeneratorsState";
        if (auto v = Member(root, "savedGeneratorsState"))
            r.savedGeneratorsState = Dict<ForestResources, GeneratorSaveModel>(
                *v, Model::ForestResourcesCount, [&](const Value& x) { return GeneratorState(x); });
        return r;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw Bad{path_.empty() ? what : path_ + ": " + what};
    }

    std::optional<Value> Member(const Object& o, std::string_view name) const {
        const ClassInfo& ci = *d_.classes[o.classInfo];
        const int i = ci.Find(name);
        if (i < 0) return std::nullopt;
        return o.values[static_cast<std::size_t>(i)];
    }

    const Object* ObjectOrNull(const Value& v, Object::Kind kind, const char* what) const {
        if (v.IsNull()) return nullptr;
        if (!v.IsObject() || d_.objects[v.object].kind != kind) Fail(std::string("expected ") + what);
        return &d_.objects[v.object];
    }
    const Object* ClassOrNull(const Value& v) const {
        return ObjectOrNull(v, Object::Kind::Class, "a class instance");
    }
    const Object& ClassOf(const Value& v) const {
        const Object* o = ClassOrNull(v);
        if (!o) Fail("unexpected null");
        return *o;
    }

    Value Primitive(const Value& v, PrimitiveType t, const char* what) const {
        if (!v.Is(t)) Fail(std::string("expected ") + what);
        return v;
    }
    bool Bool(const Value& v) const { return Primitive(v, PrimitiveType::Boolean, "a Boolean").AsBool(); }
    int Int(const Value& v) const { return Primitive(v, PrimitiveType::Int32, "an Int32").AsInt32(); }
    float Single(const Value& v) const { return Primitive(v, PrimitiveType::Single, "a Single").AsSingle(); }
    double Double(const Value& v) const { return Primitive(v, PrimitiveType::Double, "a Double").AsDouble(); }

    bool BoolMember(const Object& o, const char* name) {
        path_ = name;
        auto v = Member(o, name);
        return v ? Bool(*v) : false;
    }
    int IntMember(const Object& o, const char* name) {
        path_ = name;
        auto v = Member(o, name);
        return v ? Int(*v) : 0;
    }

    // An enum value: an inline record with value__, or a boxed Int32.
    int Enum(const Value& v, int count) const {
        int value;
        if (v.Is(PrimitiveType::Int32)) {
            value = v.AsInt32();
        } else {
            const Object& o = ClassOf(v);
            auto inner = Member(o, "value__");
            if (!inner) Fail("expected an enumeration value");
            value = Int(*inner);
        }
        if (value < 0 || value >= count) Fail("enumeration value " + std::to_string(value) + " out of range");
        return value;
    }

    static Engine::DateTime FromRaw(std::uint64_t raw) {
        const auto ticks = static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFULL);
        const auto kind = static_cast<int>(raw >> 62);
        // Kind 3 is the runtime's local time in an ambiguous daylight-saving hour.
        return Engine::DateTime(ticks, kind == 1   ? Engine::DateTimeKind::Utc
                                       : kind == 0 ? Engine::DateTimeKind::Unspecified
                                                   : Engine::DateTimeKind::Local);
    }
    Engine::DateTime Date(const Object& o, const char* name) const {
        auto v = Member(o, name);
        if (!v) return Engine::DateTime();
        if (v->Is(PrimitiveType::DateTime)) return FromRaw(v->bits);
        const Object& c = ClassOf(*v);
        if (auto data = Member(c, "dateData")) {
            if (!data->Is(PrimitiveType::UInt64) && !data->Is(PrimitiveType::Int64)) Fail("expected a date");
            return FromRaw(data->bits);
        }
        if (auto ticks = Member(c, "ticks")) {
            if (!ticks->Is(PrimitiveType::Int64)) Fail("expected a date");
            return Engine::DateTime(ticks->AsInt64(), Engine::DateTimeKind::Unspecified);
        }
        Fail("expected a date");
    }

    std::optional<IntSet> Set(const Value& v) const {
        const Object* o = ClassOrNull(v);
        if (!o) return std::nullopt;
        IntSet set;
        auto capacity = Member(*o, "Capacity");
        if (!capacity) Fail("expected a hash set");
        // The runtime drops the elements of a set that claims no capacity.
        if (Int(*capacity) == 0) return set;
        if (auto elements = Member(*o, "Elements"))
            if (const Object* a = ObjectOrNull(*elements, Object::Kind::Array, "an array of elements"))
                for (const Value& e : a->values)
                    set.Add(Int(e));
        return set;
    }

    template <class T, class F> std::optional<std::vector<T>> List(const Value& v, F element) const {
        const Object* o = ClassOrNull(v);
        if (!o) return std::nullopt;
        auto items = Member(*o, "_items");
        auto size = Member(*o, "_size");
        if (!items || !size) Fail("expected a list");
        const int n = Int(*size);
        const Object* a = ObjectOrNull(*items, Object::Kind::Array, "an array of items");
        const std::size_t length = a ? a->values.size() : 0;
        if (n < 0 || static_cast<std::size_t>(n) > length)
            Fail("list size " + std::to_string(n) + " does not fit its items");
        std::vector<T> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            out.push_back(element(a->values[static_cast<std::size_t>(i)]));
        return out;
    }

    template <class K, class V, class F>
    std::optional<Utils::OrderedMap<K, V>> Dict(const Value& v, int keyCount, F value) const {
        const Object* o = ClassOrNull(v);
        if (!o) return std::nullopt;
        auto hashSize = Member(*o, "HashSize");
        if (!hashSize) Fail("expected a dictionary");
        Utils::OrderedMap<K, V> map;
        // The runtime drops the pairs of a dictionary that claims no buckets.
        if (Int(*hashSize) == 0) return map;
        auto pairs = Member(*o, "KeyValuePairs");
        if (!pairs) return map;
        const Object* a = ObjectOrNull(*pairs, Object::Kind::Array, "an array of pairs");
        if (!a) return map;
        for (const Value& p : a->values) {
            const Object& pair = ClassOf(p);
            auto key = Member(pair, "key");
            auto val = Member(pair, "value");
            if (!key || !val) Fail("expected a key and a value");
            const K k = static_cast<K>(Enum(*key, keyCount));
            // The runtime refuses the whole file on a repeated key.
            if (!map.TryAdd(k, value(*val))) Fail("key " + std::to_string(static_cast<int>(k)) + " repeated");
        }
        return map;
    }

    UpgradeOffer Offer(const Value& v) const {
        UpgradeOffer offer;
        const Object& o = ClassOf(v);
        if (auto x = Member(o, "Resource"))
            offer.Resource = static_cast<ForestResources>(Enum(*x, Model::ForestResourcesCount));
        if (auto x = Member(o, "Type"))
            offer.Type = static_cast<Model::UpgradeType>(Enum(*x, Model::UpgradeTypeCount));
        if (auto x = Member(o, "Count")) offer.Count = Single(*x);
        if (auto x = Member(o, "Price")) offer.Price = Int(*x);
        if (auto x = Member(o, "CustomGraphicName"))
            if (const Object* s = ObjectOrNull(*x, Object::Kind::String, "a string"))
                offer.CustomGraphicName = s->text;
        return offer;
    }

    GeneratorSaveModel GeneratorState(const Value& v) const {
        GeneratorSaveModel g;
        const Object* o = ClassOrNull(v);
        if (!o) return g;
        if (auto x = Member(*o, "unlocked")) g.unlocked = Bool(*x);
        if (auto x = Member(*o, "state")) g.state = Int(*x);
        if (auto x = Member(*o, "timerCurrent")) g.timerCurrent = Single(*x);
        return g;
    }

    const Document& d_;
    std::string path_;
};

} // namespace

std::vector<std::uint8_t> SaveSerializer::Serialize(const Model::SaveModel& record) {
    return Write(Builder().Build(record));
}

SaveDecodeResult SaveSerializer::Deserialize(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult result;
    ReadResult read = Read(bytes);
    if (!read) {
        result.error = read.error.ToString();
        return result;
    }
    try {
        result.record = Decoder(*read.document).Root();
    } catch (const Bad& bad) {
        result.error = bad.what;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return result;
}

} // namespace Verdalune::Core
