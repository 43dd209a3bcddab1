#pragma once
// A decoded MS-NRBF object graph: class instances, strings and arrays held in
// one pool and referring to each other by pool index. Shared instances (a string
// used twice, a comparer shared by several dictionaries) are one pool entry;
// cycles are representable and cost nothing to hold. Nothing here knows the game.
// Member values and texts live in an arena owned by the document, and class
// shapes are shared, so that building and reading a graph costs few allocations.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Verdalune::Nrbf {

// The record kinds of the format (RecordTypeEnumeration).
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// PrimitiveTypeEnumeration. None is ours: "not a primitive".
enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Bytes one value of the type occupies on the wire; 0 for the variable-length
// types (Char, Decimal) and for None.
constexpr std::size_t FixedSize(PrimitiveType t) {
    switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 0;
    }
}

// BinaryTypeEnumeration: how a member or array element is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

using Index = std::uint32_t;

// Declared type of a member or of array elements.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None; // Primitive, PrimitiveArray
    std::string className;                         // SystemClass, Class
    std::string library;                           // Class only

    static TypeInfo Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
    static TypeInfo PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
    static TypeInfo String() { return {BinaryType::String, PrimitiveType::None, {}, {}}; }
    static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::None, {}, {}}; }
    static TypeInfo SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}};
    }
    static TypeInfo Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(library)};
    }
    bool operator==(const TypeInfo&) const = default;
};

// One member slot or array element: null, a primitive, or a reference to a pool object.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object };

    std::uint64_t bits = 0; // primitive payload: the value's little-endian bits (bool 0/1, char code point)
    Index object = 0;       // Object: pool index. Decimal: pool index of the string holding its text
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;

    static Value Null() { return {}; }
    static Value Ref(Index i) { return {0, i, Kind::Object, PrimitiveType::None}; }
    static Value Raw(PrimitiveType t, std::uint64_t bits) { return {bits, 0, Kind::Primitive, t}; }
    static Value Bool(bool b) { return Raw(PrimitiveType::Boolean, b ? 1 : 0); }
    static Value Int32(std::int32_t v) { return Raw(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
    static Value Int64(std::int64_t v) { return Raw(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
    static Value Single(float v) { return Raw(PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)); }
    static Value Double(double v) { return Raw(PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)); }
    static Value DateTime(std::uint64_t raw) { return Raw(PrimitiveType::DateTime, raw); }

    bool IsNull() const { return kind == Kind::Null; }
    bool IsObject() const { return kind == Kind::Object; }
    bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    bool AsBool() const { return bits != 0; }
    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    float AsSingle() const { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
    double AsDouble() const { return std::bit_cast<double>(bits); }
};

// The shape of a class record: shared by every instance written with ClassWithId.
struct ClassInfo {
    std::string name;
    std::string library; // empty: a system (mscorlib) class
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes; // one per member; Object when the record carried no types
    bool hasTypes = true;

    // Position of a member by name, or -1. The hint is where the member usually
    // is; it is tried first, so that reading a known shape costs one comparison.
    int Find(std::string_view member, std::size_t hint = 0) const {
        if (hint < memberNames.size() && memberNames[hint] == member) return static_cast<int>(hint);
        for (std::size_t i = 0; i < memberNames.size(); ++i)
            if (memberNames[i] == member) return static_cast<int>(i);
        return -1;
    }
};

// Bump allocation in a few growing blocks, all freed together.
class Arena {
public:
    explicit Arena(std::size_t firstBlock) : next_(std::max<std::size_t>(firstBlock, 256)) {}
    Arena(Arena&& o) noexcept
        : blocks_(std::move(o.blocks_)), at_(std::exchange(o.at_, nullptr)), end_(std::exchange(o.end_, nullptr)),
          next_(o.next_) {}
    Arena& operator=(Arena&& o) noexcept {
        blocks_ = std::move(o.blocks_);
        at_ = std::exchange(o.at_, nullptr);
        end_ = std::exchange(o.end_, nullptr);
        next_ = o.next_;
        return *this;
    }

    // n bytes aligned for any of the document's types.
    void* Allocate(std::size_t n) {
        n = (n + Align - 1) & ~(Align - 1);
        if (static_cast<std::size_t>(end_ - at_) < n) Grow(n);
        void* p = at_;
        at_ += n;
        return p;
    }

private:
    static constexpr std::size_t Align = alignof(std::max_align_t);
    // Out of line: Allocate stays small enough to inline everywhere.
    [[gnu::noinline]] void Grow(std::size_t n) {
        const std::size_t size = std::max(n, next_);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        at_ = blocks_.back().get();
        end_ = at_ + size;
        next_ = size * 2;
    }
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* at_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t next_;
};

// One pool entry. Its members or elements, or its text, live in the document's
// arena: an object is a small plain record, cheap to make by the thousand and
// free to throw away.
struct Object {
    enum class Kind : std::uint8_t { Class, String, Array };

    Kind kind = Kind::Class;
    bool valueType = false; // Class: written inline in its slot (a struct or enum value)
    Index classInfo = 0;    // Class: index into Document::classes
    Index elementType = 0;  // Array: index into Document::types
    std::uint32_t size = 0; // values, or bytes of text
    Value* data = nullptr;  // Class: member values in ClassInfo order. Array: elements
    const char* chars = nullptr;

    std::span<Value> Values() { return {data, kind == Kind::String ? 0 : size}; }
    std::span<const Value> Values() const { return {data, kind == Kind::String ? 0 : size}; }
    std::string_view Text() const { return {chars, kind == Kind::String ? size : 0}; }
};

class Document {
public:
    // arenaBytes: a guess at what the members, elements and texts will need.
    explicit Document(std::size_t arenaBytes = 16384)
        : arena_(arenaBytes) {}
    Document(Document&&) noexcept = default;
    Document& operator=(Document&&) noexcept = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Class shapes and array element types; one may be shared by many documents,
    // so none is changed once added: to edit one, add a changed copy.
    std::vector<std::shared_ptr<const ClassInfo>> classes;
    std::vector<std::shared_ptr<const TypeInfo>> types;
    std::vector<Object> objects;
    Index root = 0;

    const ClassInfo& Info(const Object& o) const { return *classes[o.classInfo]; }
    const TypeInfo& ElementType(const Object& o) const { return *types[o.elementType]; }

    Index AddClassInfo(ClassInfo info) {
        return AddClassInfo(std::make_shared<const ClassInfo>(std::move(info)));
    }
    Index AddClassInfo(std::shared_ptr<const ClassInfo> info) {
        classes.push_back(std::move(info));
        return static_cast<Index>(classes.size() - 1);
    }
    Index AddType(TypeInfo type) { return AddType(std::make_shared<const TypeInfo>(std::move(type))); }
    Index AddType(std::shared_ptr<const TypeInfo> type) {
        types.push_back(std::move(type));
        return static_cast<Index>(types.size() - 1);
    }

    Index AddString(std::string_view text) {
        objects.push_back(MakeString(text));
        return static_cast<Index>(objects.size() - 1);
    }
    // A string object whose text is a copy in this document's arena, for the
    // caller to place in the pool.
    Object MakeString(std::string_view text) {
        Object o;
        o.kind = Object::Kind::String;
        o.size = static_cast<std::uint32_t>(text.size());
        if (!text.empty()) {
            char* chars = static_cast<char*>(arena_.Allocate(text.size()));
            std::memcpy(chars, text.data(), text.size());
            o.chars = chars;
        }
        return o;
    }
    Index AddClass(Index info, std::span<const Value> values, bool valueType = false) {
        const Index i = Add(Object::Kind::Class, values);
        objects[i].classInfo = info;
        objects[i].valueType = valueType;
        return i;
    }
    Index AddClass(Index info, std::initializer_list<Value> values, bool valueType = false) {
        return AddClass(info, std::span<const Value>(values.begin(), values.size()), valueType);
    }
    Index AddArray(Index elementType, std::span<const Value> values) {
        const Index i = Add(Object::Kind::Array, values);
        objects[i].elementType = elementType;
        return i;
    }
    Index AddArray(TypeInfo element, std::span<const Value> values) {
        return AddArray(AddType(std::move(element)), values);
    }
    Index AddArray(TypeInfo element, std::initializer_list<Value> values) {
        return AddArray(std::move(element), std::span<const Value>(values.begin(), values.size()));
    }

    // Gives an object new members or elements (a copy of these).
    void SetValues(Index object, std::span<const Value> values) {
        objects[object].data = Copy(values);
        objects[object].size = static_cast<std::uint32_t>(values.size());
    }
    // Room in the arena for n values, left for the caller to fill in and to give
    // to an object (null for none).
    Value* NewValues(std::size_t n) {
        return n == 0 ? nullptr : static_cast<Value*>(arena_.Allocate(n * sizeof(Value)));
    }

private:
    Value* Copy(std::span<const Value> values) {
        if (values.empty()) return nullptr;
        auto* out = static_cast<Value*>(arena_.Allocate(values.size_bytes()));
        std::memcpy(static_cast<void*>(out), values.data(), values.size_bytes());
        return out;
    }
    Index Add(Object::Kind kind, std::span<const Value> values) {
        Object& o = objects.emplace_back();
        o.kind = kind;
        o.size = static_cast<std::uint32_t>(values.size());
        o.data = Copy(values);
        return static_cast<Index>(objects.size() - 1);
    }

    Arena arena_; // moving it leaves the blocks, and so the objects' storage, in place
};

} // namespace Verdalune::Nrbf
