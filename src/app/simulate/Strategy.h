#pragma once
// The ways of playing the simulator compares. Each is one decision function: at a
// moment of play it names the player's next move (or none, and the player waits).
// Presses of a clicker are the player's taps, `taps` of which are left at this
// moment; other moves (purchases, story pages, exploring, travel) cost no tap
// budget, though each is a tap of two frames like any other.

#include "app/simulate/SimGame.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace Verdalune::App::Simulate {

class Strategy {
public:
    virtual ~Strategy() = default;
    virtual std::string_view Name() const = 0;
    virtual std::optional<Move> Next(Game& game, int taps) = 0;
    // The last move named did nothing (prices moved since the strategy looked).
    virtual void Refused() {}
};

// cheapest: the cheapest affordable thing with a price (generators, clicker runs,
//   knowledge), by the sum of its price lines, as a new player picks.
// payback: the affordable purchase that pays for itself soonest, clicker runs
//   and knowledge included.
// knowledge-first: saves for the knowledge items it sees and the forest-health
//   tasks, buying only what does not spend what they need.
// forester: plays the whole game: pays back, saves for knowledge and what the
//   forest's health and travel ask, explores, travels, buys reset upgrades and
//   picks forests it has not seen.
inline constexpr std::array<std::string_view, 4> StrategyNames = {"cheapest", "payback", "knowledge-first",
                                                                  "forester"};

// Null for a name that is none of StrategyNames.
std::unique_ptr<Strategy> MakeStrategy(std::string_view name);

} // namespace Verdalune::App::Simulate
