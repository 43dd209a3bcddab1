#include "persistence/SaveSerializer.h"

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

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

// The game's class shapes, made once per process and shared by every document:
// the long type names are put together here and nowhere else.
namespace Shape {
constexpr std::size_t Root = 0, ResourceDict = 1, Offer = 2, Generator = 3,
                      Set3 = 4, // a set that never held an element: no Elements member
    Set4 = 5, IntList = 6, BoolList = 7, ForestList = 8, IntComparer = 9,
                      Enums = 10, // one per EnumKind
    Comparers = Enums + 4,        // one per key enum: ForestType, Panels, ForestResources
    Dicts = Comparers + 3,        // per DictKind: 3 members, 4 members, the pair
    Count = Dicts + 3 * 7;
} // namespace Shape
enum EnumKind : std::size_t { ForestTypeEnum, PanelsEnum, ResourcesEnum, UpgradeTypeEnum };
enum DictKind : std::size_t {
    BalancesDict,
    StoryDict,
    SeenForestsDict,
    SeenPanelsDict,
    ProductionDict,
    PermanentDict,
    GeneratorsDict
};

// The two libraries a save names, in the order the root's record first needs them.
enum LibraryKind : std::size_t { CodeLib, SystemCoreLib, LibraryCount };

struct Schema {
    std::shared_ptr<const ClassInfo> shapes[Shape::Count];
    EnumKind dictKey[7];
    static constexpr std::string_view libraryName[LibraryCount] = {SaveSerializer::CodeLibrary,
                                                                   SaveSerializer::SystemCoreLibrary};

    // What the writer puts out for each shape, worked out once: its metadata
    // bytes, the libraries it names (in the order the runtime looks them up), and
    // the first shape of the same type name (the runtime shares metadata by name).
    struct Encoded {
        RecordType record;
        std::vector<std::uint8_t> metadata;
        std::vector<LibraryKind> libraries;
        std::size_t group;
    } encoded[Shape::Count];
    std::vector<std::uint8_t> pairsElement[7]; // a pairs array's element type, as written
    std::vector<std::uint8_t> forestElement;   // a List<ForestType>'s backing array's

    // Libraries get ids as the root record first names them: the root's id is 1.
    static std::int32_t LibraryId(LibraryKind k) { return static_cast<std::int32_t>(2 + k); }
    static LibraryKind Library(std::string_view name) {
        for (std::size_t k = 0; k < LibraryCount; ++k)
            if (name == libraryName[k]) return static_cast<LibraryKind>(k);
        throw std::logic_error("save shape names an unknown library " + std::string(name));
    }
    static std::int32_t LibraryIdOf(const std::string& name) { return LibraryId(Library(name)); }
    // An array's element type as its record holds it: the type code, then the details.
    static std::vector<std::uint8_t> ElementBytes(const TypeInfo& type) {
        ByteWriter bytes;
        bytes.U8(static_cast<std::uint8_t>(type.type));
        WriteTypeInfo(bytes, type, LibraryIdOf);
        return bytes.Take();
    }

    Schema() {
        const std::string forestArg = Arg(ForestTypeName, C), panelsArg = Arg(PanelsName, C),
                          resourcesArg = Arg(ResourcesName, C), setArg = Arg(HashSetName, S),
                          boolArg = Arg("System.Boolean", M);
        const TypeInfo boolean = TypeInfo::Primitive(PrimitiveType::Boolean),
                       int32 = TypeInfo::Primitive(PrimitiveType::Int32),
                       single = TypeInfo::Primitive(PrimitiveType::Single);
        auto make = [&](std::size_t at, ClassInfo ci) {
            shapes[at] = std::make_shared<const ClassInfo>(std::move(ci));
        };

        const std::string_view enumNames[4] = {ForestTypeName, PanelsName, ResourcesName, UpgradeTypeName};
        for (std::size_t e = 0; e < 4; ++e)
            make((Shape::Enums + e), ClassInfo{std::string(enumNames[e]), C, {"value__"}, {int32}, true});
        for (std::size_t e = 0; e < 3; ++e)
            make((Shape::Comparers + e),
                 ClassInfo{"System.Collections.Generic.EnumEqualityComparer`1[" + Arg(enumNames[e], C) + "]",
                           "",
                           {},
                           {},
                           true});
        make(Shape::IntComparer, ClassInfo{IntComparerName, "", {}, {}, true});

        const std::string_view dictValue[7] = {
            "System.Double", "", "System.Boolean", "System.Boolean", "System.Single", "System.Int32", ""};
        const EnumKind keys[7] = {ResourcesEnum, ForestTypeEnum, ForestTypeEnum, PanelsEnum,
                                  ResourcesEnum, ResourcesEnum,  ResourcesEnum};
        const TypeInfo valueTypes[7] = {TypeInfo::Primitive(PrimitiveType::Double),
                                        TypeInfo::Class(HashSetName, S),
                                        boolean,
                                        boolean,
                                        single,
                                        int32,
                                        TypeInfo::Class(std::string(GeneratorSaveName), C)};
        std::string dictNames[7];
        for (std::size_t k = 0; k < 7; ++k) {
            dictKey[k] = keys[k];
            const std::string keyArg = Arg(enumNames[keys[k]], C);
            const std::string valueArg = k == StoryDict        ? setArg
                                         : k == GeneratorsDict ? Arg(GeneratorSaveName, C)
                                                               : Arg(dictValue[k], M);
            dictNames[k] = DictName(keyArg, valueArg);
            const std::string pair = PairName(keyArg, valueArg);
            ClassInfo empty{dictNames[k],
                            "",
                            {"Version", "Comparer", "HashSize"},
                            {int32, TypeInfo::SystemClass(shapes[Shape::Comparers + keys[k]]->name), int32},
                            true};
            ClassInfo filled = empty;
            filled.memberNames.emplace_back("KeyValuePairs");
            filled.memberTypes.push_back(TypeInfo::SystemClass(pair + "[]"));
            make((Shape::Dicts + 3 * k), std::move(empty));
            make((Shape::Dicts + 3 * k + 1), std::move(filled));
            make((Shape::Dicts + 3 * k + 2),
                 ClassInfo{pair,
                           "",
                           {"key", "value"},
                           {TypeInfo::Class(std::string(enumNames[keys[k]]), C), valueTypes[k]},
                           true});
            pairsElement[k] = ElementBytes(TypeInfo::SystemClass(pair));
        }

        ClassInfo set{HashSetName,
                      S,
                      {"Version", "Comparer", "Capacity"},
                      {int32, TypeInfo::SystemClass(IntComparerName), int32},
                      true};
        make(Shape::Set3, set);
        set.memberNames.emplace_back("Elements");
        set.memberTypes.push_back(TypeInfo::PrimitiveArray(PrimitiveType::Int32));
        make(Shape::Set4, std::move(set));

        auto list = [&](std::size_t at, const std::string& arg, TypeInfo items) {
            make(at, ClassInfo{ListName(arg),
                               "",
                               {"_items", "_size", "_version"},
                               {std::move(items), int32, int32},
                               true});
        };
        list(Shape::IntList, IntArg, TypeInfo::PrimitiveArray(PrimitiveType::Int32));
        list(Shape::BoolList, boolArg, TypeInfo::PrimitiveArray(PrimitiveType::Boolean));
        list(Shape::ForestList, forestArg, TypeInfo::Class(std::string(ForestTypeName) + "[]", C));
        forestElement = ElementBytes(TypeInfo::Class(std::string(ForestTypeName), C));

        make(Shape::ResourceDict, ClassInfo{std::string(ResourceDictName),
                                            C,
                                            {"resourcesDictionary"},
                                            {TypeInfo::SystemClass(dictNames[BalancesDict])},
                                            true});
        make(Shape::Offer,
             ClassInfo{std::string(OfferName),
                       C,
                       {"Resource", "Type", "Count", "Price", "CustomGraphicName"},
                       {TypeInfo::Class(std::string(ResourcesName), C),
                        TypeInfo::Class(std::string(UpgradeTypeName), C), single, int32, TypeInfo::String()},
                       true});
        make(Shape::Generator, ClassInfo{std::string(GeneratorSaveName),
                                         C,
                                         {"unlocked", "state", "timerCurrent"},
                                         {boolean, int32, single},
                                         true});

        ClassInfo root{std::string(SaveModel::TypeName), C, {}, {}, true};
        auto add = [&](const char* n, TypeInfo t) {
            root.memberNames.emplace_back(n);
            root.memberTypes.push_back(std::move(t));
        };
        const TypeInfo date = TypeInfo::Primitive(PrimitiveType::DateTime),
                       offer = TypeInfo::Class(std::string(OfferName), C);
        auto system = [&](std::size_t at) { return TypeInfo::SystemClass(shapes[at]->name); };
        auto dict = [&](DictKind k) { return TypeInfo::SystemClass(dictNames[k]); };
        add("resources", TypeInfo::Class(std::string(ResourceDictName), C));
        add("storyProgress", dict(StoryDict));
        add("currentStory", TypeInfo::Class(HashSetName, S));
        add("timeStamp", date);
        add("currentForestBeginDate", date);
        add("unlockedKnowledge", system(Shape::IntList));
        add("seenKnowledge", TypeInfo::Class(HashSetName, S));
        add("resetInProgress", boolean);
        add("forestHealthProgressed", boolean);
        add("resetPoints", int32);
        add("restetsCount", int32);
        add("upgradedDetailLevel", int32);
        add("taskId", int32);
        add("taskInitialValue", TypeInfo::Primitive(PrimitiveType::Double));
        add("CurrentForest", TypeInfo::Class(std::string(ForestTypeName), C));
        add("ResetForest", system(Shape::ForestList));
        add("SavedGeneratorOffer", offer);
        add("SavedBoostOffer", offer);
        add("SavedDetailOffer", offer);
        add("SavedStoryQueue", system(Shape::IntList));
        add("SavedTravelReq", system(Shape::BoolList));
        add("seenForests", dict(SeenForestsDict));
        add("seenPanels", dict(SeenPanelsDict));
        add("upgradedProduction", dict(ProductionDict));
        add("permamentGenerators", dict(PermanentDict));
        add("savedGeneratorsState", dict(GeneratorsDict));
        make(Shape::Root, std::move(root));

        for (std::size_t at = 0; at < Shape::Count; ++at) {
            const ClassInfo& ci = *shapes[at];
            Encoded& e = encoded[at];
            e.record = MetadataRecord(ci);
            if (!ci.library.empty()) e.libraries.push_back(Library(ci.library));
            for (const TypeInfo& t : ci.memberTypes)
                if (t.type == BinaryType::Class) e.libraries.push_back(Library(t.library));
            ByteWriter bytes;
            WriteMetadata(bytes, ci, LibraryIdOf);
            e.metadata = bytes.Take();
            e.group = at;
            for (std::size_t before = 0; before < at; ++before)
                if (shapes[before]->name == ci.name) {
                    // Same name, other members: the runtime writes such a shape in full every time.
                    if (encoded[before].metadata == e.metadata) throw std::logic_error("save shape repeated");
                    e.group = encoded[before].group;
                    break;
                }
        }
    }
};

const Schema& TheSchema() {
    static const Schema schema;
    return schema;
}

// Writes a save record straight to bytes, laid out exactly as the format's
// generic writer lays out the graph the runtime would hold for it (tests check
// that reading and re-writing our bytes gives them back unchanged): the root,
// then referenced objects in first-reference order, value objects inline.
class SaveWriter {
public:
    std::vector<std::uint8_t> Write(const SaveModel& r) {
        out_.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        out_.I32(numbering_.Fresh()); // the root's: 1
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        Root(r);
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Pending p = queue_[i]; // the queue grows as we go
            WritePending(p);
        }
        out_.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return out_.Take();
    }

private:
    // Objects referenced before they are written, in the order they will be.
    enum class Kind : std::uint8_t {
        ResourceDict,
        Dict,
        Pairs,
        Set,
        SetElements,
        List,
        ListItems,
        EmptyItems,
        Comparer,
        Generator
    };
    struct Pending {
        Kind kind;
        std::size_t sub; // DictKind, list shape or comparer slot
        std::int32_t id;
        const void* what;
    };

    // Objects a save may share are named by a number for the numbering's
    // look-ups; everything else is referenced once.
    static constexpr std::uint32_t ComparerToken = 0, EmptyToken = 4, TextToken = 7;

    void Reference(std::int32_t id) {
        out_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        out_.I32(id);
    }
    void Null() { out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    void Refer(Kind kind, std::size_t sub, const void* what) {
        const std::int32_t id = numbering_.Fresh();
        queue_.push_back({kind, sub, id, what});
        Reference(id);
    }
    template <class T> void ReferOrNull(const std::optional<T>& v, Kind kind, std::size_t sub = 0) {
        if (v)
            Refer(kind, sub, &*v);
        else
            Null();
    }

    void Library(LibraryKind k) {
        if (libraryWritten_[k]) return;
        libraryWritten_[k] = true;
        const std::int32_t id = numbering_.Fresh(); // the runtime looks up a fresh name object here
        if (id != Schema::LibraryId(k)) throw WriteError("library written out of order");
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        out_.I32(id);
        out_.Str(schema_.libraryName[k]);
    }

    // A class record's head: its metadata in full the first time its type name is
    // written, a reference to that record after.
    void Head(std::size_t shape, std::int32_t id) {
        const Schema::Encoded& e = schema_.encoded[shape];
        First& first = first_[e.group];
        if (first.id != 0 && first.shape == shape) {
            out_.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            out_.I32(id);
            out_.I32(first.id);
            return;
        }
        for (LibraryKind k : e.libraries)
            Library(k);
        out_.U8(static_cast<std::uint8_t>(e.record));
        out_.I32(id);
        out_.Put(e.metadata.data(), e.metadata.size());
        if (first.id == 0) first = {shape, id};
    }
    std::int32_t InlineId() { return numbering_.Inline(); }

    void Date(const Engine::DateTime& t) {
        out_.Fixed<8>(static_cast<std::uint64_t>(t.Ticks()) | (static_cast<std::uint64_t>(t.Kind()) << 62));
    }
    void Bool(bool b) { out_.U8(b ? 1 : 0); }
    void Single(float f) { out_.Fixed<4>(std::bit_cast<std::uint32_t>(f)); }
    void Double(double d) { out_.Fixed<8>(std::bit_cast<std::uint64_t>(d)); }
    void Enum(EnumKind kind, int value) {
        Head(Shape::Enums + kind, InlineId());
        out_.I32(value);
    }

    // Equal texts are one string object, as interned literals are.
    void Text(const std::optional<std::string>& text) {
        if (!text) return Null();
        std::size_t i = 0;
        while (i < texts_.size() && *texts_[i].text != *text)
            ++i;
        if (i == texts_.size()) texts_.push_back({&*text, 0});
        bool isNew;
        const std::int32_t id = numbering_.Lookup(TextToken + static_cast<std::uint32_t>(i), texts_[i].id, isNew);
        if (!isNew) return Reference(id);
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        out_.I32(id);
        out_.Str(*text);
    }

    // The default comparer: one object per key type, shared by every collection.
    void Comparer(std::size_t slot) { // 0: Int32, then the key enums
        bool isNew;
        const std::int32_t id = numbering_.Lookup(ComparerToken + static_cast<std::uint32_t>(slot), comparerIds_[slot], isNew);
        if (isNew) queue_.push_back({Kind::Comparer, slot, id, nullptr});
        Reference(id);
    }

    void Offer(const UpgradeOffer& o) {
        Head(Shape::Offer, InlineId());
        Enum(ResourcesEnum, static_cast<int>(o.Resource));
        Enum(UpgradeTypeEnum, static_cast<int>(o.Type));
        Single(o.Count);
        out_.I32(o.Price);
        Text(o.CustomGraphicName);
    }

    void Root(const SaveModel& r) {
        Head(Shape::Root, 1);
        ReferOrNull(r.resources, Kind::ResourceDict);
        ReferOrNull(r.storyProgress, Kind::Dict, StoryDict);
        ReferOrNull(r.currentStory, Kind::Set);
        Date(r.timeStamp);
        Date(r.currentForestBeginDate);
        ReferOrNull(r.unlockedKnowledge, Kind::List, Shape::IntList);
        ReferOrNull(r.seenKnowledge, Kind::Set);
        Bool(r.resetInProgress);
        Bool(r.forestHealthProgressed);
        out_.I32(r.resetPoints);
        out_.I32(r.restetsCount);
        out_.I32(r.upgradedDetailLevel);
        out_.I32(r.taskId);
        Double(r.taskInitialValue);
        Enum(ForestTypeEnum, static_cast<int>(r.CurrentForest));
        ReferOrNull(r.ResetForest, Kind::List, Shape::ForestList);
        Offer(r.SavedGeneratorOffer);
        Offer(r.SavedBoostOffer);
        Offer(r.SavedDetailOffer);
        ReferOrNull(r.SavedStoryQueue, Kind::List, Shape::IntList);
        ReferOrNull(r.SavedTravelReq, Kind::List, Shape::BoolList);
        ReferOrNull(r.seenForests, Kind::Dict, SeenForestsDict);
        ReferOrNull(r.seenPanels, Kind::Dict, SeenPanelsDict);
        ReferOrNull(r.upgradedProduction, Kind::Dict, ProductionDict);
        ReferOrNull(r.permamentGenerators, Kind::Dict, PermanentDict);
        ReferOrNull(r.savedGeneratorsState, Kind::Dict, GeneratorsDict);
    }

    // Calls f with the map a pending dictionary or pairs array stands for.
    template <class F> static void WithMap(std::size_t kind, const void* what, F f) {
        switch (kind) {
        case BalancesDict:
            return f(*static_cast<const Utils::OrderedMap<ForestResources, double>*>(what));
        case StoryDict:
            return f(*static_cast<const Utils::OrderedMap<ForestType, IntSet>*>(what));
        case SeenForestsDict:
            return f(*static_cast<const Utils::OrderedMap<ForestType, bool>*>(what));
        case SeenPanelsDict:
            return f(*static_cast<const Utils::OrderedMap<Panels, bool>*>(what));
        case ProductionDict:
            return f(*static_cast<const Utils::OrderedMap<ForestResources, float>*>(what));
        case PermanentDict:
            return f(*static_cast<const Utils::OrderedMap<ForestResources, int>*>(what));
        default:
            return f(*static_cast<const Utils::OrderedMap<ForestResources, GeneratorSaveModel>*>(what));
        }
    }

    void PairValue(double v) { Double(v); }
    void PairValue(float v) { Single(v); }
    void PairValue(int v) { out_.I32(v); }
    void PairValue(bool v) { Bool(v); }
    void PairValue(const IntSet& v) { Refer(Kind::Set, 0, &v); }
    void PairValue(const GeneratorSaveModel& v) { Refer(Kind::Generator, 0, &v); }

    template <class K, class V> void Dict(std::size_t kind, const Utils::OrderedMap<K, V>& map, std::int32_t id) {
        const bool filled = !map.Empty();
        Head(Shape::Dicts + 3 * kind + (filled ? 1 : 0), id);
        out_.I32(static_cast<std::int32_t>(map.Count())); // the version: one change per pair added
        Comparer(1 + schema_.dictKey[kind]);
        out_.I32(HashSize(map.Count()));
        if (filled) Refer(Kind::Pairs, kind, &map);
    }
    template <class K, class V> void Pairs(std::size_t kind, const Utils::OrderedMap<K, V>& map, std::int32_t id) {
        ArrayHead(id, map.Count(), schema_.pairsElement[kind]);
        const EnumKind key = schema_.dictKey[kind];
        for (const auto& [k, v] : map) {
            Head(Shape::Dicts + 3 * kind + 2, InlineId());
            Enum(key, static_cast<int>(k));
            PairValue(v);
        }
    }
    // A single-dimension array of a named element type.
    void ArrayHead(std::int32_t id, std::size_t length, const std::vector<std::uint8_t>& element) {
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
        out_.I32(id);
        out_.U8(0); // single
        out_.I32(1);
        out_.I32(static_cast<std::int32_t>(length));
        out_.Put(element.data(), element.size());
    }
    void PrimitiveArrayHead(std::int32_t id, std::size_t length, PrimitiveType type) {
        out_.U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
        out_.I32(id);
        out_.I32(static_cast<std::int32_t>(length));
        out_.U8(static_cast<std::uint8_t>(type));
    }

    void Set(const IntSet& set, std::int32_t id) {
        const bool filled = !set.Empty();
        Head(filled ? Shape::Set4 : Shape::Set3, id);
        out_.I32(static_cast<std::int32_t>(set.Count()));
        Comparer(0);
        out_.I32(HashSize(set.Count()));
        if (filled) Refer(Kind::SetElements, 0, &set);
    }
    void SetElements(const IntSet& set, std::int32_t id) {
        PrimitiveArrayHead(id, set.Count(), PrimitiveType::Int32);
        for (int e : set)
            out_.I32(e);
    }

    // A list as if filled by appending: the backing array has the grown capacity,
    // the unused slots hold the element type's zero, and never-grown lists share
    // their element type's one empty array.
    static std::size_t ListSize(std::size_t shape, const void* what) {
        switch (shape) {
        case Shape::IntList:
            return static_cast<const std::vector<int>*>(what)->size();
        case Shape::BoolList:
            return static_cast<const std::vector<bool>*>(what)->size();
        default:
            return static_cast<const std::vector<ForestType>*>(what)->size();
        }
    }
    void List(std::size_t shape, const void* what, std::int32_t id) {
        Head(shape, id);
        const std::size_t size = ListSize(shape, what);
        if (ListCapacity(size) == 0) {
            const std::size_t slot = shape - Shape::IntList;
            bool isNew;
            const std::int32_t items =
                numbering_.Lookup(EmptyToken + static_cast<std::uint32_t>(slot), emptyIds_[slot], isNew);
            if (isNew) queue_.push_back({Kind::EmptyItems, shape, items, nullptr});
            Reference(items);
        } else {
            Refer(Kind::ListItems, shape, what);
        }
        out_.I32(static_cast<std::int32_t>(size));
        out_.I32(static_cast<std::int32_t>(size)); // the version: one change per element added
    }
    void ListItems(std::size_t shape, const void* what, std::int32_t id) {
        const std::size_t size = what ? ListSize(shape, what) : 0, capacity = ListCapacity(size);
        switch (shape) {
        case Shape::IntList: {
            PrimitiveArrayHead(id, capacity, PrimitiveType::Int32);
            if (what)
                for (int e : *static_cast<const std::vector<int>*>(what))
                    out_.I32(e);
            for (std::size_t i = size; i < capacity; ++i)
                out_.I32(0);
            break;
        }
        case Shape::BoolList: {
            PrimitiveArrayHead(id, capacity, PrimitiveType::Boolean);
            if (what)
                for (bool e : *static_cast<const std::vector<bool>*>(what))
                    Bool(e);
            for (std::size_t i = size; i < capacity; ++i)
                Bool(false);
            break;
        }
        default: {
            Library(CodeLib); // the element type names it
            ArrayHead(id, capacity, schema_.forestElement);
            if (what)
                for (ForestType e : *static_cast<const std::vector<ForestType>*>(what))
                    Enum(ForestTypeEnum, static_cast<int>(e));
            for (std::size_t i = size; i < capacity; ++i)
                Enum(ForestTypeEnum, 0);
            break;
        }
        }
    }

    void WritePending(const Pending& p) {
        switch (p.kind) {
        case Kind::ResourceDict: {
            Head(Shape::ResourceDict, p.id);
            Refer(Kind::Dict, BalancesDict, p.what);
            break;
        }
        case Kind::Dict:
            WithMap(p.sub, p.what, [&](const auto& map) { Dict(p.sub, map, p.id); });
            break;
        case Kind::Pairs:
            WithMap(p.sub, p.what, [&](const auto& map) { Pairs(p.sub, map, p.id); });
            break;
        case Kind::Set:
            Set(*static_cast<const IntSet*>(p.what), p.id);
            break;
        case Kind::SetElements:
            SetElements(*static_cast<const IntSet*>(p.what), p.id);
            break;
        case Kind::List:
            List(p.sub, p.what, p.id);
            break;
        case Kind::ListItems:
        case Kind::EmptyItems:
            ListItems(p.sub, p.what, p.id);
            break;
        case Kind::Comparer:
            Head(p.sub == 0 ? Shape::IntComparer : Shape::Comparers + p.sub - 1, p.id);
            break;
        case Kind::Generator: {
            const auto& g = *static_cast<const GeneratorSaveModel*>(p.what);
            Head(Shape::Generator, p.id);
            Bool(g.unlocked);
            out_.I32(g.state);
            Single(g.timerCurrent);
            break;
        }
        }
    }

    const Schema& schema_ = TheSchema();
    ByteWriter out_{32768};
    ObjectNumbering numbering_;
    bool libraryWritten_[LibraryCount] = {};
    struct First {
        std::size_t shape = 0;
        std::int32_t id = 0; // 0: nothing written under the name yet
    } first_[Shape::Count];
    std::int32_t comparerIds_[4] = {};
    std::int32_t emptyIds_[3] = {};
    struct Known {
        const std::string* text;
        std::int32_t id;
    };
    std::vector<Known> texts_;
    std::vector<Pending> queue_;
};

// ---------------------------------------------------------------- reading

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
    consteval MemberName(const char* name) : text(name), slot(Slot(text)), hint(UsualPositions[slot].second) {}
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
                positions_.resize(std::min<std::size_t>(d_.classes.size(), MaxRememberedShapes) * MemberNameCount);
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
    return SaveWriter().Write(record);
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
