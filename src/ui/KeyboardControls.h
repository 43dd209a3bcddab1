#pragma once
// The keys of the game on a desktop: Space or W taps the Water clicker, 1 to 5
// show the location tabs there are (in the tab bar's order), B moves the buy
// count on, and Tab / Shift+Tab move a visible focus over the buttons of the top
// pop-up window (else of what covers the game, the migration's view; else of the
// panel shown), which Enter presses. While a window or the migration covers the
// game only the focus keys work. Escape, F1 and full screen are the
// application's (the keys reach the game through its scene's keyboard).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {
class GameObject;
class RectTransform;
class Selectable;
} // namespace Verdalune::Engine

namespace Verdalune::UI {

class BuyCountButton;
class GeneratorsListView;
class MainPanelController;
class PopUpController;

class KeyboardControls : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.KeyboardControls";
    // How far the focus ring reaches around its button.
    static constexpr float RingMargin = 10;

    // Set by the template: the ring drawn around the focused button (inactive while there is none).
    Engine::RectTransform* focusRing = nullptr;

    void Inject(Engine::Injector& in) override;
    // This frame's keys.
    void Update(float dt) override;
    // The ring follows its button, drawn over everything.
    void LateUpdate() override;

    // Something besides the pop-up windows that covers the game while it shows:
    // `cover` gives its object then, else null (the composition root adds the migration's view).
    void AddCover(std::function<Engine::GameObject*()> cover);

    // What the focus keys move over now (null when nothing is shown yet).
    Engine::GameObject* FocusRoot() const;
    // Its buttons and switches that take a press, in the order of the screen.
    std::vector<Engine::Selectable*> Focusable() const;
    // The button the focus is on, or null.
    Engine::Selectable* Focused() const;

    void MoveFocus(int step);
    void PressFocused();
    void TapWater();
    // The index-th tab of the tab bar (0 first), when it is there.
    void ShowLocation(std::size_t index);
    void NextBuyCount();

private:
    bool Covered() const;
    void Reveal(Engine::Selectable& target);

    PopUpController* _PopUpController = nullptr;
    MainPanelController* _MainPanelController = nullptr;
    GeneratorsListView* _GeneratorsList = nullptr;
    BuyCountButton* _BuyCountButton = nullptr;
    std::vector<std::function<Engine::GameObject*()>> covers;
    Engine::ObjectRef<Engine::Selectable> focused;
    Engine::ObjectRef<Engine::GameObject> focusedIn; // the root the focus was moved in
};

} // namespace Verdalune::UI
