#pragma once
// Encodes a Document the way the runtime's binary serialiser lays out a graph:
// the root first with id 1, referenced objects after it in first-reference order,
// value-type objects and first uses of strings inline, libraries just before the
// first record that names them, repeated class shapes as ClassWithId.

#include "nrbf/Document.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Nrbf {

// Thrown for a document that cannot be encoded (a bug of the caller, not of data).
class WriteError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

std::vector<std::uint8_t> Write(const Document& document);

// Little-endian values and length-prefixed strings, gathered through a small
// buffer: no per-byte growth checks of the vector, no zero-filling of room.
class ByteWriter {
public:
    explicit ByteWriter(std::size_t reserve = 4096) { out_.reserve(reserve); }
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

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
    void Put(const void* data, std::size_t n) {
        if (n == 0) return; // an empty text may have no storage at all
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
    std::vector<std::uint8_t> Take() {
        Flush();
        return std::move(out_);
    }

private:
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

    std::vector<std::uint8_t> out_;
    std::uint8_t buffer_[4096];
    std::size_t used_ = 0;
};

// How the runtime numbers what it writes: one counter for referenced objects,
// inline value objects and libraries. It moves on every look-up of a referenced
// object, found or new, except when that is the object looked up just before.
class ObjectNumbering {
public:
    static constexpr std::uint32_t NoObject = ~0u;

    // object: any number naming the object; known: its id, 0 until it has one.
    std::int32_t Lookup(std::uint32_t object, std::int32_t& known, bool& isNew) {
        if (object == previous_) {
            isNew = false;
            return previousId_;
        }
        isNew = known == 0;
        if (isNew) known = next_;
        ++next_;
        previous_ = object;
        previousId_ = known;
        return known;
    }
    // The id of something written once and never referred to again (a library,
    // an object referenced only once): the runtime's last look-up is then of an
    // object no later look-up can match.
    std::int32_t Fresh() {
        previous_ = NoObject;
        return next_++;
    }
    // An inline value object's id.
    std::int32_t Inline() { return -next_++; }

private:
    std::int32_t next_ = 1;
    std::uint32_t previous_ = NoObject;
    std::int32_t previousId_ = 0;
};

// A member's or array element's type details as metadata holds them after the
// type codes: a primitive code, a class name, a class name and its library id.
void WriteTypeInfo(ByteWriter& out, const TypeInfo& type,
                   const std::function<std::int32_t(const std::string&)>& libraryId);

// The record that carries a class shape's metadata.
RecordType MetadataRecord(const ClassInfo& shape);
// A shape's metadata as its record holds it after the object id: the type name,
// the members with their types, the library id. libraryId gives the id each
// named library was written under.
void WriteMetadata(ByteWriter& out, const ClassInfo& shape,
                   const std::function<std::int32_t(const std::string&)>& libraryId);

} // namespace Verdalune::Nrbf
