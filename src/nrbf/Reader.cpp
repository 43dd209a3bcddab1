#include "nrbf/Reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Verdalune::Nrbf {

std::string ReadError::ToString() const {
    return "offset " + std::to_string(offset) + ": " + message;
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // Names are ASCII: skip eight plain bytes at a time.
        if (n - i >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (n - i < len) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static constexpr std::uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

namespace {

struct Failure {
    std::size_t offset;
    std::string message;
};

const char* RecordName(std::uint8_t r) {
    switch (r) {
    case 0:
        return "SerializedStreamHeader";
    case 1:
        return "ClassWithId";
    case 2:
        return "SystemClassWithMembers";
    case 3:
        return "ClassWithMembers";
    case 4:
        return "SystemClassWithMembersAndTypes";
    case 5:
        return "ClassWithMembersAndTypes";
    case 6:
        return "BinaryObjectString";
    case 7:
        return "BinaryArray";
    case 8:
        return "MemberPrimitiveTyped";
    case 9:
        return "MemberReference";
    case 10:
        return "ObjectNull";
    case 11:
        return "MessageEnd";
    case 12:
        return "BinaryLibrary";
    case 13:
        return "ObjectNullMultiple256";
    case 14:
        return "ObjectNullMultiple";
    case 15:
        return "ArraySinglePrimitive";
    case 16:
        return "ArraySingleObject";
    case 17:
        return "ArraySingleString";
    default:
        return nullptr;
    }
}

// Smallest number of bytes one raw value of the type occupies.
std::size_t MinSize(PrimitiveType t) { return FixedSize(t) == 0 ? 1 : FixedSize(t); }

// Raw little-endian value of n <= 8 bytes.
std::uint64_t LittleEndian(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, n);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    }
    return v;
}

// Class shapes read before on this thread, by the exact bytes of their metadata
// and the names of the libraries it refers to. A file names the same few dozen
// shapes every time it is written; finding one here saves building it again and
// gives exactly what reading those bytes would give.
class ShapeCache {
public:
    struct Shape {
        std::uint8_t record;
        std::string key;
        std::vector<std::string> libraries;
        std::shared_ptr<const ClassInfo> info;
    };

    const Shape* Find(std::uint8_t record, std::string_view key) const {
        if (shapes_.empty()) return nullptr;
        for (std::size_t slot = Hash(record, key) & Mask;; slot = (slot + 1) & Mask) {
            const std::uint16_t entry = slots_[slot];
            if (entry == 0) return nullptr;
            const Shape& s = shapes_[entry - 1u];
            if (s.record == record && s.key == key) return &s;
        }
    }

    void Add(std::uint8_t record, std::string_view key, std::vector<std::string> libraries,
             std::shared_ptr<const ClassInfo> info) {
        // Bounded by what the shapes hold: crafted files full of shapes, or of
        // shapes with thousands of members, start it over rather than grow it.
        std::size_t cost = 2 * key.size() + MemberCost * info->memberNames.size();
        for (const std::string& library : libraries)
            cost += library.size();
        if (cost > MaxShapeBytes) return;
        if (shapes_.size() >= MaxShapes || bytes_ + cost > MaxBytes) Clear();
        std::size_t slot = Hash(record, key) & Mask;
        while (slots_[slot] != 0) {
            const Shape& s = shapes_[slots_[slot] - 1u];
            if (s.record == record && s.key == key) return;
            slot = (slot + 1) & Mask;
        }
        shapes_.push_back(Shape{record, std::string(key), std::move(libraries), std::move(info)});
        slots_[slot] = static_cast<std::uint16_t>(shapes_.size());
        bytes_ += cost;
    }

private:
    static constexpr std::size_t MaxShapes = 256, Slots = 1024, Mask = Slots - 1;
    static constexpr std::size_t MaxShapeBytes = 64u << 10, MaxBytes = 1u << 20;
    // Per member, besides its text (held twice: key and shape).
    static constexpr std::size_t MemberCost = sizeof(std::string) + sizeof(TypeInfo) + 32;

    static std::size_t Hash(std::uint8_t record, std::string_view key) {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (key.size() * 31 + record);
        const auto* p = reinterpret_cast<const std::uint8_t*>(key.data());
        auto mix = [&h](std::uint64_t word) {
            h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 29;
        };
        if (key.size() <= 128) {
            std::size_t i = 0;
            for (; i + 8 <= key.size(); i += 8)
                mix(LittleEndian(p + i, 8));
            mix(LittleEndian(p + i, key.size() - i));
        } else {
            // Sixteen words spread over a long key; a match is compared in full anyway.
            const std::size_t step = (key.size() - 8) / 15;
            for (std::size_t k = 0; k < 15; ++k)
                mix(LittleEndian(p + k * step, 8));
            mix(LittleEndian(p + key.size() - 8, 8));
        }
        h *= 0xC4CEB9FE1A85EC53ULL;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    void Clear() {
        shapes_.clear();
        std::fill(std::begin(slots_), std::end(slots_), std::uint16_t{0});
        bytes_ = 0;
    }

    std::vector<Shape> shapes_;
    std::uint16_t slots_[Slots] = {};
    std::size_t bytes_ = 0;
};

ShapeCache& ThreadShapes() {
    thread_local ShapeCache cache;
    return cache;
}

// An unresolved reference is an Object value whose bits hold (offset << 1) | 1
// and whose index holds the object id; resolved values have bits 0.
Value Unresolved(std::int32_t id, std::size_t offset) {
    Value v;
    v.kind = Value::Kind::Object;
    v.object = static_cast<Index>(id);
    v.bits = (static_cast<std::uint64_t>(offset) << 1) | 1u;
    return v;
}

class Parser {
public:
    Parser(std::span<const std::uint8_t> data, const ReadLimits& limits) : data_(data), limits_(limits) {}

    Document Run() {
        // Real files spend some 80 bytes per object; the vector grows if they spend less.
        doc_.objects.reserve(data_.size() / 64 + 16);
        doc_.classes.reserve(std::min<std::size_t>(data_.size() / 256 + 8, 256));
        // Ids count up through the file (value objects' down), a few dozen bytes apart.
        const std::size_t expectedIds = std::min<std::size_t>(data_.size() / 32 + 16, 1u << 16);
        ids_.Prepare(data_.size(), expectedIds);
        meta_.Prepare(data_.size(), expectedIds);
        if (data_.size() > limits_.maxInputBytes)
            Fail(0, "file larger than " + std::to_string(limits_.maxInputBytes) + " bytes");
        const std::size_t start = pos_;
        if (U8() != 0) Fail(start, "not a serialized stream: no header record");
        const std::int32_t rootId = I32();
        I32(); // header id: unused
        const std::size_t versionAt = pos_;
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0)
            Fail(versionAt,
                 "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t r = U8();
            switch (static_cast<RecordType>(r)) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                break;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                ReadClass(r, at, 1);
                break;
            case RecordType::BinaryObjectString:
                ReadStringRecord();
                break;
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                ReadArray(r, at, 1);
                break;
            case RecordType::MessageEnd:
                if (pos_ != data_.size())
                    Fail(pos_, std::to_string(data_.size() - pos_) +
                                   " trailing bytes after the end of the message");
                Resolve(rootId);
                return std::move(doc_);
            default:
                UnexpectedRecord(r, at, "at top level");
            }
        }
    }

private:
    [[noreturn]] void Fail(std::size_t at, std::string message) { throw Failure{at, std::move(message)}; }

    [[noreturn]] void UnexpectedRecord(std::uint8_t r, std::size_t at, const char* where) {
        if (const char* name = RecordName(r))
            Fail(at, std::string("unexpected ") + name + " record " + where);
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", r);
        Fail(at, std::string("unknown record type ") + hex);
    }

    std::size_t Remaining() const { return data_.size() - pos_; }

    void Need(std::size_t n) {
        if (Remaining() < n) Fail(pos_, "unexpected end of data");
    }
    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    std::uint64_t Fixed(std::size_t n) {
        Need(n);
        const std::uint64_t v = LittleEndian(data_.data() + pos_, n);
        pos_ += n;
        return v;
    }
    template <std::size_t N> std::uint64_t FixedN() {
        Need(N);
        std::uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, data_.data() + pos_, N);
        } else {
            v = LittleEndian(data_.data() + pos_, N);
        }
        pos_ += N;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(FixedN<4>())); }

    std::int32_t Count(const char* what) {
        const std::size_t at = pos_;
        const std::int32_t n = I32();
        if (n < 0) Fail(at, std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }

    std::string LengthPrefixed(const char* what) { return std::string(LengthPrefixedView(what)); }
    // The text in place in the data.
    std::string_view LengthPrefixedView(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = U8();
            if (shift == 28 && b > 0x07) Fail(at, std::string("bad length prefix of ") + what);
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > Remaining())
            Fail(at, std::string(what) + " of " + std::to_string(length) + " bytes exceeds the data");
        const std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        if (!IsValidUtf8(s)) Fail(at, std::string(what) + " is not valid UTF-8");
        pos_ += length;
        return s;
    }

    PrimitiveType PrimitiveCode() {
        const std::size_t at = pos_;
        const std::uint8_t c = U8();
        if (c == 0 || c == 4 || c > 16) Fail(at, "bad primitive type code " + std::to_string(c));
        return static_cast<PrimitiveType>(c);
    }

    Value Primitive(PrimitiveType t) {
        switch (t) {
        case PrimitiveType::Boolean:
            return Value::Bool(U8() != 0);
        case PrimitiveType::Char: {
            const std::size_t at = pos_;
            const std::uint8_t c = U8();
            std::size_t len = c < 0x80             ? 1
                              : (c & 0xE0) == 0xC0 ? 2
                              : (c & 0xF0) == 0xE0 ? 3
                              : (c & 0xF8) == 0xF0 ? 4
                                                   : 0;
            if (len == 0 || len - 1 > Remaining()) Fail(at, "bad UTF-8 character");
            std::string_view ch(reinterpret_cast<const char*>(data_.data() + at), len);
            if (!IsValidUtf8(ch)) Fail(at, "bad UTF-8 character");
            pos_ = at + len;
            std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
            for (std::size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (data_[at + k] & 0x3F);
            return Value::Raw(t, cp);
        }
        case PrimitiveType::Decimal: {
            Value v = Value::Raw(t, 0);
            v.object = doc_.AddString(LengthPrefixedView("decimal"));
            return v;
        }
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return Value::Raw(t, FixedN<4>());
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return Value::Raw(t, FixedN<8>());
        default:
            return Value::Raw(t, Fixed(MinSize(t)));
        }
    }

    TypeInfo AdditionalInfo(BinaryType bt) {
        TypeInfo t;
        t.type = bt;
        switch (bt) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            t.primitive = PrimitiveCode();
            break;
        case BinaryType::SystemClass:
            t.className = LengthPrefixed("class name");
            break;
        case BinaryType::Class: {
            t.className = LengthPrefixed("class name");
            const std::size_t libAt = pos_;
            t.library = Library(I32(), libAt);
            break;
        }
        default:
            break;
        }
        return t;
    }

    BinaryType BinaryTypeCode() {
        const std::size_t at = pos_;
        const std::uint8_t b = U8();
        if (b > 7) Fail(at, "bad member type code " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    const std::string* FindLibrary(std::int32_t id) {
        if (lastLibrary_ && lastLibraryId_ == id) return lastLibrary_;
        auto it = libraries_.find(id);
        if (it == libraries_.end()) return nullptr;
        lastLibraryId_ = id;
        lastLibrary_ = &it->second; // nodes stay put when the map grows
        return lastLibrary_;
    }
    const std::string& Library(std::int32_t id, std::size_t at) {
        const std::string* name = FindLibrary(id);
        if (!name) Fail(at, "unknown library id " + std::to_string(id));
        return *name;
    }

    void ReadLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = I32();
        std::string name = LengthPrefixed("library name");
        if (!libraries_.emplace(id, std::move(name)).second)
            Fail(at, "duplicate library id " + std::to_string(id));
    }

    // Reserves a pool slot for an object with a record id.
    Index Register(std::int32_t id, std::size_t at, Object::Kind kind) {
        if (id == 0) Fail(at, "object id 0");
        doc_.objects.emplace_back().kind = kind;
        const auto index = static_cast<Index>(doc_.objects.size() - 1);
        if (!ids_.Add(id, index)) Fail(at, "duplicate object id " + std::to_string(id));
        return index;
    }

    Index ReadStringRecord() {
        const std::size_t at = pos_;
        const std::int32_t id = I32();
        const std::string_view text = LengthPrefixedView("string");
        if (id == 0) Fail(at, "object id 0");
        const Index index = doc_.AddString(text);
        if (!ids_.Add(id, index)) Fail(at, "duplicate object id " + std::to_string(id));
        return index;
    }

    void CheckDepth(int depth, std::size_t at) {
        if (depth > limits_.maxDepth)
            Fail(at, "records nested deeper than " + std::to_string(limits_.maxDepth));
    }

    // The shape part of a class record, from its name to its library id.
    Index ReadMetadata(RecordType type) {
        const std::size_t start = pos_;
        std::size_t end = 0;
        if (ScanMetadata(type, start, end)) {
            const std::string_view key(reinterpret_cast<const char*>(data_.data() + start), end - start);
            if (const auto* shape = shapes_.Find(static_cast<std::uint8_t>(type), key))
                if (SameLibraries(shape->libraries)) {
                    pos_ = end;
                    return doc_.AddClassInfo(shape->info);
                }
        }
        ClassInfo ci;
        ci.name = LengthPrefixed("class name");
        const std::size_t countAt = pos_;
        const std::int32_t count = Count("member count");
        if (static_cast<std::size_t>(count) > Remaining())
            Fail(countAt, "member count " + std::to_string(count) + " exceeds the data");
        ci.memberNames.reserve(count);
        for (std::int32_t i = 0; i < count; ++i)
            ci.memberNames.push_back(LengthPrefixed("member name"));
        ci.hasTypes = type == RecordType::ClassWithMembersAndTypes ||
                      type == RecordType::SystemClassWithMembersAndTypes;
        if (ci.hasTypes) {
            std::vector<BinaryType> kinds;
            kinds.reserve(count);
            for (std::int32_t i = 0; i < count; ++i)
                kinds.push_back(BinaryTypeCode());
            ci.memberTypes.reserve(count);
            for (BinaryType bt : kinds)
                ci.memberTypes.push_back(AdditionalInfo(bt));
        } else {
            ci.memberTypes.assign(count, TypeInfo::Object());
        }
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            const std::size_t libAt = pos_;
            ci.library = Library(I32(), libAt);
        }
        const Index info = doc_.AddClassInfo(std::move(ci));
        // Well-formed now, so the scan succeeds and finds the same end.
        if (ScanMetadata(type, start, end) && end == pos_) {
            std::vector<std::string> libraries;
            libraries.reserve(libraryAt_.size());
            for (std::size_t at : libraryAt_)
                libraries.push_back(*FindLibrary(I32At(at)));
            const std::string_view key(reinterpret_cast<const char*>(data_.data() + start), end - start);
            shapes_.Add(static_cast<std::uint8_t>(type), key, std::move(libraries), doc_.classes[info]);
        }
        return info;
    }

    std::int32_t I32At(std::size_t at) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(data_.data() + at, 4)));
    }

    bool SameLibraries(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < libraryAt_.size(); ++i) {
            const std::string* name = FindLibrary(I32At(libraryAt_[i]));
            if (!name || *name != names[i]) return false;
        }
        return true;
    }

    // Walks class metadata without judging it: where it ends and where its library
    // ids are (in libraryAt_). False for anything out of the ordinary; the strict
    // reading then says what is wrong.
    bool ScanMetadata(RecordType type, std::size_t p, std::size_t& end) {
        libraryAt_.clear();
        const std::size_t n = data_.size();
        auto skipString = [&]() {
            std::uint32_t length = 0;
            for (int shift = 0; shift < 35; shift += 7) {
                if (p >= n) return false;
                const std::uint8_t b = data_[p++];
                length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                if ((b & 0x80) == 0) {
                    if (shift == 28 && b > 0x07) return false;
                    if (length > n - p) return false;
                    p += length;
                    return true;
                }
            }
            return false;
        };
        if (!skipString() || n - p < 4) return false;
        const std::int32_t count = I32At(p);
        p += 4;
        if (count < 0 || static_cast<std::size_t>(count) > n - p) return false;
        for (std::int32_t i = 0; i < count; ++i)
            if (!skipString()) return false;
        if (type == RecordType::ClassWithMembersAndTypes ||
            type == RecordType::SystemClassWithMembersAndTypes) {
            if (static_cast<std::size_t>(count) > n - p) return false;
            const std::size_t kinds = p;
            p += static_cast<std::size_t>(count);
            for (std::int32_t i = 0; i < count; ++i) {
                switch (data_[kinds + static_cast<std::size_t>(i)]) {
                case 0:
                case 7: {
                    if (p >= n) return false;
                    const std::uint8_t c = data_[p++];
                    if (c == 0 || c == 4 || c > 16) return false;
                    break;
                }
                case 3:
                    if (!skipString()) return false;
                    break;
                case 4:
                    if (!skipString() || n - p < 4) return false;
                    libraryAt_.push_back(p);
                    p += 4;
                    break;
                case 1:
                case 2:
                case 5:
                case 6:
                    break;
                default:
                    return false;
                }
            }
        }
        if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
            if (n - p < 4) return false;
            libraryAt_.push_back(p);
            p += 4;
        }
        end = p;
        return true;
    }

    Index ReadClass(std::uint8_t r, std::size_t at, int depth) {
        CheckDepth(depth, at);
        const auto type = static_cast<RecordType>(r);
        const std::size_t idAt = pos_;
        const std::int32_t id = I32();
        Index info;
        if (type == RecordType::ClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metaId = I32();
            const Index* found = meta_.Find(metaId);
            if (!found) Fail(metaAt, "class metadata id " + std::to_string(metaId) + " not defined before");
            info = *found;
        } else {
            info = ReadMetadata(type);
            meta_.Add(id, info); // a repeated id fails in Register below
        }
        const Index index = Register(id, idAt, Object::Kind::Class);
        doc_.objects[index].classInfo = info;
        doc_.objects[index].valueType = id < 0;

        // Shapes are shared and never changed: this one stays put while records
        // read below add others to the document.
        const ClassInfo& ci = *doc_.classes[info];
        const std::size_t n = ci.memberTypes.size();
        const std::size_t base = scratch_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TypeInfo& t = ci.memberTypes[i];
            if (t.type == BinaryType::Primitive) {
                scratch_.push_back(Primitive(t.primitive));
            } else {
                std::size_t nulls = 0;
                const Value v = RecordValue(depth, nullptr, nulls);
                scratch_.push_back(v);
            }
        }
        Settle(index, base);
        return index;
    }

    // One record in a member or array slot. nullRun is non-null inside arrays,
    // where a null-run record may stand for several slots (returned in nulls).
    Value RecordValue(int depth, const std::size_t* nullRunRoom, std::size_t& nulls) {
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t r = U8();
            switch (static_cast<RecordType>(r)) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                continue;
            case RecordType::ObjectNull:
                nulls = 1;
                return Value::Null();
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!nullRunRoom) UnexpectedRecord(r, at, "outside an array");
                const std::size_t n = r == 13 ? U8() : static_cast<std::size_t>(Count("null count"));
                if (n == 0) Fail(at, "empty null run");
                if (n > *nullRunRoom) Fail(at, "null run of " + std::to_string(n) + " overruns the array");
                nullSlots_ += n;
                if (nullSlots_ > limits_.maxNullRunSlots) Fail(at, "too many null slots");
                nulls = n;
                return Value::Null();
            }
            case RecordType::MemberReference: {
                const std::int32_t id = I32();
                return Unresolved(id, at);
            }
            case RecordType::BinaryObjectString:
                return Value::Ref(ReadStringRecord());
            case RecordType::MemberPrimitiveTyped:
                return Primitive(PrimitiveCode());
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return Value::Ref(ReadClass(r, at, depth + 1));
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return Value::Ref(ReadArray(r, at, depth + 1));
            default:
                UnexpectedRecord(r, at, nullRunRoom ? "in an array" : "in a member");
            }
        }
    }

    Index ReadArray(std::uint8_t r, std::size_t at, int depth) {
        CheckDepth(depth, at);
        const auto type = static_cast<RecordType>(r);
        const std::size_t idAt = pos_;
        const std::int32_t id = I32();
        std::int32_t length = 0;
        Index element;
        if (type == RecordType::BinaryArray) {
            const std::size_t kindAt = pos_;
            const std::uint8_t kind = U8();
            const std::int32_t rank = I32();
            if (kind > 5) Fail(kindAt, "bad array kind " + std::to_string(kind));
            if ((kind != 0 && kind != 1) || rank != 1)
                Fail(kindAt,
                     "unsupported array kind " + std::to_string(kind) + " of rank " + std::to_string(rank));
            length = Count("array length");
            const BinaryType bt = BinaryTypeCode();
            element = bt == BinaryType::Object || bt == BinaryType::String ? SimpleType(bt, PrimitiveType::None)
                      : bt == BinaryType::Primitive ? SimpleType(bt, PrimitiveCode())
                                                    : doc_.AddType(AdditionalInfo(bt));
        } else if (type == RecordType::ArraySinglePrimitive) {
            length = Count("array length");
            element = SimpleType(BinaryType::Primitive, PrimitiveCode());
        } else {
            length = Count("array length");
            element = SimpleType(type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object,
                                 PrimitiveType::None);
        }
        const Index index = Register(id, idAt, Object::Kind::Array);
        doc_.objects[index].elementType = element;

        const std::size_t n = static_cast<std::size_t>(length);
        const std::size_t base = scratch_.size();
        if (const TypeInfo& e = *doc_.types[element]; e.type == BinaryType::Primitive) {
            const PrimitiveType p = e.primitive;
            if (n > Remaining() / MinSize(p))
                Fail(idAt, "array length " + std::to_string(n) + " exceeds the data");
            scratch_.reserve(base + n);
            for (std::size_t i = 0; i < n; ++i)
                scratch_.push_back(Primitive(p));
        } else {
            // Slots grow as records fill them: null runs may make an array far
            // longer than its bytes, within the null-slot limit.
            std::size_t filled = 0;
            while (filled < n) {
                const std::size_t room = n - filled;
                std::size_t nulls = 1;
                const Value v = RecordValue(depth, &room, nulls);
                if (nulls > 1)
                    scratch_.resize(scratch_.size() + nulls);
                else
                    scratch_.push_back(v);
                filled += nulls;
            }
        }
        Settle(index, base);
        return index;
    }

    void ResolveValue(Value& v) {
        if (v.kind != Value::Kind::Object || (v.bits & 1u) == 0) return;
        const auto id = static_cast<std::int32_t>(v.object);
        const auto at = static_cast<std::size_t>(v.bits >> 1);
        const Index* found = ids_.Find(id);
        if (!found) Fail(at, "reference to undefined object id " + std::to_string(id));
        // Value-type objects live inline in one slot; a reference to one (possibly
        // to itself) is a cycle no graph can hold.
        if (id < 0) Fail(at, "reference to inline value object id " + std::to_string(id));
        v = Value::Ref(*found);
    }

    // Moves the values read since base from the scratch stack into the object.
    void Settle(Index object, std::size_t base) {
        doc_.SetValues(object, std::span<const Value>(scratch_.data() + base, scratch_.size() - base));
        scratch_.resize(base);
    }

    // The document's type entry for an element type without names: one per
    // kind, shared by every array of it.
    Index SimpleType(BinaryType bt, PrimitiveType p) {
        Index& known = simpleTypes_[bt == BinaryType::Primitive ? static_cast<std::size_t>(p)
                                    : bt == BinaryType::String  ? 17
                                                                : 18];
        if (known == NoType) {
            static const auto shared = [] {
                std::array<std::shared_ptr<const TypeInfo>, 19> t;
                for (std::size_t c = 0; c < 17; ++c)
                    t[c] = std::make_shared<const TypeInfo>(TypeInfo::Primitive(static_cast<PrimitiveType>(c)));
                t[17] = std::make_shared<const TypeInfo>(TypeInfo::String());
                t[18] = std::make_shared<const TypeInfo>(TypeInfo::Object());
                return t;
            }();
            known = doc_.AddType(shared[&known - simpleTypes_.data()]);
        }
        return known;
    }

    void Resolve(std::int32_t rootId) {
        for (Object& o : doc_.objects)
            for (Value& v : o.Values())
                ResolveValue(v);
        const Index* found = ids_.Find(rootId);
        if (!found) Fail(1, "root object id " + std::to_string(rootId) + " not in the data");
        doc_.root = *found;
    }

    std::span<const std::uint8_t> data_;
    const ReadLimits& limits_;
    std::size_t pos_ = 0;
    Document doc_;
    // Object id -> pool index. Real ids count up from 1 (value objects down from
    // -1) and stay below the number of bytes; others go to the map.
    class IdTable {
    public:
        // expected: about how many ids the data will hold, to grow the tables once.
        void Prepare(std::size_t bytes, std::size_t expected) {
            bound_ = static_cast<std::int64_t>(std::min<std::size_t>(bytes, 1u << 24));
            positive_.reserve(expected);
            negative_.reserve(expected);
        }
        bool Add(std::int32_t id, Index index) {
            if (std::int64_t slot = Slot(id); slot >= 0) {
                auto& v = id > 0 ? positive_ : negative_;
                if (v.size() <= static_cast<std::size_t>(slot))
                    v.resize(static_cast<std::size_t>(slot) + 1 + v.size() / 2, None);
                if (v[static_cast<std::size_t>(slot)] != None) return false;
                v[static_cast<std::size_t>(slot)] = index;
                return true;
            }
            return others_.emplace(id, index).second;
        }
        const Index* Find(std::int32_t id) const {
            if (std::int64_t slot = Slot(id); slot >= 0) {
                const auto& v = id > 0 ? positive_ : negative_;
                if (static_cast<std::size_t>(slot) < v.size() && v[static_cast<std::size_t>(slot)] != None)
                    return &v[static_cast<std::size_t>(slot)];
                return nullptr;
            }
            auto it = others_.find(id);
            return it == others_.end() ? nullptr : &it->second;
        }

    private:
        static constexpr Index None = ~Index{0};
        std::int64_t Slot(std::int32_t id) const {
            const std::int64_t magnitude = id > 0 ? id : -static_cast<std::int64_t>(id);
            return id != 0 && magnitude <= bound_ ? magnitude : -1;
        }
        std::int64_t bound_ = 0;
        std::vector<Index> positive_, negative_;
        std::unordered_map<std::int32_t, Index> others_;
    };
    IdTable ids_;
    IdTable meta_; // object id of a record with metadata -> its class info
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::int32_t lastLibraryId_ = 0;
    const std::string* lastLibrary_ = nullptr;
    std::vector<std::size_t> libraryAt_; // scratch of ScanMetadata
    ShapeCache& shapes_ = ThreadShapes();
    std::size_t nullSlots_ = 0;
    std::vector<Value> scratch_; // values of the records being read, innermost last
    static constexpr Index NoType = ~Index{0};
    std::array<Index, 19> simpleTypes_ = MakeNoTypes();
    static constexpr std::array<Index, 19> MakeNoTypes() {
        std::array<Index, 19> a{};
        a.fill(NoType);
        return a;
    }
};

} // namespace

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    ReadResult result;
    try {
        Parser parser(bytes, limits);
        result.document = parser.Run();
    } catch (const Failure& f) {
        result.error = ReadError{f.message, f.offset};
    } catch (const std::bad_alloc&) {
        result.error = ReadError{"out of memory", 0};
    }
    return result;
}

} // namespace Verdalune::Nrbf
