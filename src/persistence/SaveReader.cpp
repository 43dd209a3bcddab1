#include "persistence/SaveReader.h"

#include "utils/EnumInfo.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"
#include "persistence/SaveDecoder.h"
#include "persistence/SaveSchema.h"
#include "persistence/SaveWriter.h"

#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Core::SaveFormat {

namespace {

using Nrbf::RecordType;

// Not the writer's layout: the format reader and the decoder take over.
struct NotOwn {};

// What the writer queues besides the objects of the tables' wire types (as it names them).
template <class E> struct ListItems {};
template <class E> struct EmptyItems {};
template <class E> struct SetElements {};
template <class K, class V> struct Pairs {};

// The writer's walk (SaveWriter.cpp), member for member and object for object:
// where it writes a value this reads one, where it writes anything else this
// checks that those very bytes are there, numbering objects as it does. Values
// the decoder would refuse (an enumeration value out of range, text that is not
// UTF-8, a repeated key) are refused here too, so that what this reads is what
// the decoder would make of the same bytes.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

    Model::SaveModel Read() {
        if (size_ > Nrbf::ReadLimits{}.maxInputBytes) Decline();
        Expect(RecordType::SerializedStreamHeader);
        const std::int32_t root = numbering_.Fresh();
        ExpectI32(root);
        ExpectI32(-1);
        ExpectI32(1);
        ExpectI32(0);
        Model::SaveModel r;
        Head(ShapeIndex<ClassShape<Model::SaveModel>>, root);
        Members(r);
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            const Pending p = queue_[i]; // the queue grows as we go
            p.read(*this, p);
        }
        Expect(RecordType::MessageEnd);
        if (pos_ != size_) Decline();
        return r;
    }

private:
    // An object referred to before it comes, in the order it will; its value goes
    // to target (which stays put: containers are given their room first).
    struct Pending {
        void (*read)(Reader&, const Pending&);
        std::int32_t id;
        void* target;
        std::size_t count; // elements a set or dictionary said it holds
    };
    template <class W, class T> static void ReadQueued(Reader& r, const Pending& p) {
        r.Object(W{}, *static_cast<T*>(p.target), p);
    }
    template <class W> static void ReadShared(Reader& r, const Pending& p) { r.Object(W{}, p); }

    // The writer's numbers for shared objects: a comparer by its shape, an empty
    // array by its list's, a text by its first use.
    static constexpr std::uint32_t EmptyToken = ShapeCount, TextToken = 2 * ShapeCount;

    [[noreturn, gnu::cold, gnu::noinline]] static void Decline() { throw NotOwn{}; }

    // ---------------------------------------------------------------- bytes

    std::size_t Remaining() const { return size_ - pos_; }
    void Need(std::size_t n) const {
        if (Remaining() < n) Decline();
    }
    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }
    template <std::size_t N> std::uint64_t Fixed() {
        Need(N);
        std::uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, data_ + pos_, N);
        } else {
            for (std::size_t k = 0; k < N; ++k)
                v |= static_cast<std::uint64_t>(data_[pos_ + k]) << (8 * k);
        }
        pos_ += N;
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed<4>())); }
    std::int32_t I32At(std::size_t at) const {
        std::uint32_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, data_ + at, 4);
        } else {
            for (std::size_t k = 0; k < 4; ++k)
                v |= static_cast<std::uint32_t>(data_[at + k]) << (8 * k);
        }
        return static_cast<std::int32_t>(v);
    }
    void Expect(RecordType r) {
        if (U8() != static_cast<std::uint8_t>(r)) Decline();
    }
    void ExpectI32(std::int32_t v) {
        if (I32() != v) Decline();
    }
    // A count of elements, each of which takes at least `least` bytes of what is left.
    std::size_t Count(std::size_t least) {
        const std::int32_t n = I32();
        if (n < 0 || static_cast<std::size_t>(n) > Remaining() / least) Decline();
        return static_cast<std::size_t>(n);
    }
    // A length-prefixed text, as the format reader takes it.
    std::string_view Str() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = U8();
            if (shift == 28 && b > 0x07) Decline();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        Need(length);
        const std::string_view s(reinterpret_cast<const char*>(data_ + pos_), length);
        if (!Nrbf::IsValidUtf8(s)) Decline();
        pos_ += length;
        return s;
    }
    // Whether these bytes come next (consumed if so).
    bool Next(const void* bytes, std::size_t n) {
        if (Remaining() < n || std::memcmp(data_ + pos_, bytes, n) != 0) return false;
        pos_ += n;
        return true;
    }

    // ---------------------------------------------------------------- heads

    // What a head that is not there must leave as it was.
    struct State {
        std::size_t pos;
        Nrbf::ObjectNumbering numbering;
        bool libraryRead[LibraryCount];
    };
    State Save() const {
        State s{pos_, numbering_, {}};
        std::memcpy(s.libraryRead, libraryRead_, sizeof libraryRead_);
        return s;
    }
    void Restore(const State& s) {
        pos_ = s.pos;
        numbering_ = s.numbering;
        std::memcpy(libraryRead_, s.libraryRead, sizeof libraryRead_);
    }

    bool TryLibrary(LibraryKind k) {
        if (libraryRead_[k]) return true;
        libraryRead_[k] = true;
        const std::int32_t id = numbering_.Fresh();
        if (id != Schema::LibraryId(k) || U8() != static_cast<std::uint8_t>(RecordType::BinaryLibrary) ||
            I32() != id)
            return false;
        const std::string_view name = Schema::LibraryName(k);
        return name.size() < 0x80 && U8() == name.size() && Next(name.data(), name.size());
    }

    // A class record's head as the writer writes it for the shape: its metadata in
    // full the first time its type name comes, a reference to that record after.
    // False, with nothing read, when the bytes are not that.
    bool TryHead(std::size_t shape, std::int32_t id) {
        const Schema::Encoded& e = schema_.encoded[shape];
        First& first = first_[e.group];
        if (first.id != 0 && first.shape == shape) {
            if (Remaining() < 9 || data_[pos_] != static_cast<std::uint8_t>(RecordType::ClassWithId) ||
                I32At(pos_ + 1) != id || I32At(pos_ + 5) != first.id)
                return false;
            pos_ += 9;
            return true;
        }
        const State before = Save();
        bool ok = true;
        for (LibraryKind k : e.libraries)
            ok = ok && TryLibrary(k);
        ok = ok && U8() == static_cast<std::uint8_t>(e.record) && I32() == id &&
             Next(e.metadata.data(), e.metadata.size());
        if (!ok) {
            Restore(before);
            return false;
        }
        if (first.id == 0) first = {shape, id};
        return true;
    }
    void Head(std::size_t shape, std::int32_t id) {
        if (!TryHead(shape, id)) Decline();
    }

    // A single-dimension array of E backing the collection of shape Owner: its length.
    template <class E, class Owner> std::size_t ArrayHead(std::int32_t id, std::size_t least) {
        if constexpr (IsPrimitive<E>) {
            Expect(RecordType::ArraySinglePrimitive);
            ExpectI32(id);
            const std::size_t n = Count(least);
            if (U8() != static_cast<std::uint8_t>(PrimitiveOf<E>)) Decline();
            return n;
        } else {
            const Schema::Element& element = schema_.elements[ShapeIndex<Owner>];
            for (LibraryKind k : element.libraries)
                if (!TryLibrary(k)) Decline();
            Expect(RecordType::BinaryArray);
            ExpectI32(id);
            if (U8() != 0) Decline(); // single
            ExpectI32(1);
            const std::size_t n = Count(least);
            if (!Next(element.bytes.data(), element.bytes.size())) Decline();
            return n;
        }
    }

    void ExpectReference(std::int32_t id) {
        Expect(RecordType::MemberReference);
        ExpectI32(id);
    }
    template <class W, class T> void Refer(T& what, std::size_t count = 0) {
        const std::int32_t id = numbering_.Fresh();
        ExpectReference(id);
        queue_.push_back({&ReadQueued<W, T>, id, &what, count});
    }
    template <class W> void Share(std::uint32_t token) {
        bool isNew;
        const std::int32_t id = numbering_.Lookup(token, sharedIds_[token], isNew);
        ExpectReference(id);
        if (isNew) queue_.push_back({&ReadShared<W>, id, nullptr, 0});
    }

    // ---------------------------------------------------------------- member slots

    template <class T> void Members(T& record) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (Slot(WireAt<T, I>{}, std::get<I>(MembersOf<T>).Of(record)), ...);
        }
        (std::make_index_sequence<MemberCount<T>>{});
    }

    void Slot(Wire::Boolean, bool& b) { b = U8() != 0; }
    // An element of a list of Booleans.
    void Slot(Wire::Boolean, std::vector<bool>::reference b) { b = U8() != 0; }
    void Slot(Wire::Int32, int& v) { v = I32(); }
    void Slot(Wire::Single, float& f) { f = std::bit_cast<float>(static_cast<std::uint32_t>(Fixed<4>())); }
    void Slot(Wire::Double, double& d) { d = std::bit_cast<double>(Fixed<8>()); }
    void Slot(Wire::DateTime, Engine::DateTime& t) { t = DateFromWire(Fixed<8>()); }
    template <class E> void Slot(Wire::Enum<E>, E& value) {
        Head(ShapeIndex<EnumShape<E>>, numbering_.Inline());
        const std::int32_t v = I32();
        if (v < 0 || v >= Utils::EnumInfo<E>::Count) Decline(); // the decoder refuses it
        value = static_cast<E>(v);
    }
    template <class W, class T>
    requires IsNullable<W>
    void Slot(W, std::optional<T>& v) {
        if (Remaining() > 0 && data_[pos_] == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
            ++pos_;
            v.reset();
            return;
        }
        Slot(W{}, v.emplace());
    }

    // Equal texts are one string object: the first use is written, later ones refer to it.
    void Slot(Wire::String, std::string& text) {
        const std::uint8_t r = U8();
        const std::int32_t id = I32();
        bool isNew;
        if (r == static_cast<std::uint8_t>(RecordType::MemberReference)) {
            std::size_t i = 0;
            while (i < texts_.size() && texts_[i].id != id)
                ++i;
            if (i == texts_.size() || numbering_.Lookup(TextToken + static_cast<std::uint32_t>(i), texts_[i].id,
                                                        isNew) != id)
                Decline();
            text = std::string(texts_[i].text);
            return;
        }
        if (r != static_cast<std::uint8_t>(RecordType::BinaryObjectString)) Decline();
        const std::string_view s = Str();
        for (const Known& k : texts_)
            if (k.text == s) Decline(); // the writer refers to the first
        texts_.push_back({s, 0});
        if (numbering_.Lookup(TextToken + static_cast<std::uint32_t>(texts_.size() - 1), texts_.back().id, isNew) !=
                id ||
            !isNew)
            Decline();
        text = std::string(s);
    }

    template <class T> void Slot(Wire::Class<T>, T& v) {
        if constexpr (SaveType<T>::valueType) {
            Head(ShapeIndex<ClassShape<T>>, numbering_.Inline());
            Members(v);
        } else {
            Refer<Wire::Class<T>>(v);
        }
    }
    template <class E, class T> void Slot(Wire::List<E>, std::vector<T>& v) { Refer<Wire::List<E>>(v); }
    template <class E, class T> void Slot(Wire::HashSet<E>, Utils::OrderedSet<T>& v) {
        Refer<Wire::HashSet<E>>(v);
    }
    template <class K, class V, class KT, class VT>
    void Slot(Wire::Dictionary<K, V>, Utils::OrderedMap<KT, VT>& v) {
        Refer<Wire::Dictionary<K, V>>(v);
    }

    // ---------------------------------------------------------------- objects

    template <class T> void Object(Wire::Class<T>, T& v, const Pending& p) {
        Head(ShapeIndex<ClassShape<T>>, p.id);
        Members(v);
    }

    template <class K> void Object(ComparerShape<K>, const Pending& p) { Head(ShapeIndex<ComparerShape<K>>, p.id); }
    template <class K> void Comparer() { Share<ComparerShape<K>>(ShapeIndex<ComparerShape<K>>); }

    // A list as if filled by appending (see the writer): its size and version,
    // then its items in an array of the grown capacity, or the shared empty one.
    template <class E, class T> void Object(Wire::List<E>, std::vector<T>& list, const Pending& p) {
        Head(ShapeIndex<ListShape<E>>, p.id);
        Expect(RecordType::MemberReference);
        const std::int32_t items = I32();
        const std::size_t size = Count(1); // every element takes a byte at least
        ExpectI32(static_cast<std::int32_t>(size));
        bool isNew;
        std::int32_t id;
        if (ListCapacity(size) == 0) {
            const std::uint32_t token = EmptyToken + static_cast<std::uint32_t>(ShapeIndex<ListShape<E>>);
            id = numbering_.Lookup(token, sharedIds_[token], isNew);
            if (isNew) queue_.push_back({&ReadShared<EmptyItems<E>>, id, nullptr, 0});
        } else {
            id = numbering_.Fresh();
            queue_.push_back({&ReadQueued<ListItems<E>, std::vector<T>>, id, &list, 0});
            list.resize(size);
        }
        if (items != id) Decline();
    }
    template <class E, class T> void Object(ListItems<E>, std::vector<T>& list, const Pending& p) {
        const std::size_t capacity = ArrayHead<E, ListShape<E>>(p.id, 1);
        if (capacity != ListCapacity(list.size())) Decline();
        for (std::size_t i = 0; i < list.size(); ++i)
            Slot(E{}, list[i]);
        for (std::size_t i = list.size(); i < capacity; ++i) {
            T unused{}; // the element type's zero in the writer's, never read by the decoder
            Slot(E{}, unused);
        }
    }
    template <class E> void Object(EmptyItems<E>, const Pending& p) {
        if (ArrayHead<E, ListShape<E>>(p.id, 1) != 0) Decline();
    }

    // Its version and bucket count follow from its count; the elements array has as many.
    template <class E, class T> void Object(Wire::HashSet<E>, Utils::OrderedSet<T>& set, const Pending& p) {
        const bool filled = TryHead(ShapeIndex<SetShape<E, true>>, p.id);
        if (!filled) Head(ShapeIndex<SetShape<E, false>>, p.id);
        const std::int32_t count = I32();
        Comparer<E>();
        if (count < 0 || (count > 0) != filled || I32() != HashSize(static_cast<std::size_t>(count))) Decline();
        if (filled) Refer<SetElements<E>>(set, static_cast<std::size_t>(count));
    }
    template <class E, class T> void Object(SetElements<E>, Utils::OrderedSet<T>& set, const Pending& p) {
        const std::size_t n = ArrayHead<E, SetShape<E, true>>(p.id, 1);
        if (n != p.count) Decline();
        set.Reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            T e{};
            Slot(E{}, e);
            set.Add(e);
        }
    }

    template <class K, class V, class KT, class VT>
    void Object(Wire::Dictionary<K, V>, Utils::OrderedMap<KT, VT>& map, const Pending& p) {
        const bool filled = TryHead(ShapeIndex<DictShape<K, V, true>>, p.id);
        if (!filled) Head(ShapeIndex<DictShape<K, V, false>>, p.id);
        const std::int32_t count = I32();
        Comparer<K>();
        if (count < 0 || (count > 0) != filled || I32() != HashSize(static_cast<std::size_t>(count))) Decline();
        if (filled) Refer<Pairs<K, V>>(map, static_cast<std::size_t>(count));
    }
    template <class K, class V, class KT, class VT>
    void Object(Pairs<K, V>, Utils::OrderedMap<KT, VT>& map, const Pending& p) {
        // A pair takes its head and an inline key at least: 9 + 9 + 4 bytes.
        const std::size_t n = ArrayHead<PairShape<K, V>, DictShape<K, V, true>>(p.id, 22);
        if (n != p.count) Decline();
        map.Reserve(n); // values queued for later are read into their pairs: no pair may move
        for (std::size_t i = 0; i < n; ++i) {
            Head(ShapeIndex<PairShape<K, V>>, numbering_.Inline());
            KT k{};
            Slot(K{}, k);
            if (!map.TryAdd(k, VT{})) Decline(); // the decoder refuses a repeated key
            Slot(V{}, (map.end() - 1)->second);
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    const Schema& schema_ = TheSchema();
    Nrbf::ObjectNumbering numbering_;
    bool libraryRead_[LibraryCount] = {};
    struct First {
        std::size_t shape = 0;
        std::int32_t id = 0; // 0: nothing read under the name yet
    } first_[ShapeCount];
    std::int32_t sharedIds_[2 * ShapeCount] = {};
    struct Known {
        std::string_view text;
        std::int32_t id;
    };
    std::vector<Known> texts_;
    std::vector<Pending> queue_;
};

} // namespace

std::optional<Model::SaveModel> ReadOwnLayout(std::span<const std::uint8_t> bytes) {
    try {
        return Reader(bytes).Read();
    } catch (const NotOwn&) {
    } catch (const std::bad_alloc&) {
    }
    return std::nullopt;
}

} // namespace Verdalune::Core::SaveFormat
