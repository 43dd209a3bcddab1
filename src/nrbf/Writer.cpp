#include "nrbf/Writer.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Verdalune::Nrbf {

namespace {

class Encoder {
public:
    explicit Encoder(const Document& doc) : doc_(doc), ids_(doc.objects.size(), 0) {
        out_.reserve(4096 + 96 * doc.objects.size()); // real files fit at once

        queue_.reserve(doc.objects.size());
    }

    std::vector<std::uint8_t> Run() {
        if (doc_.root >= doc_.objects.size()) throw WriteError("root outside the object pool");
        bool isNew;
        const std::int32_t rootId = Id(doc_.root, isNew);
        U8(0);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(doc_.root);
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const Index i = queue_[head];
            WriteObject(i, ids_[i]);
        }
        U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        Flush();
        return std::move(out_);
    }

private:
    // Bytes go through a small buffer into out_: no per-byte growth checks of the
    // vector and no zero-filling of room not yet written.
    void Flush() {
        out_.insert(out_.end(), buffer_, buffer_ + used_);
        used_ = 0;
    }
    std::uint8_t* Room(std::size_t n) { // n <= 8
        if (sizeof buffer_ - used_ < n) Flush();
        std::uint8_t* p = buffer_ + used_;
        used_ += n;
        return p;
    }
    void Put(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        if (sizeof buffer_ - used_ < n) {
            Flush();
            if (n > sizeof buffer_) {
                out_.insert(out_.end(), p, p + n);
                return;
            }
        }
        std::memcpy(buffer_ + used_, p, n);
        used_ += n;
    }
    void U8(std::uint8_t v) { *Room(1) = v; }
    template <std::size_t N> void Fixed(std::uint64_t v) {
        std::uint8_t* p = Room(N);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &v, N);
        } else {
            for (std::size_t k = 0; k < N; ++k)
                p[k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
    }
    void Fixed(std::uint64_t v, std::size_t n) {
        switch (n) {
        case 1:
            return Fixed<1>(v);
        case 2:
            return Fixed<2>(v);
        case 4:
            return Fixed<4>(v);
        default:
            return Fixed<8>(v);
        }
    }
    void I32(std::int32_t v) { Fixed<4>(static_cast<std::uint32_t>(v)); }
    void Str(std::string_view s) {
        if (s.size() > 0x7FFFFFFFu) throw WriteError("string too long");
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            U8(b);
        } while (n);
        Put(s.data(), s.size());
    }

    // The runtime's id counter advances on every look-up of a reference object,
    // found or new, except when it is the object looked up just before.
    std::int32_t Id(Index object, bool& isNew) {
        if (object == previous_) {
            isNew = false;
            return previousId_;
        }
        std::int32_t& id = ids_[object];
        isNew = id == 0;
        if (isNew) id = next_;
        ++next_;
        previous_ = object;
        previousId_ = id;
        return id;
    }

    // A file names a handful of libraries: a short list beats hashing long names.
    std::int32_t Library(const std::string& name) {
        for (const auto& [n, id] : libraries_)
            if (n == name) return id;
        const std::int32_t id = next_++;
        libraries_.emplace_back(name, id);
        previous_ = NoObject; // the runtime looks up a fresh name object here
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

    static bool SameShape(const ClassInfo& a, const ClassInfo& b) {
        return a.library == b.library && a.hasTypes == b.hasTypes && a.memberNames == b.memberNames &&
               a.memberTypes == b.memberTypes;
    }

    void WriteTypeInfo(const TypeInfo& t) {
        switch (t.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            Str(t.className);
            break;
        case BinaryType::Class:
            Str(t.className);
            I32(Library(t.library)); // written before the record that names it
            break;
        default:
            break;
        }
    }

    void WriteClass(const Object& o, std::int32_t id) {
        if (o.classInfo >= doc_.classes.size()) throw WriteError("class info outside the pool");
        const ClassInfo& ci = *doc_.classes[o.classInfo];
        if (ci.memberNames.size() != ci.memberTypes.size() || o.size != ci.memberNames.size())
            throw WriteError("class " + ci.name + ": member count mismatch");

        // Like the runtime, remember the first shape written under each type name:
        // a later record of that shape refers to it, any other shape is written in full.
        if (metaOfInfo_.size() < doc_.classes.size()) metaOfInfo_.resize(doc_.classes.size(), Unknown);
        std::int32_t& known = metaOfInfo_[o.classInfo];
        if (known == Unknown) {
            const Shape* first = nullptr;
            for (const Shape& shape : firstShapes_)
                if (shape.info->name == ci.name) first = &shape;
            known = !first                                                ? NotFirst
                    : (&ci == first->info || SameShape(ci, *first->info)) ? first->id
                                                                          : Incompatible;
        }
        const std::int32_t metaId = known == NotFirst || known == Incompatible ? 0 : known;
        if (metaId != 0) {
            U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            I32(id);
            I32(metaId);
        } else {
            const std::int32_t lib = ci.library.empty() ? 0 : Library(ci.library);
            for (const TypeInfo& t : ci.memberTypes)
                if (t.type == BinaryType::Class) Library(t.library);
            RecordType r;
            if (ci.hasTypes)
                r = ci.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                       : RecordType::ClassWithMembersAndTypes;
            else
                r = ci.library.empty() ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers;
            U8(static_cast<std::uint8_t>(r));
            I32(id);
            Str(ci.name);
            I32(static_cast<std::int32_t>(ci.memberNames.size()));
            for (const std::string& m : ci.memberNames)
                Str(m);
            if (ci.hasTypes) {
                for (const TypeInfo& t : ci.memberTypes)
                    U8(static_cast<std::uint8_t>(t.type));
                for (const TypeInfo& t : ci.memberTypes)
                    WriteTypeInfo(t);
            }
            if (!ci.library.empty()) I32(lib);
            if (known == NotFirst) {
                firstShapes_.push_back(Shape{id, &ci});
                known = id; // later records with this info refer to this one
            }
        }
        for (std::size_t m = 0; m < o.size; ++m) {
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
                default:
                    break;
                }
            }
            WriteSlot(t, v, ci.name, ci.memberNames[m]);
        }
    }

    void Raw(PrimitiveType t, const Value& v) {
        if (v.kind != Value::Kind::Primitive || v.type != t) throw WriteError("primitive of the wrong type");
        if (t == PrimitiveType::Boolean) {
            U8(v.bits ? 1 : 0);
        } else if (t == PrimitiveType::Char) {
            const auto cp = static_cast<std::uint32_t>(v.bits);
            if (cp < 0x80)
                U8(static_cast<std::uint8_t>(cp));
            else if (cp < 0x800) {
                U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
                U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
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
            const Object& s = At(v.object);
            if (s.kind != Object::Kind::String) throw WriteError("decimal without text");
            Str(s.Text());
        } else {
            const std::size_t n = FixedSize(t);
            if (n == 0) throw WriteError("bad primitive type");
            Fixed(v.bits, n);
        }
    }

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
        const Object& target = At(v.object);
        if (target.kind == Object::Kind::Class && target.valueType) {
            // Value objects nest inline; a cycle among them has no encoding.
            if (++inlineDepth_ > 64) throw WriteError("value objects nested too deep or in a cycle");
            const std::int32_t id = -next_++;
            WriteClass(target, id);
            --inlineDepth_;
            return;
        }
        bool isNew;
        const std::int32_t id = Id(v.object, isNew);
        if (target.kind == Object::Kind::String && isNew) {
            U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
            I32(id);
            Str(target.Text());
            return;
        }
        if (isNew && target.kind != Object::Kind::String) queue_.push_back(v.object);
        U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        I32(id);
    }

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
            if (e.type == BinaryType::Class) Library(e.library);
            U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            I32(id);
            U8(0); // single
            I32(1);
            I32(length);
            U8(static_cast<std::uint8_t>(e.type));
            WriteTypeInfo(e);
        }
        std::size_t nulls = 0;
        for (const Value& v : o.Values()) {
            if (v.IsNull()) {
                ++nulls;
                continue;
            }
            FlushNulls(nulls);
            WriteSlot(objectType_, v, "array", "element");
        }
        FlushNulls(nulls);
    }

    const Document& doc_;
    std::vector<std::uint8_t> out_;
    std::uint8_t buffer_[4096];
    std::size_t used_ = 0;
    std::int32_t next_ = 1;
    static constexpr Index NoObject = ~Index{0};
    std::vector<std::int32_t> ids_; // by pool index; 0: no id yet
    Index previous_ = NoObject;
    std::int32_t previousId_ = 0;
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

std::vector<std::uint8_t> Write(const Document& document) {
    return Encoder(document).Run();
}

} // namespace Verdalune::Nrbf
