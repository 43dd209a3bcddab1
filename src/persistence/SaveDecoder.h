#pragma once
// A decoded graph onto the save record, driven by the field tables
// (SaveFields.h): members found by name, anything unexpected an error.

#include "nrbf/Document.h"
#include "persistence/SaveModel.h"

#include <string>

namespace Verdalune::Core::SaveFormat {

// What was wrong with the graph, prefixed by the root member being read.
struct DecodeError {
    std::string what;
};

// Throws DecodeError.
Model::SaveModel DecodeSave(const Nrbf::Document& document);

} // namespace Verdalune::Core::SaveFormat
