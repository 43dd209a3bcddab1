#include "persistence/SaveWriter.h"

#include "nrbf/Writer.h"
#include "persistence/SaveSchema.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace Verdalune::Core::SaveFormat {

namespace {

using Nrbf::PrimitiveType;
using Nrbf::RecordType;

bool IsPrime(std::size_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (std::size_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}
std::size_t GetPrime(std::size_t min) {
    static constexpr std::size_t primes[] = {
        3,     7,     11,    17,    23,    29,    37,    47,    59,    71,    89,    107,
        131,   163,   197,   239,   293,   353,   431,   521,   631,   761,   919,   1103,
        1327,  1597,  1931,  2333,  2801,  3371,  4049,  4861,  5839,  7013,  8419,  10103,
        12143, 14591, 17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523};
    for (std::size_t p : primes)
        if (p >= min) return p;
    for (std::size_t i = min | 1;; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return i;
}

} // namespace

// Backing-array length of a list filled by appending n elements.
std::size_t ListCapacity(std::size_t n) {
    if (n == 0) return 0;
    std::size_t c = 4;
    while (c < n)
        c *= 2;
    return c;
}

// Bucket count of a hashed collection filled by adding n distinct elements.
std::int32_t HashSize(std::size_t n) {
    if (n == 0) return 0;
    std::size_t size = GetPrime(0);
    while (n > size)
        size = GetPrime(2 * size);
    return static_cast<std::int32_t>(size);
}

namespace {

// What a writer queues besides the objects of the tables' wire types.
template <class E> struct ListItems {};  // a list's backing array
template <class E> struct EmptyItems {}; // the one empty array all never-grown lists of E share
template <class E> struct SetElements {};
template <class K, class V> struct Pairs {};

// Writes a save record straight to bytes, laid out exactly as the format's
// generic writer lays out the graph the runtime would hold for it (tests check
// that reading and re-writing our bytes gives them back unchanged): the root,
// then referenced objects in first-reference order, value objects inline.
class Writer {
public:
    std::vector<std::uint8_t> Write(const Model::SaveModel& r) {
        out_.U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        out_.I32(numbering_.Fresh()); // the root's: 1
        out_.I32(-1);
        out_.I32(1);
        out_.I32(0);
        Head(ShapeIndex<ClassShape<Model::SaveModel>>, 1);
        Members(r);
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Pending p = queue_[i]; // the queue grows as we go
            p.write(*this, p.what, p.id);
        }
        out_.U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return out_.Take();
    }

private:
    // An object referenced before it is written, in the order it will be.
    struct Pending {
        void (*write)(Writer&, const void*, std::int32_t);
        std::int32_t id;
        const void* what;
    };
    template <class W, class T> static void WriteQueued(Writer& w, const void* what, std::int32_t id) {
        w.Object(W{}, *static_cast<const T*>(what), id);
    }
    template <class W> static void WriteShared(Writer& w, const void*, std::int32_t id) { w.Object(W{}, id); }

    // Objects a save may share are named by a number for the numbering's
    // look-ups: a comparer by its shape, an empty array by its list's, a text by
    // its first use. Everything else is referenced once.
    static constexpr std::uint32_t EmptyToken = ShapeCount, TextToken = 2 * ShapeCount;

    void Reference(std::int32_t id) {
        out_.U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        out_.I32(id);
    }
    void Null() { out_.U8(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    template <class W, class T> void Refer(const T& what) {
        const std::int32_t id = numbering_.Fresh();
        queue_.push_back({&WriteQueued<W, T>, id, &what});
        Reference(id);
    }
    // A shared object: queued the first time it is looked up, referenced each time.
    template <class W> void Share(std::uint32_t token) {
        bool isNew;
        const std::int32_t id = numbering_.Lookup(token, sharedIds_[token], isNew);
        if (isNew) queue_.push_back({&WriteShared<W>, id, nullptr});
        Reference(id);
    }

    void Library(LibraryKind k) {
        if (libraryWritten_[k]) return;
        libraryWritten_[k] = true;
        const std::int32_t id = numbering_.Fresh(); // the runtime looks up a fresh name object here
        if (id != Schema::LibraryId(k)) throw Nrbf::WriteError("library written out of order");
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        out_.I32(id);
        out_.Str(Schema::LibraryName(k));
    }

    // A class record's head: its metadata in full the first time its type name is
    // written, a reference to that record after.
    void Head(std::size_t shape, std::int32_t id) {
        const Schema::Encoded& e = schema_.encoded[shape];
        First& first = first_[e.group];
        if (first.id != 0 && first.shape == shape) {
            out_.U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            out_.I32(id);
            out_.I32(first.id);
            return;
        }
        for (LibraryKind k : e.libraries)
            Library(k);
        out_.U8(static_cast<std::uint8_t>(e.record));
        out_.I32(id);
        out_.Put(e.metadata.data(), e.metadata.size());
        if (first.id == 0) first = {shape, id};
    }
    std::int32_t InlineId() { return numbering_.Inline(); }

    // A single-dimension array of E backing the collection of shape Owner.
    template <class E, class Owner> void ArrayHead(std::int32_t id, std::size_t length) {
        if constexpr (IsPrimitive<E>) {
            out_.U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            out_.I32(id);
            out_.I32(static_cast<std::int32_t>(length));
            out_.U8(static_cast<std::uint8_t>(PrimitiveOf<E>));
        } else {
            const Schema::Element& element = schema_.elements[ShapeIndex<Owner>];
            for (LibraryKind k : element.libraries)
                Library(k);
            out_.U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            out_.I32(id);
            out_.U8(0); // single
            out_.I32(1);
            out_.I32(static_cast<std::int32_t>(length));
            out_.Put(element.bytes.data(), element.bytes.size());
        }
    }

    // ---------------------------------------------------------------- member slots

    template <class T> void Members(const T& record) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (Slot(WireAt<T, I>{}, std::get<I>(MembersOf<T>).Of(record)), ...);
        }
        (std::make_index_sequence<MemberCount<T>>{});
    }

    void Slot(Wire::Boolean, bool b) { out_.U8(b ? 1 : 0); }
    void Slot(Wire::Int32, int v) { out_.I32(v); }
    void Slot(Wire::Single, float f) { out_.Fixed<4>(std::bit_cast<std::uint32_t>(f)); }
    void Slot(Wire::Double, double d) { out_.Fixed<8>(std::bit_cast<std::uint64_t>(d)); }
    void Slot(Wire::DateTime, const Engine::DateTime& t) {
        out_.Fixed<8>(static_cast<std::uint64_t>(t.Ticks()) | (static_cast<std::uint64_t>(t.Kind()) << 62));
    }
    template <class E> void Slot(Wire::Enum<E>, E value) {
        Head(ShapeIndex<EnumShape<E>>, InlineId());
        out_.I32(static_cast<std::int32_t>(value));
    }
    template <class W, class T>
    requires IsNullable<W>
    void Slot(W, const std::optional<T>& v) {
        if (v)
            Slot(W{}, *v);
        else
            Null();
    }

    // Equal texts are one string object, as interned literals are.
    void Slot(Wire::String, const std::string& text) {
        std::size_t i = 0;
        while (i < texts_.size() && *texts_[i].text != text)
            ++i;
        if (i == texts_.size()) texts_.push_back({&text, 0});
        bool isNew;
        const std::int32_t id =
            numbering_.Lookup(TextToken + static_cast<std::uint32_t>(i), texts_[i].id, isNew);
        if (!isNew) return Reference(id);
        out_.U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        out_.I32(id);
        out_.Str(text);
    }

    template <class T> void Slot(Wire::Class<T>, const T& v) {
        if constexpr (SaveType<T>::valueType) {
            Head(ShapeIndex<ClassShape<T>>, InlineId());
            Members(v);
        } else {
            Refer<Wire::Class<T>>(v);
        }
    }
    template <class E, class T> void Slot(Wire::List<E>, const std::vector<T>& v) { Refer<Wire::List<E>>(v); }
    template <class E, class T> void Slot(Wire::HashSet<E>, const Utils::OrderedSet<T>& v) {
        Refer<Wire::HashSet<E>>(v);
    }
    template <class K, class V, class KT, class VT>
    void Slot(Wire::Dictionary<K, V>, const Utils::OrderedMap<KT, VT>& v) {
        Refer<Wire::Dictionary<K, V>>(v);
    }

    // ---------------------------------------------------------------- objects

    template <class T> void Object(Wire::Class<T>, const T& v, std::int32_t id) {
        Head(ShapeIndex<ClassShape<T>>, id);
        Members(v);
    }

    // The default comparer: one object per key type, shared by every collection.
    template <class K> void Object(ComparerShape<K>, std::int32_t id) {
        Head(ShapeIndex<ComparerShape<K>>, id);
    }
    template <class K> void Comparer() { Share<ComparerShape<K>>(ShapeIndex<ComparerShape<K>>); }

    // A list as if filled by appending: the backing array has the grown capacity,
    // the unused slots hold the element type's zero, and never-grown lists share
    // their element type's one empty array.
    template <class E, class T> void Object(Wire::List<E>, const std::vector<T>& list, std::int32_t id) {
        Head(ShapeIndex<ListShape<E>>, id);
        const std::size_t size = list.size();
        if (ListCapacity(size) == 0)
            Share<EmptyItems<E>>(EmptyToken + ShapeIndex<ListShape<E>>);
        else
            Refer<ListItems<E>>(list);
        out_.I32(static_cast<std::int32_t>(size));
        out_.I32(static_cast<std::int32_t>(size)); // the version: one change per element added
    }
    template <class E, class T> void Object(ListItems<E>, const std::vector<T>& list, std::int32_t id) {
        const std::size_t capacity = ListCapacity(list.size());
        ArrayHead<E, ListShape<E>>(id, capacity);
        for (const T e : list)
            Slot(E{}, e);
        for (std::size_t i = list.size(); i < capacity; ++i)
            Slot(E{}, T{});
    }
    template <class E> void Object(EmptyItems<E>, std::int32_t id) { ArrayHead<E, ListShape<E>>(id, 0); }

    template <class E, class T>
    void Object(Wire::HashSet<E>, const Utils::OrderedSet<T>& set, std::int32_t id) {
        const bool filled = !set.Empty();
        Head(filled ? ShapeIndex<SetShape<E, true>> : ShapeIndex<SetShape<E, false>>, id);
        out_.I32(static_cast<std::int32_t>(set.Count())); // the version: one change per element added
        Comparer<E>();
        out_.I32(HashSize(set.Count()));
        if (filled) Refer<SetElements<E>>(set);
    }
    template <class E, class T>
    void Object(SetElements<E>, const Utils::OrderedSet<T>& set, std::int32_t id) {
        ArrayHead<E, SetShape<E, true>>(id, set.Count());
        for (const T& e : set)
            Slot(E{}, e);
    }

    template <class K, class V, class KT, class VT>
    void Object(Wire::Dictionary<K, V>, const Utils::OrderedMap<KT, VT>& map, std::int32_t id) {
        const bool filled = !map.Empty();
        Head(filled ? ShapeIndex<DictShape<K, V, true>> : ShapeIndex<DictShape<K, V, false>>, id);
        out_.I32(static_cast<std::int32_t>(map.Count())); // the version: one change per pair added
        Comparer<K>();
        out_.I32(HashSize(map.Count()));
        if (filled) Refer<Pairs<K, V>>(map);
    }
    template <class K, class V, class KT, class VT>
    void Object(Pairs<K, V>, const Utils::OrderedMap<KT, VT>& map, std::int32_t id) {
        ArrayHead<PairShape<K, V>, DictShape<K, V, true>>(id, map.Count());
        for (const auto& [k, v] : map) {
            Head(ShapeIndex<PairShape<K, V>>, InlineId());
            Slot(K{}, k);
            Slot(V{}, v);
        }
    }

    const Schema& schema_ = TheSchema();
    Nrbf::ByteWriter out_{32768};
    Nrbf::ObjectNumbering numbering_;
    bool libraryWritten_[LibraryCount] = {};
    struct First {
        std::size_t shape = 0;
        std::int32_t id = 0; // 0: nothing written under the name yet
    } first_[ShapeCount];
    std::int32_t sharedIds_[2 * ShapeCount] = {};
    struct Known {
        const std::string* text;
        std::int32_t id;
    };
    std::vector<Known> texts_;
    std::vector<Pending> queue_;
};

} // namespace

std::vector<std::uint8_t> WriteSave(const Model::SaveModel& record) {
    return Writer().Write(record);
}

} // namespace Verdalune::Core::SaveFormat
