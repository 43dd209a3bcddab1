#pragma once
// Decodes one MS-NRBF object graph. The bytes are untrusted: every failure is a
// clean error naming what was wrong and at which byte offset.

#include "nrbf/Document.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Verdalune::Nrbf {

struct ReadLimits {
    std::size_t maxInputBytes = 16u << 20;
    int maxDepth = 64;                      // nesting of inline records
    std::size_t maxNullRunSlots = 1u << 20; // array slots filled by null-run records, in total
};

struct ReadError {
    std::string message;
    std::size_t offset = 0;
    std::string ToString() const; // "offset 123: message"
};

struct ReadResult {
    std::optional<Document> document;
    ReadError error; // meaningful only without a document
    explicit operator bool() const { return document.has_value(); }
};

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

} // namespace Verdalune::Nrbf
