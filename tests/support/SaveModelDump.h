#pragma once
// The values of a save record as text, in exactly the form the C# side prints
// (tests/interop/SaveInterop.cs, Dump): numbers as their bits, one member a line,
// each under its name in the save's field table (persistence/SaveFields.h).

#include "persistence/SaveFields.h"
#include "persistence/SaveModel.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace InteropDump {

inline std::string Hex(std::uint64_t v, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}
inline std::string F(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return "f:" + Hex(b, 8);
}
inline std::string D(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    return "d:" + Hex(b, 16);
}
inline std::string B(bool b) {
    return b ? "true" : "false";
}
inline std::string I(int i) {
    return std::to_string(i);
}
inline std::string T(const Verdalune::Engine::DateTime& t) {
    return "t:" + std::to_string(t.Ticks()) + "/" + std::to_string(static_cast<int>(t.Kind()));
}
template <class C, class F> std::string Seq(const C& c, F f, char open, char close) {
    std::string o(1, open);
    bool first = true;
    for (const auto& e : c) {
        if (!first) o += ',';
        first = false;
        o += f(e);
    }
    return o + close;
}

// One value in the C# side's form: a class as its members in parentheses, an
// enumeration as its number, a reference the file holds as null as "null".
template <class T> std::string Value(const T& v);

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsSet : std::false_type {};
template <class T> struct IsSet<Verdalune::Utils::OrderedSet<T>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V> struct IsMap<Verdalune::Utils::OrderedMap<K, V>> : std::true_type {};

template <class Members, class R> std::string Fields(const Members& members, const R& record, char open, char close) {
    std::string o(1, open);
    std::apply(
        [&](const auto&... member) {
            bool first = true;
            ((o += (first ? "" : ","), first = false, o += Value(member.Of(record))), ...);
        },
        members);
    return o + close;
}

template <class T> std::string Value(const T& v) {
    using namespace Verdalune;
    if constexpr (std::is_same_v<T, double>) return D(v);
    else if constexpr (std::is_same_v<T, float>) return F(v);
    else if constexpr (std::is_same_v<T, bool>) return B(v);
    else if constexpr (std::is_same_v<T, int>) return I(v);
    else if constexpr (std::is_enum_v<T>) return I(static_cast<int>(v));
    else if constexpr (std::is_same_v<T, Engine::DateTime>) return InteropDump::T(v);
    else if constexpr (std::is_same_v<T, std::string>) return "s" + std::to_string(v.size()) + ":" + v;
    else if constexpr (IsOptional<T>::value) return v ? Value(*v) : "null";
    else if constexpr (IsSet<T>::value) return Seq(v, [](const auto& e) { return Value(e); }, '{', '}');
    else if constexpr (IsVector<T>::value)
        return Seq(v, [](const auto& e) { return Value(static_cast<typename T::value_type>(e)); }, '[', ']');
    else if constexpr (IsMap<T>::value)
        return Seq(v, [](const auto& p) { return std::to_string(static_cast<int>(p.first)) + "=" + Value(p.second); },
                   '{', '}');
    else return Fields(Core::SaveFormat::SaveType<T>::members, v, '(', ')');
}

// Every member of the record, one a line, in the order the file holds them.
inline std::string Dump(const Verdalune::Model::SaveModel& m) {
    std::string o;
    std::apply(
        [&](const auto&... member) {
            ((o += std::string(member.name) + "=" + Value(member.Of(m)) + "\n"), ...);
        },
        Verdalune::Core::SaveFormat::SaveType<Verdalune::Model::SaveModel>::members);
    return o;
}

} // namespace InteropDump
