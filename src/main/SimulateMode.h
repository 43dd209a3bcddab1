#pragma once
// `verdalune --simulate`: the balance simulator (see README).

#include "CommandLine.h"

namespace Verdalune {

int RunSimulate(const CommandLine& line);

} // namespace Verdalune
