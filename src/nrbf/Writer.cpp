/*
 * Turns a Document into one binary stream by walking its object pool from the root. Encoder keeps
 * a queue of numbered objects: writing one emits its slots, and a slot that refers to a new class
 * or array queues that object and leaves a reference, while strings and value objects go out on
 * the spot. ObjectNumbering hands out ids as the walk proceeds, so the order of look-ups and
 * library records decides the numbers in the output. A library record must be complete before the
 * record that uses it starts, since both share one ByteWriter. The free functions below Encoder
 * lay out class metadata and take library ids through a callback.
 */
#include "nrbf/Writer.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Verdalune::Nrbf {

using LibraryIds = std::function<std::int32_t(const std::string&)>;

void WriteTypeInfo(ByteWriter& out, const TypeInfo& t, const LibraryIds& libraryId) {
    switch (t.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        out.U8(static_cast<std::uint8_t>(t.primitive));
        break;
    case BinaryType::SystemClass:
        out.Str(t.className);
        break;
    case BinaryType::Class:
        out.Str(t.className);
        out.I32(libraryId(t.library)); // written before the record that names it
        break;
    // The remaining types are fully described by their type code, so they add no bytes here.
    default:
        break;
    }
}

namespace {

class Encoder {
public:
    explicit Encoder(const Document& doc)
        : doc_(doc), out_(4096 + 96 * doc.objects.size()), // real files fit at once
          ids_(doc.objects.size(), 0) {
        queue_.reserve(doc.objects.size());
    }

    std::vector<std::uint8_t> Run() {
        // Checked before Id(), which indexes ids_ without a check of its own.
        if (doc_.root >= doc_.objects.size()) throw WriteError("root outside the object pool");
        bool isNew;
        const std::int32_t rootId = Id(doc_.root, isNew);
        // Stream header: record type 0, the root's id, header id -1, then version 1.0. The root
        // gets id 1 because its look-up is the first use of the counter.
        U8(0);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(doc_.root);
        // Indexed rather than iterated because WriteObject appends to queue_ while the loop runs.
        // An object is queued just once, when its id is assigned, so reference cycles end.
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const Index i = queue_[head];
            WriteObject(i, ids_[i]);
        }
        U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return out_.Take();
    }

private:
    void U8(std::uint8_t v) { out_.U8(v); }
    template <std::size_t N> void Fixed(std::uint64_t v) { out_.Fixed<N>(v); }
    void Fixed(std::uint64_t v, std::size_t n) { out_.Fixed(v, n); }
    void I32(std::int32_t v) { out_.I32(v); }
    void Str(std::string_view s) { out_.Str(s); }

    // The index must already be checked against the pool. ids_[object] is passed by reference, so
    // a new id is stored there and later references find it.
    std::int32_t Id(Index object, bool& isNew) { return numbering_.Lookup(object, ids_[object], isNew); }

    // A file names a handful of libraries: a short list beats hashing long names.
    std::int32_t Library(const std::string& name) {
        // A first call for a name emits a whole record as a side effect. Callers therefore call
        // this before the first byte of their own record; the later call from inside the metadata
        // then finds the name here and writes nothing.
        for (const auto& [n, id] : libraries_)
            if (n == name) return id;
        const std::int32_t id = numbering_.Fresh(); // the runtime looks up a fresh name object here
        // The list keeps a view of the name, not a copy, so name must belong to the Document being
        // written.
        libraries_.emplace_back(name, id);
        U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        Str(name);
        return id;
    }

    const Object& At(Index i) const {
        if (i >= doc_.objects.size()) throw WriteError("reference outside the object pool");
        return doc_.objects[i];
    }

    void WriteObject(Index i, std::int32_t id) {
        const Object& o = At(i);
        switch (o.kind) {
        case Object::Kind::Class:
            WriteClass(o, id);
            break;
        case Object::Kind::String:
            U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
            I32(id);
            Str(o.Text());
            break;
        case Object::Kind::Array:
            WriteArray(o, id);
            break;
        }
    }

    // The caller has already matched the type names. Member order counts: the same members in
    // another order make a different shape.
    static bool SameShape(const ClassInfo& a, const ClassInfo& b) {
        return a.library == b.library && a.hasTypes == b.hasTypes && a.memberNames == b.memberNames &&
               a.memberTypes == b.memberTypes;
    }

    void WriteTypeInfo(const TypeInfo& t) {
        Nrbf::WriteTypeInfo(out_, t, [this](const std::string& name) { return Library(name); });
    }

    // Serves both queued objects, with a positive id, and inline value objects, with a negative
    // one. The counts are checked first because the slot loop uses one index for values, names and
    // types.
    void WriteClass(const Object& o, std::int32_t id) {
        if (o.classInfo >= doc_.classes.size()) throw WriteError("class info outside the pool");
        const ClassInfo& ci = *doc_.classes[o.classInfo];
        if (ci.memberNames.size() != ci.memberTypes.size() || o.size != ci.memberNames.size())
            throw WriteError("class " + ci.name + ": member count mismatch");

        // Like the runtime, remember the first shape written under each type name:
        // a later record of that shape refers to it, any other shape is written in full.
        if (metaOfInfo_.size() < doc_.classes.size()) metaOfInfo_.resize(doc_.classes.size(), Unknown);
        // This reference stays valid because the table reaches its full size at the first call and
        // nested calls no longer resize it.
        std::int32_t& known = metaOfInfo_[o.classInfo];
        if (known == Unknown) {
            const Shape* first = nullptr;
            for (const Shape& shape : firstShapes_)
                if (shape.info->name == ci.name) first = &shape;
            // NotFirst means that no shape has been written under this name yet, so this record
            // will become the one to refer to. Incompatible is final, as the first shape under a
            // name is never replaced.
            known = !first                                                ? NotFirst
                    : (&ci == first->info || SameShape(ci, *first->info)) ? first->id
                                                                          : Incompatible;
        }
        const std::int32_t metaId = known == NotFirst || known == Incompatible ? 0 : known;
        // Compared with 0, not tested for being positive: if the first object of the shape was an
        // inline value, its id, and so the metadata id, is negative.
        if (metaId != 0) {
            U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            I32(id);
            I32(metaId);
        } else {
            // Put out the class's library and those of its members now; the callback below would
            // otherwise insert a library record in the middle of this one.
            if (!ci.library.empty()) Library(ci.library);
            for (const TypeInfo& t : ci.memberTypes)
                if (t.type == BinaryType::Class) Library(t.library);
            U8(static_cast<std::uint8_t>(MetadataRecord(ci)));
            I32(id);
            WriteMetadata(out_, ci, [this](const std::string& name) { return Library(name); });
            if (known == NotFirst) {
                firstShapes_.push_back(Shape{id, &ci});
                // Set before the slots are written, so an object of the same class nested in them
                // can already refer to this id.
                known = id; // later records with this info refer to this one
            }
        }
        for (std::size_t m = 0; m < o.size; ++m) {
            // Without declared types a slot is treated as a plain object, which makes a primitive
            // carry its own type code.
            const TypeInfo& t = ci.hasTypes ? ci.memberTypes[m] : objectType_;
            const Value& v = o.data[m];
            // Most slots are fixed-size primitives of the declared type: their bits as they are.
            if (t.type == BinaryType::Primitive && v.kind == Value::Kind::Primitive && v.type == t.primitive) {
                switch (t.primitive) {
                case PrimitiveType::Int32:
                case PrimitiveType::UInt32:
                case PrimitiveType::Single:
                    Fixed<4>(v.bits);
                    continue;
                case PrimitiveType::Int64:
                case PrimitiveType::UInt64:
                case PrimitiveType::Double:
                case PrimitiveType::TimeSpan:
                case PrimitiveType::DateTime:
                    Fixed<8>(v.bits);
                    continue;
                // Other primitives, such as Boolean, Char and Decimal, leave the switch and reach
                // Raw() through WriteSlot.
                default:
                    break;
                }
            }
            WriteSlot(t, v, ci.name, ci.memberNames[m]);
        }
    }

    // Writes the bare value without a type code; the reader must know the type from metadata, an
    // array header or a preceding code.
    void Raw(PrimitiveType t, const Value& v) {
        if (v.kind != Value::Kind::Primitive || v.type != t) throw WriteError("primitive of the wrong type");
        if (t == PrimitiveType::Boolean) {
            // Any non-zero bits become 1.
            U8(v.bits ? 1 : 0);
        } else if (t == PrimitiveType::Char) {
            const auto cp = static_cast<std::uint32_t>(v.bits);
            if (cp < 0x80)
                U8(static_cast<std::uint8_t>(cp));
            else if (cp < 0x800) {
                U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                // A Char is stored as its code point and written as UTF-8 with no length. For
                // example, 0x20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
                U8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
                U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            } else {
                U8(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
                U8(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
                U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            }
        } else if (t == PrimitiveType::Decimal) {
            // A decimal's text lives in a String object of the pool, but is written in place,
            // without a record or an id.
            const Object& s = At(v.object);
            if (s.kind != Object::Kind::String) throw WriteError("decimal without text");
            Str(s.Text());
        } else {
            const std::size_t n = FixedSize(t);
            if (n == 0) throw WriteError("bad primitive type");
            Fixed(v.bits, n);
        }
    }

    // A slot declared primitive holds just the value; any other slot holds a full record. owner
    // and member serve the error message alone.
    void WriteSlot(const TypeInfo& t, const Value& v, std::string_view owner, std::string_view member) {
        if (t.type == BinaryType::Primitive) {
            if (!v.Is(t.primitive))
                throw WriteError(std::string(owner) + "." + std::string(member) +
                                 ": expected a primitive of the declared type");
            Raw(t.primitive, v);
            return;
        }
        switch (v.kind) {
        case Value::Kind::Null:
            U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
            return;
        case Value::Kind::Primitive:
            U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
            U8(static_cast<std::uint8_t>(v.type));
            Raw(v.type, v);
            return;
        case Value::Kind::Object:
            break;
        }
        // At() also guards the unchecked indexing in Id() below.
        const Object& target = At(v.object);
        // A value object is never looked up or queued, so two references to it produce two full
        // copies with different ids.
        if (target.kind == Object::Kind::Class && target.valueType) {
            // Value objects nest inline; a cycle among them has no encoding.
            if (++inlineDepth_ > 64) throw WriteError("value objects nested too deep or in a cycle");
            // With the counter at 5 this gives -5 and moves it to 6. Unlike Fresh(), it does not
            // forget the last object looked up.
            const std::int32_t id = numbering_.Inline();
            WriteClass(target, id);
            --inlineDepth_;
            return;
        }
        bool isNew;
        const std::int32_t id = Id(v.object, isNew);
        // The first use of a string carries its text; later uses fall through to a reference.
        if (target.kind == Object::Kind::String && isNew) {
            U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
            I32(id);
            Str(target.Text());
            return;
        }
        // The reference may precede the record it names; queueing the object here ensures that the
        // record follows.
        if (isNew && target.kind != Object::Kind::String) queue_.push_back(v.object);
        U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        I32(id);
    }

    // Picks the shortest record for the run: 1 null takes one byte, 2 to 255 take two, and from
    // 256, which no longer fits a byte count, five. Resetting run lets the caller start counting
    // again.
    void FlushNulls(std::size_t& run) {
        if (run == 0) return;
        if (run == 1) {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (run < 256) {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            U8(static_cast<std::uint8_t>(run));
        } else {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            I32(static_cast<std::int32_t>(run));
        }
        run = 0;
    }

    void WriteArray(const Object& o, std::int32_t id) {
        if (o.elementType >= doc_.types.size()) throw WriteError("element type outside the pool");
        const TypeInfo& e = *doc_.types[o.elementType];
        const auto length = static_cast<std::int32_t>(o.size);
        if (e.type == BinaryType::Primitive) {
            U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            I32(id);
            I32(length);
            U8(static_cast<std::uint8_t>(e.primitive));
            // Elements follow the header with no records between them. Raw() throws on a null or
            // an element of another type.
            for (const Value& v : o.Values())
                Raw(e.primitive, v);
            return;
        }
        if (e.type == BinaryType::Object || e.type == BinaryType::String) {
            U8(static_cast<std::uint8_t>(e.type == BinaryType::Object ? RecordType::ArraySingleObject
                                                                      : RecordType::ArraySingleString));
            I32(id);
            I32(length);
        } else {
            // Must come before the array's record type byte, as WriteTypeInfo below asks for the
            // same library's id.
            if (e.type == BinaryType::Class) Library(e.library);
            U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            I32(id);
            U8(0); // single
            // Rank 1, hence a single length.
            I32(1);
            I32(length);
            U8(static_cast<std::uint8_t>(e.type));
            WriteTypeInfo(e);
        }
        // Nulls are held back and merged, unlike in class slots, where each gets its own record.
        // Three nulls, an object and a null become a run of 3, the object's record and one
        // ObjectNull.
        std::size_t nulls = 0;
        for (const Value& v : o.Values()) {
            if (v.IsNull()) {
                ++nulls;
                continue;
            }
            FlushNulls(nulls);
            // Elements are written as plain objects whatever the declared element type, so a
            // primitive among them gets its type code.
            WriteSlot(objectType_, v, "array", "element");
        }
        // Without this, nulls at the end would be missing and the array would hold fewer elements
        // than its length says.
        FlushNulls(nulls);
    }

    // libraries_ and firstShapes_ point into this document, so it must outlive the encoder and
    // stay unchanged.
    const Document& doc_;
    ByteWriter out_;
    ObjectNumbering numbering_;
    std::vector<std::int32_t> ids_; // by pool index; 0: no id yet
    std::vector<Index> queue_; // objects to write at top level, in first-reference order
    std::vector<std::pair<std::string_view, std::int32_t>> libraries_;
    struct Shape {
        std::int32_t id;
        const ClassInfo* info;
    };
    std::vector<Shape> firstShapes_; // the first shape written under each type name
    // Per class info: the metadata id to refer to, or one of the markers below.
    // Ids are never 0 and never INT32_MIN (the counter is far from it).
    static constexpr std::int32_t Unknown = 0, NotFirst = INT32_MIN, Incompatible = INT32_MIN + 1;
    std::vector<std::int32_t> metaOfInfo_;
    const TypeInfo objectType_ = TypeInfo::Object();
    int inlineDepth_ = 0;
};

} // namespace

// Each call uses a new Encoder, so numbering starts afresh. A WriteError leaves no partial output
// with the caller.
std::vector<std::uint8_t> Write(const Document& document) {
    return Encoder(document).Run();
}

// An empty library name selects the system variants, which carry no library id; WriteMetadata
// applies the same test, and the two must agree.
RecordType MetadataRecord(const ClassInfo& shape) {
    if (shape.hasTypes)
        return shape.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                     : RecordType::ClassWithMembersAndTypes;
    return shape.library.empty() ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers;
}

// Expects one type per member name when hasTypes is set; WriteClass checks this before calling.
void WriteMetadata(ByteWriter& out, const ClassInfo& shape, const LibraryIds& libraryId) {
    out.Str(shape.name);
    out.I32(static_cast<std::int32_t>(shape.memberNames.size()));
    for (const std::string& m : shape.memberNames)
        out.Str(m);
    if (shape.hasTypes) {
        for (const TypeInfo& t : shape.memberTypes)
            out.U8(static_cast<std::uint8_t>(t.type));
        // A second pass, because the type codes of all members precede the details. For an Int32
        // and a String member: two type codes, then one primitive code for the first and nothing
        // for the second.
        for (const TypeInfo& t : shape.memberTypes)
            WriteTypeInfo(out, t, libraryId);
    }
    if (!shape.library.empty()) out.I32(libraryId(shape.library));
}

} // namespace Verdalune::Nrbf
