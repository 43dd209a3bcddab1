#pragma once
// A JSON value built in code and written on one line: the automation protocol's
// answers and the analytics log's lines. Objects keep their fields in the order
// they were set. Numbers read back exactly (the shortest text of a double,
// integers in full); infinities and NaN, which JSON cannot say, are written as
// the strings "Infinity", "-Infinity" and "NaN". Strings may hold any bytes: what
// is not UTF-8 is written as U+FFFD; quotes, backslashes and control characters
// are escaped, with JSON's short forms where it has them (\b \f \n \r \t), and
// nothing else is.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Verdalune::Utils {

class Json {
public:
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>;

    Json() = default; // null
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    Json(T value) : value_(static_cast<std::int64_t>(value)) {}
    template <class T>
        requires std::is_floating_point_v<T>
    Json(T value) : value_(static_cast<double>(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(std::string_view value) : value_(std::string(value)) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(Array value) : value_(std::move(value)) {}
    Json(Object value) : value_(std::move(value)) {}

    static Json MakeArray() { return Json(Array{}); }
    static Json MakeObject() { return Json(Object{}); }

    // On an array: appends. On an object: sets a field (replacing one of that name).
    Json& Push(Json item);
    Json& Set(std::string_view key, Json value);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    void Write(std::string& out) const;
    std::string Dump() const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

// `text` as a JSON string literal, quotes included.
void WriteJsonString(std::string_view text, std::string& out);

} // namespace Verdalune::Utils
