// Feeds arbitrary bytes to the save-file decoder (the format reader and the
// mapping onto the save record). Whatever it accepts must encode again, decode
// to the same encoding, and be laid out as the format's own writer lays out the
// graph of that encoding. What the straight reading of our own layout accepts,
// the format reader and the mapping must read as the same record.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"
#include "persistence/SaveDecoder.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveSerializer.h"

namespace {

// The record through the format's object graph, if it reads.
std::optional<Verdalune::Model::SaveModel> ThroughTheGraph(std::span<const std::uint8_t> bytes) {
    const auto read = Verdalune::Nrbf::Read(bytes);
    if (!read) return std::nullopt;
    try {
        return Verdalune::Core::SaveFormat::DecodeSave(*read.document);
    } catch (const Verdalune::Core::SaveFormat::DecodeError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Verdalune::Core::SaveSerializer;
    const std::span<const std::uint8_t> input(data, size);
    if (const auto own = Verdalune::Core::SaveFormat::ReadOwnLayout(input)) {
        const auto graph = ThroughTheGraph(input);
        if (!graph || SaveSerializer::Serialize(*graph) != SaveSerializer::Serialize(*own)) std::abort();
    }
    auto first = SaveSerializer::Deserialize(input);
    if (!first) return 0;
    const auto bytes = SaveSerializer::Serialize(*first.record);
    auto second = SaveSerializer::Deserialize(bytes);
    if (!second) std::abort();
    if (SaveSerializer::Serialize(*second.record) != bytes) std::abort();
    const auto graph = Verdalune::Nrbf::Read(bytes);
    if (!graph || Verdalune::Nrbf::Write(*graph.document) != bytes) std::abort();
    return 0;
}
