#pragma once
// A decoded graph onto the save record, driven by the field tables
// (SaveFields.h): members found by name, anything unexpected an error.

#include "nrbf/Document.h"
#include "persistence/SaveModel.h"

#include <cstdint>
#include <string>

namespace Verdalune::Core::SaveFormat {

// What was wrong with the graph, prefixed by the root member being read.
struct DecodeError {
    std::string what;
};

// Throws DecodeError.
Model::SaveModel DecodeSave(const Nrbf::Document& document);

// A date-time slot's raw bits: the ticks and, in the top two bits, the kind.
Engine::DateTime DateFromWire(std::uint64_t raw);

} // namespace Verdalune::Core::SaveFormat
