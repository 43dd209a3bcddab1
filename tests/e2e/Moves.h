#pragma once
// A player's moves that several end-to-end tests make on their way to a state,
// each by taps on what is on screen.

#include "GameSession.h"

#include <string>

namespace Verdalune::Testing::Moves {

// A row's button, the list scrolled first where it is out of sight.
inline nlohmann::json Press(GameSession& game, const std::string& path) {
    game.Reveal(path);
    return game.Tap(path);
}

inline void TapWater(GameSession& game, int times) {
    for (int i = 0; i < times; ++i) Press(game, "WaterGenerator/actionButton");
}

// The first Root, bought with the drops of twelve taps.
inline void PlayToTheFirstRoot(GameSession& game) {
    TapWater(game, 12);
    Press(game, "RootGenerator/actionButton");
}

// Away for a while (a pile of water with a root), then the welcome-back window closed.
inline void ComeBackAfter(GameSession& game, int seconds) {
    game.Ok("away " + std::to_string(seconds));
    game.Ok("wait 1");
    ASSERT_EQ(game.State()["popups"], nlohmann::json::array({"IdleIncomeDialog"}));
    game.Tap("IdleIncomeDialog/Card/acceptButton");
}

// The settings window's groups scroll: what is far down is brought into view first.
inline constexpr const char* SettingsList = "SettingsView/Card/Content/Groups";
inline void OpenSettings(GameSession& game) {
    game.Tap("SettingsButton");
    game.Frames(30); // the card's pop-in
}
inline nlohmann::json PressInSettings(GameSession& game, const std::string& path) {
    game.Reveal(path, SettingsList);
    return game.Tap(path);
}

// Taps the buy-count button until it reads `label`.
inline void SetBuyCount(GameSession& game, const std::string& label) {
    for (int i = 0; i < 5 && game.Text("BuyCountButton/_Count") != label; ++i) game.Tap("BuyCountButton");
    ASSERT_EQ(game.Text("BuyCountButton/_Count"), label);
}

} // namespace Verdalune::Testing::Moves
