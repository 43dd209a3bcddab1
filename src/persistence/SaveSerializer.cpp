#include "persistence/SaveSerializer.h"

#include "nrbf/Reader.h"
#include "persistence/SaveWriter.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <string>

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

// Where the runtime puts each member the decoder asks for: tried first, so a
// file of the usual shape costs one name comparison per member.
constexpr std::pair<std::string_view, std::size_t> UsualPositions[] = {{"resources", 0},
                                                                       {"storyProgress", 1},
                                                                       {"currentStory", 2},
                                                                       {"timeStamp", 3},
                                                                       {"currentForestBeginDate", 4},
                                                                       {"unlockedKnowledge", 5},
                                                                       {"seenKnowledge", 6},
                                                                       {"resetInProgress", 7},
                                                                       {"forestHealthProgressed", 8},
                                                                       {"resetPoints", 9},
                                                                       {"restetsCount", 10},
                                                                       {"upgradedDetailLevel", 11},
                                                                       {"taskId", 12},
                                                                       {"taskInitialValue", 13},
                                                                       {"CurrentForest", 14},
                                                                       {"ResetForest", 15},
                                                                       {"SavedGeneratorOffer", 16},
                                                                       {"SavedBoostOffer", 17},
                                                                       {"SavedDetailOffer", 18},
                                                                       {"SavedStoryQueue", 19},
                                                                       {"SavedTravelReq", 20},
                                                                       {"seenForests", 21},
                                                                       {"seenPanels", 22},
                                                                       {"upgradedProduction", 23},
                                                                       {"permamentGenerators", 24},
                                                                       {"savedGeneratorsState", 25},
                                                                       {"resourcesDictionary", 0},
                                                                       {"Version", 0},
                                                                       {"Comparer", 1},
                                                                       {"HashSize", 2},
                                                                       {"KeyValuePairs", 3},
                                                                       {"Capacity", 2},
                                                                       {"Elements", 3},
                                                                       {"_items", 0},
                                                                       {"_size", 1},
                                                                       {"key", 0},
                                                                       {"value", 1},
                                                                       {"value__", 0},
                                                                       {"Resource", 0},
                                                                       {"Type", 1},
                                                                       {"Count", 2},
                                                                       {"Price", 3},
                                                                       {"CustomGraphicName", 4},
                                                                       {"unlocked", 0},
                                                                       {"state", 1},
                                                                       {"timerCurrent", 2},
                                                                       {"ticks", 0},
                                                                       {"dateData", 1}};

constexpr std::size_t MemberNameCount = std::size(UsualPositions);

// A member name the decoder looks for, with its usual position and its number.
struct MemberName {
    consteval MemberName(const char* name)
        : text(name), slot(Slot(text)), hint(UsualPositions[slot].second) {}
    std::string_view text;
    std::size_t slot;
    std::size_t hint;

private:
    static consteval std::size_t Slot(std::string_view name) {
        for (std::size_t i = 0; i < MemberNameCount; ++i)
            if (UsualPositions[i].first == name) return i;
        throw "member name without a usual position"; // not a constant expression: fails the build
    }
};

// Up-front room for a decoded collection; the reader's null runs can make an
// array far longer than its bytes, so more than this grows as it is filled.
constexpr std::size_t MaxReserve = 256;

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
        throw Bad{path_.empty() ? what : std::string(path_) + ": " + what};
    }

    // The member's value in place, or null when the shape has no such member.
    const Value* Member(const Object& o, MemberName name) const {
        int at;
        if (o.classInfo < MaxRememberedShapes) {
            if (positions_.empty())
                positions_.resize(std::min<std::size_t>(d_.classes.size(), MaxRememberedShapes) *
                                  MemberNameCount);
            std::uint8_t& p = positions_[o.classInfo * MemberNameCount + name.slot];
            if (p != Unknown) {
                at = p - Offset;
            } else {
                at = d_.classes[o.classInfo]->Find(name.text, name.hint);
                if (at + Offset <= UINT8_MAX) p = static_cast<std::uint8_t>(at + Offset);
            }
        } else {
            at = d_.classes[o.classInfo]->Find(name.text, name.hint);
        }
        return at < 0 ? nullptr : &o.data[at];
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

    bool BoolMember(const Object& o, MemberName name) {
        path_ = name.text;
        auto v = Member(o, name);
        return v ? Bool(*v) : false;
    }
    int IntMember(const Object& o, MemberName name) {
        path_ = name.text;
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
    Engine::DateTime Date(const Object& o, MemberName name) const {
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
            if (const Object* a = ObjectOrNull(*elements, Object::Kind::Array, "an array of elements")) {
                set.Reserve(std::min<std::size_t>(a->size, MaxReserve));
                for (const Value& e : a->Values())
                    set.Add(Int(e));
            }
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
        const std::size_t length = a ? a->size : 0;
        if (n < 0 || static_cast<std::size_t>(n) > length)
            Fail("list size " + std::to_string(n) + " does not fit its items");
        std::vector<T> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            out.push_back(element(a->data[i]));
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
        map.Reserve(std::min<std::size_t>(a->size, MaxReserve));
        for (const Value& p : a->Values()) {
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
                offer.CustomGraphicName = std::string(s->Text());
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
    std::string_view path_; // the root member being read
    // Objects of one shape are many (pairs, enum values, generator states): the
    // position of a member is looked up once per shape and name, then remembered.
    static constexpr Index MaxRememberedShapes = 256;
    // By shape, then name: the position plus Offset, so that 0 is not looked up
    // yet (or too far to remember) and Offset - 1 is absent.
    static constexpr int Unknown = 0, Offset = 2;
    mutable std::vector<std::uint8_t> positions_;
};

} // namespace

std::vector<std::uint8_t> SaveSerializer::Serialize(const Model::SaveModel& record) {
    return SaveFormat::WriteSave(record);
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
