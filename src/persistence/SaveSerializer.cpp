/*
 * Turns a save record into file bytes and back. Reading takes two steps: Nrbf::Read parses the
 * bytes into a document, then DecodeSave builds the record from it.
 */
#include "persistence/SaveSerializer.h"

#include "nrbf/Reader.h"
#include "persistence/SaveDecoder.h"
#include "persistence/SaveWriter.h"

#include <new>

namespace Verdalune::Core {

std::vector<std::uint8_t> SaveSerializer::Serialize(const Model::SaveModel& record) {
    return SaveFormat::WriteSave(record);
}

SaveDecodeResult SaveSerializer::Deserialize(std::span<const std::uint8_t> bytes) {
    SaveDecodeResult result;
    Nrbf::ReadResult read = Nrbf::Read(bytes);
    if (!read) {
        result.error = read.error.ToString();
        return result;
    }
    try {
        // Assigned only once DecodeSave returns, so a throw leaves no record and the result tests
        // false.
        result.record = SaveFormat::DecodeSave(*read.document);
    } catch (const SaveFormat::DecodeError& bad) {
        result.error = bad.what;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return result;
}

} // namespace Verdalune::Core
