#pragma once
// Encodes a Document the way the runtime's binary serialiser lays out a graph:
// the root first with id 1, referenced objects after it in first-reference order,
// value-type objects and first uses of strings inline, libraries just before the
// first record that names them, repeated class shapes as ClassWithId.

#include "nrbf/Document.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Verdalune::Nrbf {

// Thrown for a document that cannot be encoded (a bug of the caller, not of data).
class WriteError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

std::vector<std::uint8_t> Write(const Document& document);

} // namespace Verdalune::Nrbf
