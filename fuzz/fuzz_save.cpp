// Feeds arbitrary bytes to the save-file decoder (the format reader and the
// mapping onto the save record). Whatever it accepts must encode again, decode
// to the same encoding, and be laid out as the format's own writer lays out the
// graph of that encoding.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"
#include "persistence/SaveSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Verdalune::Core::SaveSerializer;
    auto first = SaveSerializer::Deserialize(std::span<const std::uint8_t>(data, size));
    if (!first) return 0;
    const auto bytes = SaveSerializer::Serialize(*first.record);
    auto second = SaveSerializer::Deserialize(bytes);
    if (!second) std::abort();
    if (SaveSerializer::Serialize(*second.record) != bytes) std::abort();
    const auto graph = Verdalune::Nrbf::Read(bytes);
    if (!graph || Verdalune::Nrbf::Write(*graph.document) != bytes) std::abort();
    return 0;
}
