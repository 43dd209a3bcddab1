// Feeds arbitrary bytes to the save-format reader. Whatever it accepts must
// encode again, and that encoding must decode and re-encode to the same bytes.
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Verdalune::Nrbf;
    ReadResult first = Read(std::span<const std::uint8_t>(data, size));
    if (!first) return 0;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Write(*first.document);
    } catch (const WriteError&) {
        return 0; // a graph the writer refuses to encode (say a null where a primitive is declared)
    }
    ReadResult second = Read(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    if (!second) std::abort();
    if (Write(*second.document) != bytes) std::abort();
    return 0;
}
