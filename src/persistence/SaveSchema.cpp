/*
 * Builds the metadata bytes for each shape in AllShapes, ready to be copied into a save. Net gives
 * a wire type its .NET name and library, Declared and ArrayOf turn that into a member's type code,
 * and Make combines them into one ClassInfo per shape. The Schema constructor first collects
 * these, encoding array element types as it goes, then encodes the metadata and links shapes of
 * the same name. Results sit at the shape's position in AllShapes, the number ShapeIndex gives.
 * TheSchema makes the one shared instance on first use.
 */
#include "persistence/SaveSchema.h"

#include "nrbf/Writer.h"
#include "persistence/SaveSerializer.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace Verdalune::Core::SaveFormat {

namespace {

using Nrbf::ClassInfo;
using Nrbf::PrimitiveType;
using Nrbf::TypeInfo;

std::string LibraryText(LibraryKind k) {
    return std::string(Schema::LibraryName(k));
}
// A class record names no library for mscorlib's classes.
std::string ClassLibrary(LibraryKind k) {
    return k == CoreLib ? std::string() : LibraryText(k);
}

// A .NET type as metadata names it.
struct NetType {
    std::string name;
    LibraryKind library;
    // None for all that has no primitive type code: strings, enumerations, classes and
    // collections.
    PrimitiveType primitive = PrimitiveType::None;
    bool string = false;
};

// Declared but not defined, so a wire type with no specialisation below fails the build.
template <class W> struct Net;
template <> struct Net<Wire::Boolean> {
    static NetType Type() { return {"System.Boolean", CoreLib, PrimitiveOf<Wire::Boolean>}; }
};
template <> struct Net<Wire::Int32> {
    static NetType Type() { return {"System.Int32", CoreLib, PrimitiveOf<Wire::Int32>}; }
};
template <> struct Net<Wire::Single> {
    static NetType Type() { return {"System.Single", CoreLib, PrimitiveOf<Wire::Single>}; }
};
template <> struct Net<Wire::Double> {
    static NetType Type() { return {"System.Double", CoreLib, PrimitiveOf<Wire::Double>}; }
};
template <> struct Net<Wire::DateTime> {
    static NetType Type() { return {"System.DateTime", CoreLib, PrimitiveOf<Wire::DateTime>}; }
};
template <> struct Net<Wire::String> {
    static NetType Type() { return {"System.String", CoreLib, PrimitiveType::None, true}; }
};
template <class E> struct Net<Wire::Enum<E>> {
    static NetType Type() { return {std::string(SaveType<E>::name), CodeLib}; }
};
template <class T> struct Net<Wire::Class<T>> {
    static NetType Type() { return {std::string(SaveType<T>::name), CodeLib}; }
};

// A generic argument: "[name, library]".
template <class W> std::string Arg() {
    const NetType t = Net<W>::Type();
    return "[" + t.name + ", " + LibraryText(t.library) + "]";
}
// Set up during static initialisation, as Int32 below is, so TheSchema must not first be called
// from another file's static initialiser.
const std::string Generic = "System.Collections.Generic.";

template <class E> struct Net<Wire::List<E>> {
    // The outer brackets come from here and the inner ones from Arg: List`1[[System.Int32,
    // mscorlib, ...]]. Arg calls Net again, so nested collections nest their names the same way.
    static NetType Type() { return {Generic + "List`1[" + Arg<E>() + "]", CoreLib}; }
};
template <class E> struct Net<Wire::HashSet<E>> {
    // Unlike List and Dictionary this lives in System.Core, so Declared makes it a Class with a
    // library id, not a SystemClass.
    static NetType Type() { return {Generic + "HashSet`1[" + Arg<E>() + "]", SystemCoreLib}; }
};
template <class K, class V> struct Net<Wire::Dictionary<K, V>> {
    static NetType Type() { return {Generic + "Dictionary`2[" + Arg<K>() + "," + Arg<V>() + "]", CoreLib}; }
};
template <class K, class V> NetType PairType() {
    return {Generic + "KeyValuePair`2[" + Arg<K>() + "," + Arg<V>() + "]", CoreLib};
}
template <class K> NetType ComparerType() {
    const char* kind =
        Net<K>::Type().primitive == PrimitiveType::None ? "EnumEqualityComparer" : "GenericEqualityComparer";
    return {Generic + kind + "`1[" + Arg<K>() + "]", CoreLib};
}

// How a member or array element of a type is declared.
TypeInfo Declared(const NetType& t) {
    // The order of the tests matters: primitives and strings are CoreLib types too, and would come
    // out as SystemClass if the library were tested first.
    if (t.primitive != PrimitiveType::None) return TypeInfo::Primitive(t.primitive);
    if (t.string) return TypeInfo::String();
    if (t.library == CoreLib) return TypeInfo::SystemClass(t.name);
    return TypeInfo::Class(t.name, LibraryText(t.library));
}
template <class W> TypeInfo Declared() {
    return Declared(Net<W>::Type());
}
// How an array of a type is declared.
TypeInfo ArrayOf(const NetType& t) {
    if (t.primitive != PrimitiveType::None) return TypeInfo::PrimitiveArray(t.primitive);
    // The new NetType leaves the primitive code unset, so Declared goes by library alone: an array
    // of pairs becomes the SystemClass "System.Collections.Generic.KeyValuePair`2[...][]".
    return Declared(NetType{t.name + "[]", t.library});
}
const TypeInfo Int32 = TypeInfo::Primitive(PrimitiveType::Int32);

template <std::size_t N> std::vector<std::string> Names(const std::array<std::string_view, N>& names) {
    return {names.begin(), names.end()};
}
// The first n of these types: a collection that never held an element leaves out the last.
std::vector<TypeInfo> First(std::size_t n, std::vector<TypeInfo> types) {
    // The list must hold at least n types, since resize would otherwise pad it with default ones.
    types.resize(n);
    return types;
}

// Each shape's class info, and the element type of the array of objects it
// refers to, if any (an array of primitives carries its own type code).
template <class S> struct Make;
struct NoArray {
    static std::optional<TypeInfo> Element() { return std::nullopt; }
};
template <class E> std::optional<TypeInfo> ElementOf() {
    // A primitive element leaves the shape's entry in Schema::elements empty.
    if constexpr (IsPrimitive<E>)
        return std::nullopt;
    else
        return Declared<E>();
}
template <class T> struct Make<ClassShape<T>> : NoArray {
    static ClassInfo Info() {
        return []<std::size_t... I>(std::index_sequence<I...>) {
            return ClassInfo{std::string(SaveType<T>::name),
                             ClassLibrary(CodeLib),
                             Names(ClassShape<T>::names),
                             {Declared<WireAt<T, I>>()...},
                             true};
        }
        (std::make_index_sequence<MemberCount<T>>{});
    }
};
template <class E> struct Make<EnumShape<E>> : NoArray {
    static ClassInfo Info() {
        const NetType t = Net<Wire::Enum<E>>::Type();
        // value__ is declared Int32 for each enumeration.
        return ClassInfo{t.name, ClassLibrary(t.library), Names(EnumShape<E>::names), {Int32}, true};
    }
};
template <class K> struct Make<ComparerShape<K>> : NoArray {
    static ClassInfo Info() {
        const NetType t = ComparerType<K>();
        return ClassInfo{t.name, ClassLibrary(t.library), {}, {}, true};
    }
};
template <class E> struct Make<ListShape<E>> {
    static ClassInfo Info() {
        const NetType t = Net<Wire::List<E>>::Type();
        return ClassInfo{t.name,
                         ClassLibrary(t.library),
                         Names(ListShape<E>::names),
                         {ArrayOf(Net<E>::Type()), Int32, Int32},
                         true};
    }
    static std::optional<TypeInfo> Element() { return ElementOf<E>(); }
};
template <class E, bool Filled> struct Make<SetShape<E, Filled>> {
    static ClassInfo Info() {
        const NetType t = Net<Wire::HashSet<E>>::Type();
        const auto& names = SetShape<E, Filled>::names;
        // The types must stay in the order of Forms::HashSet: Version, Comparer, Capacity,
        // Elements. With Filled false there are three names, so First cuts the Elements type and
        // the two lists stay equally long.
        return ClassInfo{
            t.name, ClassLibrary(t.library), Names(names),
            First(names.size(), {Int32, Declared(ComparerType<E>()), Int32, ArrayOf(Net<E>::Type())}), true};
    }
    static std::optional<TypeInfo> Element() { return ElementOf<E>(); }
};
template <class K, class V, bool Filled> struct Make<DictShape<K, V, Filled>> {
    static ClassInfo Info() {
        const NetType t = Net<Wire::Dictionary<K, V>>::Type();
        const auto& names = DictShape<K, V, Filled>::names;
        return ClassInfo{
            t.name, ClassLibrary(t.library), Names(names),
            First(names.size(), {Int32, Declared(ComparerType<K>()), Int32, ArrayOf(PairType<K, V>())}),
            true};
    }
    // The array behind a dictionary holds pairs, which are never primitive, so there is always an
    // element type, even for the shape that is not Filled.
    static std::optional<TypeInfo> Element() { return Declared(PairType<K, V>()); }
};
template <class K, class V> struct Make<PairShape<K, V>> : NoArray {
    static ClassInfo Info() {
        const NetType t = PairType<K, V>();
        return ClassInfo{t.name,
                         ClassLibrary(t.library),
                         Names(PairShape<K, V>::names),
                         {Declared<K>(), Declared<V>()},
                         true};
    }
};

LibraryKind KindOf(std::string_view library) {
    // Searches only the libraries that get a record of their own. The name of mscorlib is not
    // among them and throws, as an empty name does, so callers must keep both away.
    for (std::size_t k = 0; k < LibraryCount; ++k)
        if (library == Schema::LibraryName(static_cast<LibraryKind>(k))) return static_cast<LibraryKind>(k);
    throw std::logic_error("save shape names an unknown library " + std::string(library));
}
std::int32_t LibraryIdOf(const std::string& library) {
    // Passed to the Nrbf writers to turn a library name into its id: 2 for CodeLib, 3 for
    // SystemCoreLib.
    return Schema::LibraryId(KindOf(library));
}

} // namespace

std::string_view Schema::LibraryName(LibraryKind k) {
    switch (k) {
    case CodeLib:
        return SaveSerializer::CodeLibrary;
    case SystemCoreLib:
        return SaveSerializer::SystemCoreLibrary;
    // CoreLib has the same value as LibraryCount and ends up here.
    default:
        return SaveSerializer::CoreLibrary;
    }
}

Schema::Schema() {
    ClassInfo infos[ShapeCount];
    [&]<class... S>(Types<S...>) {
        // The fold below runs from left to right, so shape number i fills infos[i] and
        // elements[i].
        std::size_t at = 0;
        auto fill = [&](ClassInfo info, std::optional<TypeInfo> element) {
            if (element) {
                Nrbf::ByteWriter bytes;
                // The type code comes first, then whatever extra information that type needs, such
                // as a class name and library id.
                bytes.U8(static_cast<std::uint8_t>(element->type));
                Nrbf::WriteTypeInfo(bytes, *element, LibraryIdOf);
                elements[at].bytes = bytes.Take();
                // Only Class carries a library id; a SystemClass has no library for KindOf to look
                // up.
                if (element->type == Nrbf::BinaryType::Class)
                    elements[at].libraries.push_back(KindOf(element->library));
            }
            infos[at++] = std::move(info);
        };
        (fill(Make<S>::Info(), Make<S>::Element()), ...);
    }(AllShapes{});

    for (std::size_t at = 0; at < ShapeCount; ++at) {
        const ClassInfo& ci = infos[at];
        Encoded& e = encoded[at];
        e.record = Nrbf::MetadataRecord(ci);
        // The class's own library goes first, then those of its members in member order. Repeats
        // are kept. An empty name means mscorlib, which KindOf would refuse.
        if (!ci.library.empty()) e.libraries.push_back(KindOf(ci.library));
        for (const TypeInfo& t : ci.memberTypes)
            if (t.type == Nrbf::BinaryType::Class) e.libraries.push_back(KindOf(t.library));
        Nrbf::ByteWriter bytes;
        Nrbf::WriteMetadata(bytes, ci, LibraryIdOf);
        e.metadata = bytes.Take();
        // A shape starts as its own group and joins an earlier one if the names match. For a set
        // whose empty form is at 5 and filled form at 6, both end up in group 5.
        e.group = at;
        for (std::size_t before = 0; before < at; ++before)
            if (infos[before].name == ci.name) {
                // Same name, other members: the runtime writes such a shape in full every time.
                if (encoded[before].metadata == e.metadata) throw std::logic_error("save shape repeated");
                e.group = encoded[before].group;
                // The first match is enough, because its group already is the first shape of that
                // name.
                break;
            }
    }
}

const Schema& TheSchema() {
    // Built on the first call, which the language makes safe across threads; if the constructor
    // throws, the next call tries again.
    static const Schema schema;
    return schema;
}

} // namespace Verdalune::Core::SaveFormat
