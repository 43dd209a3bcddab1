#include "persistence/SaveSerializer.h"

#include "nrbf/Reader.h"
#include "persistence/SaveDecoder.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"

#include <new>

namespace Verdalune::Core {

std::vector<std::uint8_t> SaveSerializer::Serialize(const Model::SaveModel& record) {
    return SaveFormat::WriteSave(record);
}

SaveDecodeResult SaveSerializer::Deserialize(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult result;
    // A save of our own is read straight along the writer's layout; anything
    // else goes through the format's object graph, which says what is wrong.
    if ((result.record = SaveFormat::ReadOwnLayout(bytes))) return result;
    Nrbf::ReadResult read = Nrbf::Read(bytes);
    if (!read) {
        result.error = read.error.ToString();
        return result;
    }
    try {
        result.record = SaveFormat::DecodeSave(*read.document);
    } catch (const SaveFormat::DecodeError& bad) {
        result.error = bad.what;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return result;
}

} // namespace Verdalune::Core
