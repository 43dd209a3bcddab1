#pragma once
// The one save writer: a record straight to the bytes of a file, driven by the
// field tables (SaveFields.h).

#include "persistence/SaveModel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Verdalune::Core::SaveFormat {

std::vector<std::uint8_t> WriteSave(const Model::SaveModel& record);

// The runtime's sizes of collections filled one element at a time, as the
// writer writes them: a list's backing-array length, a hashed collection's bucket count.
std::size_t ListCapacity(std::size_t n);
std::int32_t HashSize(std::size_t n);

} // namespace Verdalune::Core::SaveFormat
