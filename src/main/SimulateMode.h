#pragma once
// `verdalune --simulate`: the balance simulator (see README).

namespace Verdalune {

bool IsSimulate(int argc, char** argv);
int RunSimulate(int argc, char** argv);

} // namespace Verdalune
