#include "persistence/SaveDecoder.h"

#include "utils/EnumInfo.h"
#include "persistence/SaveSchema.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Verdalune::Core::SaveFormat {

namespace {

using Nrbf::Document;
using Nrbf::Index;
using Nrbf::Object;
using Nrbf::PrimitiveType;
using Nrbf::Value;

// Up-front room for a decoded collection; the reader's null runs can make an
// array far longer than its bytes, so more than this grows as it is filled.
constexpr std::size_t MaxReserve = 256;

class Decoder {
public:
    explicit Decoder(const Document& d) : d_(d) {}

    Model::SaveModel Root() {
        const Object& root = d_.objects[d_.root];
        if (root.kind != Object::Kind::Class) Fail("the root is not a class instance");
        const Nrbf::ClassInfo& ci = *d_.classes[root.classInfo];
        if (ci.name != SaveType<Model::SaveModel>::name)
            Fail("the root is a " + ci.name + ", not a save record");
        if (ci.library.substr(0, ci.library.find(',')) != "Code")
            Fail("the save record comes from library \"" + ci.library + "\"");
        Model::SaveModel r;
        Members<Model::SaveModel, true>(root, r);
        return r;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw DecodeError{path_.empty() ? what : std::string(path_) + ": " + what};
    }

    // The members of table T found in the object, each into its place in the
    // record (which is the value itself for a box). Every one is required: the
    // runtime writes all of a class's members, so a shape that lacks one (a name
    // damaged on disk) is a damaged file, not a default to read. Named: errors
    // say which member was being read.
    template <class T, bool Named, class X> void Members(const Object& o, X& record) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (Field<T, I, Named>(o, record), ...);
        }
        (std::make_index_sequence<MemberCount<T>>{});
    }
    template <class T, std::size_t I, bool Named, class X> void Field(const Object& o, X& record) {
        constexpr const auto& member = std::get<I>(MembersOf<T>);
        if constexpr (Named) path_ = member.name;
        auto& field = member.Of(record);
        const Value* v = Member<ClassShape<T>::names, I>(o);
        if (!v) Fail("the " + std::string(SaveType<T>::name) + " lacks its member " + std::string(member.name));
        field = Get<std::remove_cvref_t<decltype(field)>>(WireAt<T, I>{}, *v);
    }

    // The member's value in place, or null when the shape has no such member.
    // The name's usual position is I, tried first.
    template <const auto& Names, std::size_t I> const Value* Member(const Object& o) const {
        constexpr std::size_t slot = NameSlot(Names[I]);
        const std::string_view name = Names[I];
        int at;
        if (o.classInfo < MaxRememberedShapes) {
            if (positions_.empty())
                positions_.resize(std::min<std::size_t>(d_.classes.size(), MaxRememberedShapes) *
                                  MemberNameCount);
            std::uint8_t& p = positions_[o.classInfo * MemberNameCount + slot];
            if (p != Unknown) {
                at = p - Offset;
            } else {
                at = d_.classes[o.classInfo]->Find(name, I);
                if (at + Offset <= UINT8_MAX) p = static_cast<std::uint8_t>(at + Offset);
            }
        } else {
            at = d_.classes[o.classInfo]->Find(name, I);
        }
        return at < 0 ? nullptr : &o.data[at];
    }

    // A set or dictionary without its elements member is one that never held an
    // element, which the runtime writes with its first three members only; a
    // fourth one of another name is that member's name damaged on disk.
    void NeverFilledOrWhole(const Object& o, const Value* elements) const {
        if (!elements && d_.classes[o.classInfo]->memberNames.size() != 3)
            Fail("a collection lacks its elements member");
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
    int Int(const Value& v) const { return Primitive(v, PrimitiveType::Int32, "an Int32").AsInt32(); }

    // An enum value: an inline record with value__, or a boxed Int32.
    int Enum(const Value& v, int count) const {
        int value;
        if (v.Is(PrimitiveType::Int32)) {
            value = v.AsInt32();
        } else {
            const Object& o = ClassOf(v);
            auto inner = Member<Forms::Enum, 0>(o);
            if (!inner) Fail("expected an enumeration value");
            value = Int(*inner);
        }
        if (value < 0 || value >= count) Fail("enumeration value " + std::to_string(value) + " out of range");
        return value;
    }

    // ---------------------------------------------------------------- by wire type
    // Each gives the value of type X (the record's member type) a slot holds.

    template <class X> X Get(Wire::Boolean, const Value& v) {
        return Primitive(v, PrimitiveType::Boolean, "a Boolean").AsBool();
    }
    template <class X> X Get(Wire::Int32, const Value& v) { return Int(v); }
    template <class X> X Get(Wire::Single, const Value& v) {
        return Primitive(v, PrimitiveType::Single, "a Single").AsSingle();
    }
    template <class X> X Get(Wire::Double, const Value& v) {
        return Primitive(v, PrimitiveType::Double, "a Double").AsDouble();
    }
    template <class X> X Get(Wire::DateTime, const Value& v) {
        if (v.Is(PrimitiveType::DateTime)) return DateFromWire(v.bits);
        const Object& c = ClassOf(v);
        if (auto data = Member<Forms::DateClass, 1>(c)) {
            if (!data->Is(PrimitiveType::UInt64) && !data->Is(PrimitiveType::Int64)) Fail("expected a date");
            return DateFromWire(data->bits);
        }
        if (auto ticks = Member<Forms::DateClass, 0>(c)) {
            if (!ticks->Is(PrimitiveType::Int64)) Fail("expected a date");
            return Engine::DateTime(ticks->AsInt64(), Engine::DateTimeKind::Unspecified);
        }
        Fail("expected a date");
    }
    template <class X> X Get(Wire::String, const Value& v) {
        const Object* s = ObjectOrNull(v, Object::Kind::String, "a string");
        if (!s) return X{};
        return X(std::string(s->Text()));
    }
    template <class X, class E> X Get(Wire::Enum<E>, const Value& v) {
        return static_cast<E>(Enum(v, Utils::EnumInfo<E>::Count));
    }

    // A class instance; null only where the class is a reference type, and then
    // read as no value (or the default one where the record cannot hold none).
    template <class X, class T> X Get(Wire::Class<T>, const Value& v) {
        if constexpr (SaveType<T>::valueType) {
            const Object& o = ClassOf(v);
            T value{};
            Members<T, false>(o, value);
            return value;
        } else {
            const Object* o = ClassOrNull(v);
            if (!o) return X{};
            if constexpr (IsBox<T>) {
                X value{}; // a box without its value holds none
                Members<T, false>(*o, value);
                return value;
            } else {
                T value{};
                Members<T, false>(*o, value);
                return X(std::move(value));
            }
        }
    }

    template <class X, class E> X Get(Wire::List<E>, const Value& v) {
        const Object* o = ClassOrNull(v);
        if (!o) return X{};
        auto items = Member<Forms::List, 0>(*o);
        auto size = Member<Forms::List, 1>(*o);
        if (!items || !size) Fail("expected a list");
        const int n = Int(*size);
        const Object* a = ObjectOrNull(*items, Object::Kind::Array, "an array of items");
        const std::size_t length = a ? a->size : 0;
        if (n < 0 || static_cast<std::size_t>(n) > length)
            Fail("list size " + std::to_string(n) + " does not fit its items");
        using T = typename ValueOf<E>::type;
        std::vector<T> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            out.push_back(Get<T>(E{}, a->data[i]));
        return X(std::move(out));
    }

    template <class X, class E> X Get(Wire::HashSet<E>, const Value& v) {
        const Object* o = ClassOrNull(v);
        if (!o) return X{};
        typename ValueOf<Wire::HashSet<E>>::type set;
        auto capacity = Member<Forms::HashSet, 2>(*o);
        if (!capacity) Fail("expected a hash set");
        // The runtime drops the elements of a set that claims no capacity.
        if (Int(*capacity) == 0) return X(std::move(set));
        const Value* elements = Member<Forms::HashSet, 3>(*o);
        NeverFilledOrWhole(*o, elements);
        if (elements)
            if (const Object* a = ObjectOrNull(*elements, Object::Kind::Array, "an array of elements")) {
                set.Reserve(std::min<std::size_t>(a->size, MaxReserve));
                for (const Value& e : a->Values())
                    set.Add(Get<typename ValueOf<E>::type>(E{}, e));
            }
        return X(std::move(set));
    }

    template <class X, class K, class V> X Get(Wire::Dictionary<K, V>, const Value& v) {
        const Object* o = ClassOrNull(v);
        if (!o) return X{};
        auto hashSize = Member<Forms::Dictionary, 2>(*o);
        if (!hashSize) Fail("expected a dictionary");
        using Map = typename ValueOf<Wire::Dictionary<K, V>>::type;
        using KT = typename ValueOf<K>::type;
        using VT = typename ValueOf<V>::type;
        Map map;
        // The runtime drops the pairs of a dictionary that claims no buckets.
        if (Int(*hashSize) == 0) return X(std::move(map));
        auto pairs = Member<Forms::Dictionary, 3>(*o);
        NeverFilledOrWhole(*o, pairs);
        if (!pairs) return X(std::move(map));
        const Object* a = ObjectOrNull(*pairs, Object::Kind::Array, "an array of pairs");
        if (!a) return X(std::move(map));
        map.Reserve(std::min<std::size_t>(a->size, MaxReserve));
        for (const Value& p : a->Values()) {
            const Object& pair = ClassOf(p);
            auto key = Member<Forms::Pair, 0>(pair);
            auto val = Member<Forms::Pair, 1>(pair);
            if (!key || !val) Fail("expected a key and a value");
            const KT k = Get<KT>(K{}, *key);
            // The runtime refuses the whole file on a repeated key.
            if (!map.TryAdd(k, Get<VT>(V{}, *val)))
                Fail("key " + std::to_string(static_cast<int>(k)) + " repeated");
        }
        return X(std::move(map));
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

Model::SaveModel DecodeSave(const Nrbf::Document& document) {
    return Decoder(document).Root();
}

Engine::DateTime DateFromWire(std::uint64_t raw) {
    const auto ticks = static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFULL);
    const auto kind = static_cast<int>(raw >> 62);
    // Kind 3 is the runtime's local time in an ambiguous daylight-saving hour.
    return Engine::DateTime(ticks, kind == 1   ? Engine::DateTimeKind::Utc
                                   : kind == 0 ? Engine::DateTimeKind::Unspecified
                                               : Engine::DateTimeKind::Local);
}

} // namespace Verdalune::Core::SaveFormat
