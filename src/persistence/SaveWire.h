#pragma once
// The words the save tables are written in: the .NET types a member can have on
// the wire, and one member of a saved class (its name, its wire type, the record
// member it is kept in). Nothing here writes or reads a byte: the schema, the
// writer and the decoder each give these words their meaning.

#include "engine/core/DateTime.h"
#include "utils/OrderedMap.h"
#include "utils/OrderedSet.h"
#include "nrbf/Document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Verdalune::Core::SaveFormat {

// Per saved C++ type: the .NET type it is saved as. A class gives its full name,
// whether it is a value type (written inline, like a struct) and its members in
// the order the file holds them; an enumeration gives its full name only.
template <class T> struct SaveType;

namespace Wire {
// Primitives, written as raw bytes in the member slot.
struct Boolean {};
struct Int32 {};
struct Single {};
struct Double {};
struct DateTime {};
// A string object; may be null.
struct String {};
// An enumeration value: an inline record with one member, value__.
template <class E> struct Enum {};
// An instance of a class with a SaveType table: inline when it is a value type,
// else referenced (and then it may be null).
template <class T> struct Class {};
// The standard library's collections, in the forms its serialiser writes them;
// the arguments are the elements' wire types. Each may be null.
template <class E> struct List {};
template <class E> struct HashSet {};
template <class K, class V> struct Dictionary {};
} // namespace Wire

// A member that stands for the whole record: its class is a box around one value.
struct Whole {};

// One member of a saved class: the name .NET writes, where the value lives in
// the C++ record (a member pointer, or Whole), and its wire type W.
template <class Access, class W> struct Member {
    using Wire = W;
    constexpr Member(std::string_view n, Access a, W) : name(n), access(a) {}

    template <class T> constexpr auto& Of(T& record) const {
        if constexpr (std::is_same_v<Access, Whole>)
            return record;
        else
            return record.*access;
    }

    std::string_view name;
    Access access;
};

// The C++ value a wire type holds.
template <class W> struct ValueOf;
template <> struct ValueOf<Wire::Boolean> { using type = bool; };
template <> struct ValueOf<Wire::Int32> { using type = int; };
template <> struct ValueOf<Wire::Single> { using type = float; };
template <> struct ValueOf<Wire::Double> { using type = double; };
template <> struct ValueOf<Wire::DateTime> { using type = Engine::DateTime; };
template <> struct ValueOf<Wire::String> { using type = std::string; };
template <class E> struct ValueOf<Wire::Enum<E>> { using type = E; };
template <class T> struct ValueOf<Wire::Class<T>> { using type = T; };
template <class E> struct ValueOf<Wire::List<E>> { using type = std::vector<typename ValueOf<E>::type>; };
template <class E> struct ValueOf<Wire::HashSet<E>> {
    using type = Utils::OrderedSet<typename ValueOf<E>::type>;
};
template <class K, class V> struct ValueOf<Wire::Dictionary<K, V>> {
    using type = Utils::OrderedMap<typename ValueOf<K>::type, typename ValueOf<V>::type>;
};

// The primitive type code of a primitive wire type, None for the others.
template <class W> inline constexpr Nrbf::PrimitiveType PrimitiveOf = Nrbf::PrimitiveType::None;
template <> inline constexpr Nrbf::PrimitiveType PrimitiveOf<Wire::Boolean> = Nrbf::PrimitiveType::Boolean;
template <> inline constexpr Nrbf::PrimitiveType PrimitiveOf<Wire::Int32> = Nrbf::PrimitiveType::Int32;
template <> inline constexpr Nrbf::PrimitiveType PrimitiveOf<Wire::Single> = Nrbf::PrimitiveType::Single;
template <> inline constexpr Nrbf::PrimitiveType PrimitiveOf<Wire::Double> = Nrbf::PrimitiveType::Double;
template <> inline constexpr Nrbf::PrimitiveType PrimitiveOf<Wire::DateTime> = Nrbf::PrimitiveType::DateTime;

template <class W> inline constexpr bool IsPrimitive = PrimitiveOf<W> != Nrbf::PrimitiveType::None;

// May be null on the wire: everything but primitives, enumeration values and
// instances of value types.
template <class W> inline constexpr bool IsNullable = !IsPrimitive<W>;
template <class E> inline constexpr bool IsNullable<Wire::Enum<E>> = false;
template <class T> inline constexpr bool IsNullable<Wire::Class<T>> = !SaveType<T>::valueType;

// What a record member of type X may be kept as for wire type W: the value, or
// an optional one where the wire allows null.
template <class W, class X>
inline constexpr bool Fits = std::is_same_v<X, typename ValueOf<W>::type> ||
                             (IsNullable<W> && std::is_same_v<X, std::optional<typename ValueOf<W>::type>>);

// The members of a class table, and the wire type of each.
template <class T> inline constexpr const auto& MembersOf = SaveType<T>::members;
template <class T>
inline constexpr std::size_t MemberCount = std::tuple_size_v<std::remove_cvref_t<decltype(MembersOf<T>)>>;
template <class T, std::size_t I> using MemberAt = std::remove_cvref_t<decltype(std::get<I>(MembersOf<T>))>;
template <class T, std::size_t I> using WireAt = typename MemberAt<T, I>::Wire;
template <class T, std::size_t I>
using FieldAt = std::remove_cvref_t<decltype(std::get<I>(MembersOf<T>).Of(std::declval<T&>()))>;

// A box: a class whose one member is the whole record.
template <class T>
inline constexpr bool IsBox = [] {
    if constexpr (MemberCount<T> == 1)
        return std::is_same_v<std::remove_cvref_t<decltype(std::get<0>(MembersOf<T>).access)>, Whole>;
    else
        return false;
}();

} // namespace Verdalune::Core::SaveFormat
