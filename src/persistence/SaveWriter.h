#pragma once
// The one save writer: a record straight to the bytes of a file, driven by the
// field tables (SaveFields.h).

#include "persistence/SaveModel.h"

#include <cstdint>
#include <vector>

namespace Verdalune::Core::SaveFormat {

std::vector<std::uint8_t> WriteSave(const Model::SaveModel& record);

} // namespace Verdalune::Core::SaveFormat
