#pragma once
// The top bar's buttons are built when the main panel first asks for them and
// placed under it; a game without the main panel has them put on the screen here
// instead, keeping their own placement as the main panel does.

#include "TestGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "ui/SettingsButton.h"

namespace Verdalune::Testing {

inline UI::SettingsButton& ShownSettingsButton(TestGame& game) {
    UI::SettingsButton& button = game.Get<UI::SettingsButton>();
    if (!button.gameObject().parent())
        button.gameObject().SetParent(game.app.ActiveScene()->Find("Canvas/Root"), false);
    return button;
}

} // namespace Verdalune::Testing
