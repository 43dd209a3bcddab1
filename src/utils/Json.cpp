/*
 * Writes a Json tree as text by appending to one string that is passed down through the recursion.
 * Write visits the value's variant and calls itself for the elements of arrays and objects, while
 * strings and field names go through WriteJsonString, which checks their bytes with Utf8Length.
 * Push and Set build the tree and throw when the value is of the wrong kind; a null value does not
 * turn into a container by itself.
 */
#include "utils/Json.h"

#include "utils/NumberText.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace Verdalune::Utils {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    // char may be signed, so bytes from 0x80 up are made unsigned before they are compared and
    // shifted.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms, and bytes above
    // 0xF4 because they would pass U+10FFFF. The mask keeps the lead byte's payload bits.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    // Each following byte must look like 10xxxxxx and adds six bits: E2 82 AC goes from 0x2 to
    // 0x82 to 0x20AC.
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not text.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The non-finite cases include their own quotes, as they become JSON strings and not numbers.
void WriteNumber(double value, std::string& out) {
    if (std::isfinite(value)) {
        out += Utils::RoundTripText(value);
        return;
    }
    out += std::isnan(value) ? "\"NaN\"" : (value > 0 ? "\"Infinity\"" : "\"-Infinity\"");
}

} // namespace

void WriteJsonString(std::string_view text, std::string& out) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        if (const std::size_t n = Utf8Length(text, i)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out += "\\ufffd";
            ++i;
        }
    }
    out += '"';
}

// The returned reference lets the caller go on filling the new element, but a later Push may move
// the array's storage and leave it dangling.
Json& Json::Push(Json item) {
    auto* array = std::get_if<Array>(&value_);
    if (!array) throw std::logic_error("Json::Push on a value that is not an array");
    array->push_back(std::move(item));
    return array->back();
}

// A linear search by name keeps names unique; a replaced field stays at its old position. As with
// Push, adding another field can invalidate the returned reference.
Json& Json::Set(std::string_view key, Json value) {
    auto* object = std::get_if<Object>(&value_);
    if (!object) throw std::logic_error("Json::Set on a value that is not an object");
    for (auto& [name, field] : *object)
        if (name == key) {
            field = std::move(value);
            return field;
        }
    object->emplace_back(std::string(key), std::move(value));
    return object->back().second;
}

// Appends to out without clearing it, which lets nested values share one buffer. The writer has an
// overload for each alternative of the variant, so a new alternative needs one too.
void Json::Write(std::string& out) const {
    struct Writer {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool v) const { out += v ? "true" : "false"; }
        void operator()(std::int64_t v) const { out += std::to_string(v); }
        void operator()(double v) const { WriteNumber(v, out); }
        void operator()(const std::string& v) const { WriteJsonString(v, out); }
        void operator()(const Array& items) const {
            out += '[';
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (i) out += ", ";
                items[i].Write(out);
            }
            out += ']';
        }
        void operator()(const Object& fields) const {
            out += '{';
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i) out += ", ";
                WriteJsonString(fields[i].first, out);
                out += ": ";
                fields[i].second.Write(out);
            }
            out += '}';
        }
    };
    std::visit(Writer{out}, value_);
}

std::string Json::Dump() const {
    std::string out;
    Write(out);
    return out;
}

} // namespace Verdalune::Utils
