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
std::size_t MinSize(PrimitiveType t) {
    return FixedSize(t) == 0 ? 1 : FixedSize(t);
}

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

// Raw little-endian value of a fixed-size primitive (1, 2, 4 or 8 bytes).
inline std::uint64_t Load(const std::uint8_t* p, std::size_t size) {
    switch (size) {
    case 1:
        return p[0];
    case 2:
        return LittleEndian(p, 2);
    case 4:
        return LittleEndian(p, 4);
    default:
        return LittleEndian(p, 8);
    }
}

// What reading the bytes of one class record's metadata (or of one array's
// element type) gives, with what it takes to know the same bytes again: the bytes
// themselves and the names of the libraries they referred to. Never changed once
// made: documents share the class info inside it.
struct Shape {
    std::uint8_t record = 0;              // the record type; BinaryArray for an element type
    std::string key;                      // the metadata bytes, exactly
    std::vector<std::uint32_t> libraryAt; // offsets in key of the library ids, in order
    std::vector<std::string> libraries;   // the names those ids stood for
    ClassInfo info;
    TypeInfo element; // element types only
    // Per member: its primitive type, or None for a slot that holds a record. The
    // member loop reads this, not the member types.
    std::vector<PrimitiveType> plan;
    bool flat = false;        // every member is a primitive: nothing nests inside
    bool fixed = false;       // flat, and every member of a fixed size
    std::size_t minBytes = 0; // flat: the least bytes the members occupy

    void Plan() {
        plan.reserve(info.memberTypes.size());
        flat = fixed = true;
        for (const TypeInfo& t : info.memberTypes) {
            const bool primitive = t.type == BinaryType::Primitive;
            plan.push_back(primitive ? t.primitive : PrimitiveType::None);
            flat = flat && primitive;
            fixed = fixed && primitive && FixedSize(t.primitive) != 0;
            if (primitive) minBytes += MinSize(t.primitive);
        }
        fixed = fixed && flat;
    }
};
using ShapeRef = std::shared_ptr<const Shape>;

// Shapes read before on this thread, by the exact bytes of their metadata and the
// names of the libraries it refers to. A file names the same few dozen shapes, in
// the same order, every time it is written; finding one here saves building it
// again and gives exactly what reading those bytes would give.
class ShapeCache {
public:
    static constexpr int None = -1;

    const ShapeRef& At(int i) const { return shapes_[static_cast<std::size_t>(i)]; }

    int Find(std::uint8_t record, std::string_view key) const {
        if (shapes_.empty()) return None;
        for (std::size_t slot = Hash(record, key) & Mask;; slot = (slot + 1) & Mask) {
            const std::uint16_t entry = slots_[slot];
            if (entry == 0) return None;
            const Shape& s = *shapes_[entry - 1u];
            if (s.record == record && s.key == key) return entry - 1;
        }
    }

    // The shape's position, or None when it is not kept (too big, or those bytes
    // are kept already with other libraries).
    int Add(ShapeRef shape) {
        // Bounded by what the shapes hold: crafted files full of shapes, or of
        // shapes with thousands of members, start it over rather than grow it.
        std::size_t cost = 2 * shape->key.size() + MemberCost * shape->info.memberNames.size();
        for (const std::string& library : shape->libraries)
            cost += library.size();
        if (cost > MaxShapeBytes) return None;
        if (shapes_.size() >= MaxShapes || bytes_ + cost > MaxBytes) Clear();
        std::size_t slot = Hash(shape->record, shape->key) & Mask;
        while (slots_[slot] != 0) {
            const Shape& s = *shapes_[slots_[slot] - 1u];
            if (s.record == shape->record && s.key == shape->key) return None;
            slot = (slot + 1) & Mask;
        }
        shapes_.push_back(std::move(shape));
        slots_[slot] = static_cast<std::uint16_t>(shapes_.size());
        next_[shapes_.size() - 1] = None;
        bytes_ += cost;
        return static_cast<int>(shapes_.size() - 1);
    }

    // The class shapes of a file come in the order they came last time: each
    // remembers the one used after it, and the first of a file is remembered too.
    void Begin() { last_ = None; }
    int Predicted() const { return last_ == None ? first_ : next_[static_cast<std::size_t>(last_)]; }
    void Used(int i) {
        (last_ == None ? first_ : next_[static_cast<std::size_t>(last_)]) = i;
        last_ = i;
    }

private:
    static constexpr std::size_t MaxShapes = 256, Slots = 1024, Mask = Slots - 1;
    static constexpr std::size_t MaxShapeBytes = 64u << 10, MaxBytes = 1u << 20;
    // Per member, besides its text (held twice: key and shape) and its plan.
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
        first_ = None;
        last_ = None;
    }

    std::vector<ShapeRef> shapes_;
    std::uint16_t slots_[Slots] = {};
    int next_[MaxShapes] = {};
    int first_ = None;
    int last_ = None;
    std::size_t bytes_ = 0;
};

// Values are stored field by field. A whole Value made aside and assigned is
// copied as two overlapping words read back from where it was just written,
// which stalls the processor's store forwarding in the record loops.
inline void Store(Value& out, const Value& v) {
    out.bits = v.bits;
    out.object = v.object;
    out.kind = v.kind;
    out.type = v.type;
}
inline void StorePrimitive(Value& out, PrimitiveType t, std::uint64_t bits) {
    out.bits = bits;
    out.object = 0;
    out.kind = Value::Kind::Primitive;
    out.type = t;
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

// Values of the records being read, innermost last. Grows, never shrinks.
class ValueStack {
public:
    std::size_t Size() const { return top_; }
    const Value* At(std::size_t i) const { return values_.data() + i; }
    void Push(const Value& v) {
        if (top_ == values_.size()) Grow(1);
        Store(values_[top_++], v);
    }
    // The next slot, to fill in.
    Value& PushSlot() {
        if (top_ == values_.size()) Grow(1);
        return values_[top_++];
    }
    void PushNulls(std::size_t n) {
        if (values_.size() - top_ < n) Grow(n);
        std::fill_n(values_.data() + top_, n, Value::Null());
        top_ += n;
    }
    void Drop(std::size_t to) { top_ = to; }
    void Trim() {
        if (values_.size() > 4096) values_ = {};
        top_ = 0;
    }

private:
    void Grow(std::size_t n) { values_.resize(std::max({top_ + n, 2 * values_.size(), std::size_t{64}})); }
    std::vector<Value> values_;
    std::size_t top_ = 0;
};

// Object id -> pool index. Real ids count up from 1 (value objects down from
// -1) and stay below the number of bytes; others go to the map.
class IdTable {
public:
    static constexpr Index None = ~Index{0};

    // Empties the table for data of this many bytes.
    void Begin(std::size_t bytes) {
        if (++reading_ == 0) { // after four billion readings: stamps start over
            std::fill(slots_.begin(), slots_.end(), Slot{});
            reading_ = 1;
        }
        if (!others_.empty()) others_ = {};
        bound_ = static_cast<std::uint32_t>(std::min<std::size_t>(bytes, 1u << 24));
    }
    // Lets go of what a big file grew.
    void Trim() {
        if (slots_.size() > KeptSlots) slots_ = {};
        if (!others_.empty()) others_ = {};
    }
    // info: the class info of the metadata the object's record carries, or None.
    bool Add(std::int32_t id, Index index, Index info) {
        const std::uint32_t m = Magnitude(id);
        const std::size_t z = Place(id, m);
        if (m - 1u >= bound_ || z >= slots_.size()) return AddElsewhere(id, index, info);
        if (slots_[z].reading == reading_) return false;
        slots_[z] = {reading_, index, info};
        return true;
    }
    // The class info of the metadata the record with this id carried, or None.
    Index Metadata(std::int32_t id) const {
        const std::uint32_t m = Magnitude(id);
        if (m - 1u >= bound_) return MetadataElsewhere(id);
        const std::size_t z = Place(id, m);
        return z < slots_.size() && slots_[z].reading == reading_ ? slots_[z].info : None;
    }
    // The pool index + 1; 0 for an id not in the table.
    Index Find(std::int32_t id) const {
        const std::uint32_t m = Magnitude(id);
        if (m - 1u >= bound_) return FindElsewhere(id);
        const std::size_t z = Place(id, m);
        return z < slots_.size() && slots_[z].reading == reading_ ? slots_[z].index + 1 : 0;
    }

private:
    // Out of line: the table grows, or the id is beyond it.
    [[gnu::noinline]] bool AddElsewhere(std::int32_t id, Index index, Index info) {
        if (const std::uint32_t m = Magnitude(id); m - 1u < bound_) {
            slots_.resize(std::max<std::size_t>(Place(id, m) + 1 + slots_.size() / 2, 128));
            return Add(id, index, info);
        }
        return others_.emplace(id, Entry{index, info}).second;
    }
    [[gnu::noinline]] Index FindElsewhere(std::int32_t id) const {
        auto it = others_.find(id);
        return it == others_.end() ? 0 : it->second.index + 1;
    }
    [[gnu::noinline]] Index MetadataElsewhere(std::int32_t id) const {
        auto it = others_.find(id);
        return it == others_.end() ? None : it->second.info;
    }

    static constexpr std::size_t KeptSlots = 1u << 14;
    static std::uint32_t Magnitude(std::int32_t id) {
        return id < 0 ? 0u - static_cast<std::uint32_t>(id) : static_cast<std::uint32_t>(id);
    }
    // Positive and negative ids interleaved: both kinds count from 1.
    static std::size_t Place(std::int32_t id, std::uint32_t magnitude) {
        return (std::size_t{magnitude} << 1) | static_cast<std::size_t>(id < 0);
    }
    // A slot is set when stamped with the current reading: nothing to clear
    // between files.
    struct Slot {
        std::uint32_t reading = 0;
        Index index = 0;
        Index info = None;
        std::uint32_t unused = 0; // a power-of-two size: indexing is a shift
    };
    struct Entry {
        Index index;
        Index info;
    };
    std::vector<Slot> slots_;
    std::uint32_t reading_ = 0;
    std::uint32_t bound_ = 0; // ids of a greater magnitude go to the map
    std::unordered_map<std::int32_t, Entry> others_;
};

// Library names, in place in the data.
struct LibraryName {
    std::int32_t id;
    std::string_view name;
};

// Reads files, one at a time. Each thread keeps one, with its tables, shapes
// and scratch storage, so that reading a file costs no allocation besides the
// document's own.
class Parser {
public:
    Document Run(std::span<const std::uint8_t> data, const ReadLimits& limits) {
        Begin(data, limits);
        const std::size_t classes = std::min<std::size_t>(size_ / 256 + 8, 256);
        doc_.classes.reserve(classes);
        doc_.types.reserve(16);
        shapes_.Begin();
        if (size_ > limits_->maxInputBytes)
            FailWith(0,
                     [&] { return "file larger than " + std::to_string(limits_->maxInputBytes) + " bytes"; });
        const std::size_t start = pos_;
        if (U8() != 0) Fail(start, "not a serialized stream: no header record");
        const std::int32_t rootId = I32();
        I32(); // header id: unused
        const std::size_t versionAt = pos_;
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0)
            FailWith(versionAt, [&] {
                return "unsupported format version " + std::to_string(major) + "." + std::to_string(minor);
            });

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
                if (pos_ != size_)
                    FailWith(pos_, [&] {
                        return std::to_string(size_ - pos_) + " trailing bytes after the end of the message";
                    });
                Resolve(rootId);
                doc_.objects.assign(pool_.begin(), pool_.begin() + static_cast<std::ptrdiff_t>(objectCount_));
                return std::move(doc_);
            default:
                UnexpectedRecord(r, at, "at top level");
            }
        }
    }

private:
    // Out of line and cold, like every path that fails: the reading's hot paths
    // stay small. A message to build is built only when failing.
    [[noreturn, gnu::noinline, gnu::cold]] void Fail(std::size_t at, const char* message) {
        throw Failure{at, message};
    }
    template <class Message>
    [[noreturn, gnu::noinline, gnu::cold]] void FailWith(std::size_t at, Message message) {
        throw Failure{at, message()};
    }

    [[noreturn, gnu::noinline, gnu::cold]] void UnexpectedRecord(std::uint8_t r, std::size_t at,
                                                                 const char* where) {
        if (const char* name = RecordName(r))
            FailWith(at, [&] { return std::string("unexpected ") + name + " record " + where; });
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", r);
        FailWith(at, [&] { return std::string("unknown record type ") + hex; });
    }

    [[noreturn, gnu::noinline, gnu::cold]] void EndOfData() { Fail(pos_, "unexpected end of data"); }

    std::size_t Remaining() const { return size_ - pos_; }

    void Need(std::size_t n) {
        if (Remaining() < n) EndOfData();
    }
    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    std::uint64_t Fixed(std::size_t n) {
        Need(n);
        const std::uint64_t v = LittleEndian(data_ + pos_, n);
        pos_ += n;
        return v;
    }
    template <std::size_t N> std::uint64_t FixedN() {
        Need(N);
        std::uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, data_ + pos_, N);
        } else {
            v = LittleEndian(data_ + pos_, N);
        }
        pos_ += N;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(FixedN<4>())); }
    std::int32_t I32At(std::size_t at) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(data_ + at, 4)));
    }

    std::int32_t Count(const char* what) {
        const std::size_t at = pos_;
        const std::int32_t n = I32();
        if (n < 0) FailWith(at, [&] { return std::string("negative ") + what + " " + std::to_string(n); });
        return n;
    }

    std::string LengthPrefixed(const char* what) { return std::string(LengthPrefixedView(what)); }
    // The text in place in the data.
    std::string_view LengthPrefixedView(const char* what) {
        const std::size_t at = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = U8();
            if (shift == 28 && b > 0x07)
                FailWith(at, [&] { return std::string("bad length prefix of ") + what; });
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > Remaining())
            FailWith(at, [&] {
                return std::string(what) + " of " + std::to_string(length) + " bytes exceeds the data";
            });
        const std::string_view s(reinterpret_cast<const char*>(data_ + pos_), length);
        if (!IsValidUtf8(s)) FailWith(at, [&] { return std::string(what) + " is not valid UTF-8"; });
        pos_ += length;
        return s;
    }

    PrimitiveType PrimitiveCode() {
        const std::size_t at = pos_;
        const std::uint8_t c = U8();
        if (c == 0 || c == 4 || c > 16)
            FailWith(at, [&] { return "bad primitive type code " + std::to_string(c); });
        return static_cast<PrimitiveType>(c);
    }

    // A primitive slot: values of a fixed size read here, the others (and the
    // end of the data) in Primitive.
    void Member(PrimitiveType t, Value& out) {
        const std::size_t size = FixedSize(t);
        if (size == 0 || Remaining() < size) return Store(out, Primitive(t));
        std::uint64_t bits = Load(data_ + pos_, size);
        if (t == PrimitiveType::Boolean) bits = bits != 0;
        pos_ += size;
        StorePrimitive(out, t, bits);
    }

    [[gnu::noinline]] Value Primitive(PrimitiveType t) {
        switch (t) {
        case PrimitiveType::Boolean:
            return Value::Bool(U8() != 0);
        case PrimitiveType::Char:
            return Char();
        case PrimitiveType::Decimal:
            return Decimal();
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

    // Rare, out of line: Primitive stays small.
    [[gnu::noinline]] Value Decimal() {
        Value v = Value::Raw(PrimitiveType::Decimal, 0);
        v.object = AddString(LengthPrefixedView("decimal"));
        return v;
    }
    [[gnu::noinline]] Value Char() {
        const std::size_t at = pos_;
        const std::uint8_t c = U8();
        std::size_t len = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
        if (len == 0 || len - 1 > Remaining()) Fail(at, "bad UTF-8 character");
        std::string_view ch(reinterpret_cast<const char*>(data_ + at), len);
        if (!IsValidUtf8(ch)) Fail(at, "bad UTF-8 character");
        pos_ = at + len;
        std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (data_[at + k] & 0x3F);
        return Value::Raw(PrimitiveType::Char, cp);
    }

    // n values of fixed-size types whose bytes are known to be there.
    void FixedValues(const PrimitiveType* types, std::size_t n, Value* out) {
        const std::uint8_t* p = data_ + pos_;
        for (std::size_t i = 0; i < n; ++i) {
            const PrimitiveType t = types[i];
            const std::size_t size = FixedSize(t);
            std::uint64_t bits = Load(p, size);
            if (t == PrimitiveType::Boolean) bits = bits != 0;
            StorePrimitive(out[i], t, bits);
            p += size;
        }
        pos_ = static_cast<std::size_t>(p - data_);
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
            libraryAt_.push_back(libAt);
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
        if (b > 7) FailWith(at, [&] { return "bad member type code " + std::to_string(b); });
        return static_cast<BinaryType>(b);
    }

    static constexpr std::size_t FewLibraries = 8; // more are found through a map

    const std::string_view* FindLibrary(std::int32_t id) {
        if (lastLibrary_ < libraries_.size() && libraries_[lastLibrary_].id == id)
            return &libraries_[lastLibrary_].name;
        std::size_t i = 0;
        if (libraries_.size() <= FewLibraries) {
            while (i < libraries_.size() && libraries_[i].id != id)
                ++i;
            if (i == libraries_.size()) return nullptr;
        } else {
            auto it = libraryIndex_.find(id);
            if (it == libraryIndex_.end()) return nullptr;
            i = it->second;
        }
        lastLibrary_ = i;
        return &libraries_[i].name;
    }
    std::string Library(std::int32_t id, std::size_t at) {
        const std::string_view* name = FindLibrary(id);
        if (!name) FailWith(at, [&] { return "unknown library id " + std::to_string(id); });
        return std::string(*name);
    }

    void ReadLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = I32();
        const std::string_view name = LengthPrefixedView("library name");
        if (FindLibrary(id)) FailWith(at, [&] { return "duplicate library id " + std::to_string(id); });
        libraries_.push_back({id, name});
        if (libraries_.size() == FewLibraries + 1)
            for (std::size_t i = 0; i < libraries_.size(); ++i)
                libraryIndex_.emplace(libraries_[i].id, i);
        else if (libraries_.size() > FewLibraries + 1)
            libraryIndex_.emplace(id, libraries_.size() - 1);
    }

    // The pool is built here and copied into the document at the end, so that
    // adding an object is a plain store.
    Index Append(const Object& o) {
        if (objectCount_ == pool_.size()) GrowPool();
        pool_[objectCount_] = o;
        return static_cast<Index>(objectCount_++);
    }
    [[gnu::noinline]] void GrowPool() { pool_.resize(std::max<std::size_t>(2 * pool_.size(), 256)); }

    // Gives an object n values in the document's arena, to fill in.
    Value* NewValues(Index object, std::size_t n) {
        Value* out = doc_.NewValues(n);
        pool_[object].data = out;
        pool_[object].size = static_cast<std::uint32_t>(n);
        return out;
    }

    Index AddString(std::string_view text) { return Append(doc_.MakeString(text)); }

    // Reserves a pool slot for an object with a record id; info: the class info
    // of the metadata the record carries, if it does.
    Index Register(std::int32_t id, std::size_t at, const Object& o, Index info = IdTable::None) {
        if (id == 0) Fail(at, "object id 0");
        const Index index = Append(o);
        if (!ids_.Add(id, index, info))
            FailWith(at, [&] { return "duplicate object id " + std::to_string(id); });
        return index;
    }

    Index ReadStringRecord() {
        const std::size_t at = pos_;
        const std::int32_t id = I32();
        const std::string_view text = LengthPrefixedView("string");
        if (id == 0) Fail(at, "object id 0");
        const Index index = AddString(text);
        if (!ids_.Add(id, index, IdTable::None))
            FailWith(at, [&] { return "duplicate object id " + std::to_string(id); });
        return index;
    }

    void CheckDepth(int depth, std::size_t at) {
        if (depth > limits_->maxDepth)
            FailWith(at, [&] { return "records nested deeper than " + std::to_string(limits_->maxDepth); });
    }

    // True when the data at `at` holds the shape's bytes, naming the same libraries.
    bool Holds(const Shape& s, std::uint8_t record, std::size_t at) {
        return s.record == record && s.key.size() <= size_ - at &&
               std::memcmp(data_ + at, s.key.data(), s.key.size()) == 0 && SameLibraries(s, at);
    }

    // The same bytes give the same library id positions; the ids must stand for
    // the same names in this file.
    bool SameLibraries(const Shape& s, std::size_t at) {
        for (std::size_t i = 0; i < s.libraryAt.size(); ++i) {
            const std::string_view* name = FindLibrary(I32At(at + s.libraryAt[i]));
            if (!name || *name != s.libraries[i]) return false;
        }
        return true;
    }

    // Where the strict reading started: the shape of what it read from there.
    std::shared_ptr<Shape> NewShape(std::uint8_t record, std::size_t start) {
        auto shape = std::make_shared<Shape>();
        shape->record = record;
        shape->key.assign(reinterpret_cast<const char*>(data_ + start), pos_ - start);
        shape->libraryAt.reserve(libraryAt_.size());
        shape->libraries.reserve(libraryAt_.size());
        for (std::size_t at : libraryAt_) {
            shape->libraryAt.push_back(static_cast<std::uint32_t>(at - start));
            shape->libraries.emplace_back(*FindLibrary(I32At(at)));
        }
        return shape;
    }

    Index AddShape(const ShapeRef& shape) {
        infos_.push_back(shape.get());
        // Shares the shape: the document keeps it alive whatever the cache does.
        return doc_.AddClassInfo(std::shared_ptr<const ClassInfo>(shape, &shape->info));
    }

    // The shape part of a class record, from its name to its library id. Out of
    // line, as is reading new shapes: the record loop stays small.
    [[gnu::noinline]] Index ReadMetadata(RecordType type) {
        const std::size_t start = pos_;
        const auto record = static_cast<std::uint8_t>(type);
        // Most likely the shape that followed the last one the last time; else any
        // shape with these bytes.
        int found = shapes_.Predicted();
        if (found == ShapeCache::None || !Holds(*shapes_.At(found), record, start)) {
            found = ShapeCache::None;
            if (std::size_t end = 0; ScanMetadata(type, start, end)) {
                const std::string_view key(reinterpret_cast<const char*>(data_ + start), end - start);
                found = shapes_.Find(record, key);
                if (found != ShapeCache::None && !SameLibraries(*shapes_.At(found), start))
                    found = ShapeCache::None;
            }
        }
        if (found != ShapeCache::None) {
            const ShapeRef& shape = shapes_.At(found);
            pos_ = start + shape->key.size();
            shapes_.Used(found);
            return AddShape(shape);
        }
        return ReadNewMetadata(type, start);
    }

    [[gnu::noinline]] Index ReadNewMetadata(RecordType type, std::size_t start) {
        const auto record = static_cast<std::uint8_t>(type);
        ClassInfo ci;
        libraryAt_.clear();
        ci.name = LengthPrefixed("class name");
        const std::size_t countAt = pos_;
        const std::int32_t count = Count("member count");
        if (static_cast<std::size_t>(count) > Remaining())
            FailWith(countAt, [&] { return "member count " + std::to_string(count) + " exceeds the data"; });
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
            libraryAt_.push_back(libAt);
        }
        std::shared_ptr<Shape> made = NewShape(record, start);
        made->info = std::move(ci);
        made->Plan();
        const ShapeRef shape = std::move(made);
        if (const int added = shapes_.Add(shape); added != ShapeCache::None) shapes_.Used(added);
        return AddShape(shape);
    }

    // The element type of a BinaryArray of classes, the type code at `at`.
    [[gnu::noinline]] Index ClassElement(BinaryType bt, std::size_t at) {
        const auto record = static_cast<std::uint8_t>(RecordType::BinaryArray);
        std::size_t end = pos_;
        if (SkipString(end) && (bt == BinaryType::SystemClass || size_ - end >= 4)) {
            if (bt == BinaryType::Class) end += 4;
            const std::string_view key(reinterpret_cast<const char*>(data_ + at), end - at);
            if (const int found = shapes_.Find(record, key);
                found != ShapeCache::None && SameLibraries(*shapes_.At(found), at)) {
                const ShapeRef& shape = shapes_.At(found);
                pos_ = end;
                return doc_.AddType(std::shared_ptr<const TypeInfo>(shape, &shape->element));
            }
        }
        libraryAt_.clear();
        TypeInfo element = AdditionalInfo(bt);
        std::shared_ptr<Shape> made = NewShape(record, at);
        made->element = std::move(element);
        const ShapeRef shape = std::move(made);
        shapes_.Add(shape);
        return doc_.AddType(std::shared_ptr<const TypeInfo>(shape, &shape->element));
    }

    // Steps over a length-prefixed string without judging its text. False for
    // anything out of the ordinary; the strict reading then says what is wrong.
    bool SkipString(std::size_t& p) const {
        std::uint32_t length = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (p >= size_) return false;
            const std::uint8_t b = data_[p++];
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                if (shift == 28 && b > 0x07) return false;
                if (length > size_ - p) return false;
                p += length;
                return true;
            }
        }
        return false;
    }

    // Walks class metadata without judging it: where it ends. False for anything
    // out of the ordinary; the strict reading then says what is wrong.
    bool ScanMetadata(RecordType type, std::size_t p, std::size_t& end) const {
        const std::size_t n = size_;
        if (!SkipString(p) || n - p < 4) return false;
        const std::int32_t count = I32At(p);
        p += 4;
        if (count < 0 || static_cast<std::size_t>(count) > n - p) return false;
        for (std::int32_t i = 0; i < count; ++i)
            if (!SkipString(p)) return false;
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
                    if (!SkipString(p)) return false;
                    break;
                case 4:
                    if (!SkipString(p) || n - p < 4) return false;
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
            info = ids_.Metadata(metaId);
            if (info == IdTable::None)
                FailWith(metaAt, [&] {
                    return "class metadata id " + std::to_string(metaId) + " not defined before";
                });
        } else {
            info = ReadMetadata(type);
        }
        Object o;
        o.classInfo = info;
        o.valueType = id < 0;
        const Index index = Register(id, idAt, o, type == RecordType::ClassWithId ? IdTable::None : info);

        // Shapes are shared and never changed: this one stays put while records
        // read below add others to the document.
        const Shape& shape = *infos_[info];
        const std::size_t n = shape.plan.size();
        if (shape.flat && Remaining() >= shape.minBytes) {
            // Only primitives, their bytes there: straight into place.
            Value* out = NewValues(index, n);
            if (shape.fixed) {
                FixedValues(shape.plan.data(), n, out);
            } else {
                for (std::size_t i = 0; i < n; ++i)
                    Member(shape.plan[i], out[i]);
            }
            return index;
        }
        if (InPlace(n)) {
            Value* out = NewValues(index, n);
            for (std::size_t i = 0; i < n; ++i) {
                if (const PrimitiveType p = shape.plan[i]; p != PrimitiveType::None)
                    Member(p, out[i]);
                else
                    SlotRecord(depth, nullptr, out + i);
            }
            return index;
        }
        const std::size_t base = stack_.Size();
        for (std::size_t i = 0; i < n; ++i) {
            if (const PrimitiveType p = shape.plan[i]; p != PrimitiveType::None)
                Member(p, stack_.PushSlot());
            else
                SlotRecord(depth, nullptr, nullptr);
        }
        Settle(index, base);
        return index;
    }

    // Whether a record of n slots may be given them before they are read. Every
    // slot takes a byte at least (a null run takes more than one), and nested
    // records, each holding slots given ahead, are few: so what is given ahead
    // stays within a small multiple of the data. Longer records grow on the stack.
    bool InPlace(std::size_t n) const { return n <= MaxInPlace && n <= Remaining(); }
    static constexpr std::size_t MaxInPlace = 256;

    // Reads the record in a member or array slot into out, or onto the stack
    // without it. nullRunRoom is non-null inside arrays (the slots left), where a
    // null-run record may stand for several slots: returns how many it filled.
    std::size_t SlotRecord(int depth, const std::size_t* nullRunRoom, Value* out) {
        const auto put = [&](const Value& v) {
            if (out)
                Store(*out, v);
            else
                stack_.Push(v);
            return std::size_t{1};
        };
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t r = U8();
            // The commonest first, as a plain branch: the jump table below is
            // harder to predict.
            if (r == static_cast<std::uint8_t>(RecordType::ClassWithId))
                return put(Value::Ref(ReadClass(r, at, depth + 1)));
            switch (static_cast<RecordType>(r)) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                continue;
            case RecordType::ObjectNull:
                return put(Value::Null());
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!nullRunRoom) UnexpectedRecord(r, at, "outside an array");
                const std::size_t n = r == 13 ? U8() : static_cast<std::size_t>(Count("null count"));
                if (n == 0) Fail(at, "empty null run");
                if (n > *nullRunRoom)
                    FailWith(at, [&] { return "null run of " + std::to_string(n) + " overruns the array"; });
                nullSlots_ += n;
                if (nullSlots_ > limits_->maxNullRunSlots) Fail(at, "too many null slots");
                if (out)
                    std::fill_n(out, n, Value::Null());
                else
                    stack_.PushNulls(n);
                return n;
            }
            case RecordType::MemberReference: {
                const std::int32_t id = I32();
                // An object read already: resolved now, as the end would.
                if (id > 0)
                    if (const Index found = ids_.Find(id)) return put(Value::Ref(found - 1));
                if (out)
                    forward_.push_back(out);
                else
                    open_.push_back(stack_.Size());
                return put(Unresolved(id, at));
            }
            case RecordType::BinaryObjectString:
                return put(Value::Ref(ReadStringRecord()));
            case RecordType::MemberPrimitiveTyped:
                return put(Primitive(PrimitiveCode()));
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                const Index object = ReadClass(r, at, depth + 1);
                return put(Value::Ref(object));
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const Index object = ReadArray(r, at, depth + 1);
                return put(Value::Ref(object));
            }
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
        PrimitiveType primitive = PrimitiveType::None; // of primitive elements
        if (type == RecordType::BinaryArray) {
            const std::size_t kindAt = pos_;
            const std::uint8_t kind = U8();
            const std::int32_t rank = I32();
            if (kind > 5) FailWith(kindAt, [&] { return "bad array kind " + std::to_string(kind); });
            if ((kind != 0 && kind != 1) || rank != 1)
                FailWith(kindAt, [&] {
                    return "unsupported array kind " + std::to_string(kind) + " of rank " +
                           std::to_string(rank);
                });
            length = Count("array length");
            const std::size_t typeAt = pos_;
            const BinaryType bt = BinaryTypeCode();
            if (bt == BinaryType::Object || bt == BinaryType::String) {
                element = SimpleType(bt, PrimitiveType::None);
            } else if (bt == BinaryType::Primitive) {
                primitive = PrimitiveCode();
                element = SimpleType(bt, primitive);
            } else if (bt == BinaryType::SystemClass || bt == BinaryType::Class) {
                element = ClassElement(bt, typeAt);
            } else {
                element = doc_.AddType(AdditionalInfo(bt));
            }
        } else if (type == RecordType::ArraySinglePrimitive) {
            length = Count("array length");
            primitive = PrimitiveCode();
            element = SimpleType(BinaryType::Primitive, primitive);
        } else {
            length = Count("array length");
            element =
                SimpleType(type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object,
                           PrimitiveType::None);
        }
        Object o;
        o.kind = Object::Kind::Array;
        o.elementType = element;
        const Index index = Register(id, idAt, o);

        const std::size_t n = static_cast<std::size_t>(length);
        if (primitive != PrimitiveType::None) {
            if (n > Remaining() / MinSize(primitive))
                FailWith(idAt, [&] { return "array length " + std::to_string(n) + " exceeds the data"; });
            // As many values as the bytes can hold at most: straight into place.
            Value* out = NewValues(index, n);
            if (FixedSize(primitive) != 0) {
                const std::uint8_t* p = data_ + pos_;
                const std::size_t size = FixedSize(primitive);
                for (std::size_t i = 0; i < n; ++i, p += size) {
                    std::uint64_t bits = Load(p, size);
                    if (primitive == PrimitiveType::Boolean) bits = bits != 0;
                    StorePrimitive(out[i], primitive, bits);
                }
                pos_ += n * size;
            } else {
                for (std::size_t i = 0; i < n; ++i)
                    Store(out[i], Primitive(primitive));
            }
            return index;
        }
        if (InPlace(n)) {
            Value* out = NewValues(index, n);
            for (std::size_t filled = 0; filled < n;) {
                const std::size_t room = n - filled;
                filled += SlotRecord(depth, &room, out + filled);
            }
            return index;
        }
        // Slots grow as records fill them: null runs may make an array far
        // longer than its bytes, within the null-slot limit.
        const std::size_t base = stack_.Size();
        std::size_t filled = 0;
        while (filled < n) {
            const std::size_t room = n - filled;
            filled += SlotRecord(depth, &room, nullptr);
        }
        Settle(index, base);
        return index;
    }

    // Resolves a forward reference; false if it stands for no object it may.
    bool TryResolve(Value& v) {
        const auto id = static_cast<std::int32_t>(v.object);
        const Index found = id > 0 ? ids_.Find(id) : 0;
        if (found == 0) return false;
        v = Value::Ref(found - 1);
        return true;
    }

    void ResolveValue(Value& v) {
        if (v.kind != Value::Kind::Object || (v.bits & 1u) == 0) return;
        const auto id = static_cast<std::int32_t>(v.object);
        const auto at = static_cast<std::size_t>(v.bits >> 1);
        const Index found = ids_.Find(id);
        if (found == 0)
            FailWith(at, [&] { return "reference to undefined object id " + std::to_string(id); });
        // Value-type objects live inline in one slot; a reference to one (possibly
        // to itself) is a cycle no graph can hold.
        if (id < 0) FailWith(at, [&] { return "reference to inline value object id " + std::to_string(id); });
        v = Value::Ref(found - 1);
    }

    // Moves the values read since base from the scratch stack into the object,
    // and its forward references to the list resolved at the end.
    void Settle(Index object, std::size_t base) {
        const std::size_t n = stack_.Size() - base;
        if (n == 0) return;
        Value* out = NewValues(object, n);
        std::memcpy(static_cast<void*>(out), stack_.At(base), n * sizeof(Value));
        for (; !open_.empty() && open_.back() >= base; open_.pop_back())
            forward_.push_back(out + (open_.back() - base));
        stack_.Drop(base);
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
                    t[c] =
                        std::make_shared<const TypeInfo>(TypeInfo::Primitive(static_cast<PrimitiveType>(c)));
                t[17] = std::make_shared<const TypeInfo>(TypeInfo::String());
                t[18] = std::make_shared<const TypeInfo>(TypeInfo::Object());
                return t;
            }();
            known = doc_.AddType(shared[&known - simpleTypes_.data()]);
        }
        return known;
    }

    void Resolve(std::int32_t rootId) {
        // Only forward references are left, in no particular order. Should one be
        // wrong, the first in pool order is the one to report.
        for (Value* v : forward_)
            if (!TryResolve(*v)) {
                for (std::size_t i = 0; i < objectCount_; ++i)
                    for (Value& value : pool_[i].Values())
                        ResolveValue(value);
                break;
            }
        const Index found = ids_.Find(rootId);
        if (found == 0)
            FailWith(1, [&] { return "root object id " + std::to_string(rootId) + " not in the data"; });
        doc_.root = found - 1;
    }

public:
    // After a reading: what a big file grew is not kept for the next.
    void End() {
        ids_.Trim();
        stack_.Trim();
        Trim(pool_);
        Trim(infos_);
        Trim(libraries_);
        Trim(libraryAt_);
        Trim(open_);
        Trim(forward_);
        if (!libraryIndex_.empty()) libraryIndex_ = {};
        doc_ = Document(0);
    }

private:
    void Begin(std::span<const std::uint8_t> data, const ReadLimits& limits) {
        data_ = data.data();
        size_ = data.size();
        limits_ = &limits;
        pos_ = 0;
        doc_ = Document();
        objectCount_ = 0;
        ids_.Begin(size_);
        infos_.clear();
        libraries_.clear();
        if (!libraryIndex_.empty()) libraryIndex_ = {};
        lastLibrary_ = 0;
        libraryAt_.clear();
        nullSlots_ = 0;
        stack_.Drop(0);
        open_.clear();
        forward_.clear();
        simpleTypes_.fill(NoType);
    }
    template <class T> static void Trim(std::vector<T>& v) {
        if (v.capacity() > 4096) v = {};
    }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    const ReadLimits* limits_ = nullptr;
    std::size_t pos_ = 0;
    Document doc_{0};
    IdTable ids_;
    std::vector<Object> pool_; // the document's objects, the first objectCount_
    std::size_t objectCount_ = 0;
    std::vector<const Shape*> infos_; // per entry of doc_.classes
    std::vector<LibraryName> libraries_;
    std::unordered_map<std::int32_t, std::size_t> libraryIndex_; // once there are many
    std::size_t lastLibrary_ = 0;
    std::vector<std::size_t> libraryAt_; // where the metadata being read names libraries
    ValueStack stack_;
    std::vector<std::size_t> open_; // stack positions of forward references, in order
    std::vector<Value*> forward_;   // forward references in their objects
    ShapeCache shapes_;
    std::size_t nullSlots_ = 0;
    static constexpr Index NoType = ~Index{0};
    std::array<Index, 19> simpleTypes_{};
};

} // namespace

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    ReadResult result;
    thread_local Parser parser;
    struct Done {
        Parser& parser;
        ~Done() { parser.End(); }
    } done{parser};
    try {
        result.document = parser.Run(bytes, limits);
    } catch (const Failure& f) {
        result.error = ReadError{f.message, f.offset};
    } catch (const std::bad_alloc&) {
        result.error = ReadError{"out of memory", 0};
    }
    return result;
}

} // namespace Verdalune::Nrbf
