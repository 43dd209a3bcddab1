// Uses the game's number formatting from outside the game.
#include "utils/MoneyFormat.h"

#include <cstdio>

int main() {
    const auto detail = Verdalune::Utils::MoneyFormat::GetNumberDetails(2'500'000.0);
    std::printf("%s %s\n", detail.FormattedNumber().c_str(), detail.Scale().c_str());
    return 0;
}
