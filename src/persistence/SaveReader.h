#pragma once
// Reads back a save laid out exactly as the save writer lays it out: the
// writer's own walk of the field tables, with every byte it would write for the
// values read so far checked instead of written. A save the game wrote itself
// (every save it loads, as a rule) is so read without building the format's
// object graph; anything else (a file of the runtime's, a damaged one) is left
// to the format reader and the decoder, which say what is wrong with it.

#include "persistence/SaveModel.h"

#include <cstdint>
#include <optional>
#include <span>

namespace Verdalune::Core::SaveFormat {

// The record, when the bytes are what the writer writes for a record that the
// format reader and the decoder read back as this very record; nothing otherwise.
// Never throws.
std::optional<Model::SaveModel> ReadOwnLayout(std::span<const std::uint8_t> bytes);

} // namespace Verdalune::Core::SaveFormat
