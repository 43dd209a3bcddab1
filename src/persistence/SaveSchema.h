#pragma once
// The class shapes a save file is made of, found at compile time by walking the
// field tables from the root record: each saved class, each enumeration, and the
// standard forms of the collections and comparers they use. Each shape gets an
// index here and its metadata bytes, made once, in SaveSchema.cpp.

#include "nrbf/Document.h"
#include "persistence/SaveFields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Verdalune::Core::SaveFormat {

// Member names of the standard forms, as the runtime's standard library writes them.
namespace Forms {
inline constexpr std::array<std::string_view, 1> Enum = {"value__"};
inline constexpr std::array<std::string_view, 3> List = {"_items", "_size", "_version"};
inline constexpr std::array<std::string_view, 4> HashSet = {"Version", "Comparer", "Capacity", "Elements"};
inline constexpr std::array<std::string_view, 4> Dictionary = {"Version", "Comparer", "HashSize",
                                                               "KeyValuePairs"};
inline constexpr std::array<std::string_view, 2> Pair = {"key", "value"};
inline constexpr std::array<std::string_view, 0> Comparer = {};
// Never written by us; a date-time as a class, which a reader may still meet.
inline constexpr std::array<std::string_view, 2> DateClass = {"ticks", "dateData"};
} // namespace Forms

template <std::size_t N, std::size_t... I>
constexpr auto FirstNames(const std::array<std::string_view, N>& names, std::index_sequence<I...>) {
    return std::array<std::string_view, sizeof...(I)>{names[I]...};
}

// Shapes: one class record layout each. `names` are its members.
template <class T> struct ClassShape {
    static constexpr auto names = []<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<std::string_view, sizeof...(I)>{std::get<I>(MembersOf<T>).name...};
    }
    (std::make_index_sequence<MemberCount<T>>{});
};
template <class E> struct EnumShape { static constexpr auto names = Forms::Enum; };
template <class K> struct ComparerShape { // the default equality comparer of a key type
    static constexpr auto names = Forms::Comparer;
};
template <class E> struct ListShape { static constexpr auto names = Forms::List; };
// A set or dictionary that never held an element has no elements member.
template <class E, bool Filled> struct SetShape {
    static constexpr auto names = FirstNames(Forms::HashSet, std::make_index_sequence<Filled ? 4 : 3>{});
};
template <class K, class V, bool Filled> struct DictShape {
    static constexpr auto names = FirstNames(Forms::Dictionary, std::make_index_sequence<Filled ? 4 : 3>{});
};
template <class K, class V> struct PairShape { static constexpr auto names = Forms::Pair; };

// ---------------------------------------------------------------- the walk

template <class... T> struct Types {};

template <class L, class... T> struct AddAll { using type = L; };
template <class... Have, class T, class... Rest> struct AddAll<Types<Have...>, T, Rest...> {
    using type = typename AddAll<
        std::conditional_t<(std::is_same_v<T, Have> || ...), Types<Have...>, Types<Have..., T>>,
        Rest...>::type;
};
template <class L, class T> inline constexpr bool Contains = false;
template <class... Have, class T>
inline constexpr bool Contains<Types<Have...>, T> = (std::is_same_v<T, Have> || ...);

// The shapes reached from wire type W, added to L in the order first met.
template <class L, class W> struct Reach {
    using type = L; // primitives and strings need none
};
template <class L, class W> using ReachT = typename Reach<L, W>::type;

template <class L, class... W> struct ReachAll { using type = L; };
template <class L, class W, class... Rest> struct ReachAll<L, W, Rest...> {
    using type = typename ReachAll<ReachT<L, W>, Rest...>::type;
};

template <class L, class E> struct Reach<L, Wire::Enum<E>> {
    using type = typename AddAll<L, EnumShape<E>>::type;
};
template <class L, class E> struct Reach<L, Wire::List<E>> {
    using type = ReachT<typename AddAll<L, ListShape<E>>::type, E>;
};
template <class L, class E> struct Reach<L, Wire::HashSet<E>> {
    using type = ReachT<typename AddAll<L, SetShape<E, false>, SetShape<E, true>, ComparerShape<E>>::type, E>;
};
template <class L, class K, class V> struct Reach<L, Wire::Dictionary<K, V>> {
    using type = typename ReachAll<typename AddAll<L, DictShape<K, V, false>, DictShape<K, V, true>,
                                                   PairShape<K, V>, ComparerShape<K>>::type,
                                   K, V>::type;
};
template <class L, class T, class I> struct ReachMembers;
template <class L, class T, std::size_t... I> struct ReachMembers<L, T, std::index_sequence<I...>> {
    using type = typename ReachAll<L, WireAt<T, I>...>::type;
};
// A class already met is not walked again.
template <class L, class T, bool Met = Contains<L, ClassShape<T>>> struct ReachClass { using type = L; };
template <class L, class T> struct ReachClass<L, T, false> {
    using type = typename ReachMembers<typename AddAll<L, ClassShape<T>>::type, T,
                                       std::make_index_sequence<MemberCount<T>>>::type;
};
template <class L, class T> struct Reach<L, Wire::Class<T>> : ReachClass<L, T> {};

// Every shape a save can hold; the root record's is the first.
using AllShapes = ReachT<Types<>, Wire::Class<Model::SaveModel>>;

template <class S, class L> struct IndexIn;
template <class S, class... T> struct IndexIn<S, Types<T...>> {
    static constexpr std::size_t value = [] {
        constexpr bool is[] = {std::is_same_v<S, T>...};
        for (std::size_t i = 0; i < sizeof...(T); ++i)
            if (is[i]) return i;
        return sizeof...(T);
    }();
    static_assert(value < sizeof...(T), "a shape the tables do not reach");
};
template <class S> inline constexpr std::size_t ShapeIndex = IndexIn<S, AllShapes>::value;
template <class L> struct CountOf;
template <class... T> struct CountOf<Types<T...>> { static constexpr std::size_t value = sizeof...(T); };
inline constexpr std::size_t ShapeCount = CountOf<AllShapes>::value;

// Each record member must be kept in the C++ type its wire type holds.
template <class T, std::size_t... I> constexpr bool MembersFit(std::index_sequence<I...>) {
    return (Fits<WireAt<T, I>, FieldAt<T, I>> && ...);
}
template <class S> inline constexpr bool ShapeFits = true;
template <class T>
inline constexpr bool ShapeFits<ClassShape<T>> = MembersFit<T>(std::make_index_sequence<MemberCount<T>>{});
template <class... S> constexpr bool AllFit(Types<S...>) {
    return (ShapeFits<S> && ...);
}
static_assert(AllFit(AllShapes{}), "a record member is not kept in the type its wire type holds");

// ---------------------------------------------------------------- member names

// Every member name a reader looks for, once: a name's number lets the decoder
// remember where each shape of a file keeps it.
template <class... S> constexpr auto NamesIn(Types<S...>) {
    constexpr std::size_t total = (S::names.size() + ... + Forms::DateClass.size());
    std::array<std::string_view, total> all{};
    std::size_t at = 0;
    auto add = [&](const auto& names) {
        for (std::string_view n : names) {
            bool seen = false;
            for (std::size_t i = 0; i < at; ++i)
                seen = seen || all[i] == n;
            if (!seen) all[at++] = n;
        }
    };
    (add(S::names), ...);
    add(Forms::DateClass);
    return std::pair{all, at};
}
inline constexpr auto NameUses = NamesIn(AllShapes{});
inline constexpr std::size_t MemberNameCount = NameUses.second;

consteval std::size_t NameSlot(std::string_view name) {
    for (std::size_t i = 0; i < MemberNameCount; ++i)
        if (NameUses.first[i] == name) return i;
    throw "not a member name of any saved shape"; // not a constant expression: fails the build
}

// ---------------------------------------------------------------- made once

// The libraries a save's types come from. The first two are written as library
// records, in the order the root's record first needs them; mscorlib never is.
enum LibraryKind : std::size_t { CodeLib, SystemCoreLib, LibraryCount, CoreLib = LibraryCount };

struct Schema {
    // What the writer puts out for each shape: its record kind, metadata bytes,
    // the libraries it names (in the order the runtime looks them up), and the
    // first shape of the same type name (the runtime shares metadata by name).
    struct Encoded {
        Nrbf::RecordType record;
        std::vector<std::uint8_t> metadata;
        std::vector<LibraryKind> libraries;
        std::size_t group;
    };
    // A single-dimension array's element type as its record holds it, and the
    // libraries it names; kept under the shape of the collection it backs.
    struct Element {
        std::vector<std::uint8_t> bytes;
        std::vector<LibraryKind> libraries;
    };

    Encoded encoded[ShapeCount];
    Element elements[ShapeCount];

    static std::string_view LibraryName(LibraryKind k);
    // Libraries get ids as the root record first names them: the root's id is 1.
    static std::int32_t LibraryId(LibraryKind k) { return static_cast<std::int32_t>(2 + k); }

    Schema();
};

const Schema& TheSchema();

} // namespace Verdalune::Core::SaveFormat
