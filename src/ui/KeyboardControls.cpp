/*
 * Turns the frame's key events into actions of the game and a focus that moves over what is in
 * front. Update sends each key press to its action: Tab and Enter work on the elements under
 * FocusRoot, the others are dropped while Covered. The focus is a pair, the element and the root
 * it was chosen in, and Focused checks both each time it is asked. LateUpdate then places the ring
 * from that answer, so it needs no notice when windows open or close.
 */
#include "ui/KeyboardControls.h"

#include "economy/GeneratorHandler.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "model/Generator.h"
#include "ui/BuyCountButton.h"
#include "ui/GeneratorPanel.h"
#include "ui/GeneratorsListView.h"
#include "ui/LocationButton.h"
#include "ui/LocationsToggler.h"
#include "ui/MainPanelController.h"
#include "ui/PopUpController.h"

#include <algorithm>

namespace Verdalune::UI {

using Engine::Key;

namespace {

Engine::RectTransform* RectOf(Engine::GameObject& object) {
    return dynamic_cast<Engine::RectTransform*>(&object.transform());
}

// Seen through its canvas groups: a panel put away (alpha 0) hides its buttons.
bool ShownThroughGroups(const Engine::GameObject& object) {
    // Goes from the object itself up to the root, as a transparent group at any level hides what
    // is under it; disabled groups do not count.
    for (const Engine::GameObject* o = &object; o; o = o->parent())
        for (Engine::CanvasGroup* g : o->GetComponents<Engine::CanvasGroup>())
            if (g->enabled() && g->alpha() <= 0) return false;
    return true;
}

} // namespace

void KeyboardControls::Inject(Engine::Injector& in) {
    in(_PopUpController);
    in(_MainPanelController);
    in(_GeneratorsList);
    in(_BuyCountButton);
}

// The function is kept and called again at each check, so whatever it captures must live as long
// as this component.
void KeyboardControls::AddCover(std::function<Engine::GameObject*()> cover) { covers.push_back(std::move(cover)); }

bool KeyboardControls::Covered() const {
    if (_PopUpController && !_PopUpController->OpenWindows().empty()) return true;
    return std::any_of(covers.begin(), covers.end(), [](const auto& cover) { return cover() != nullptr; });
}

void KeyboardControls::Update(float) {
    for (const Engine::KeyInput& key : Engine::Keyboard::Of(gameObject().scene()).Events()) {
        if (!key.down) continue;
        // Tab comes before the repeat check, so holding it keeps the focus moving, while a held
        // Enter presses once.
        if (key.key == Key::Tab) {
            MoveFocus(key.shift ? -1 : 1);
            continue;
        }
        if (key.repeat) continue; // a key held down taps once
        if (key.key == Key::Enter) {
            PressFocused();
            continue;
        }
        // The game's own keys act on the game, not through a window over it.
        if (Covered()) continue;
        switch (key.key) {
        case Key::Space:
        case Key::W: TapWater(); break;
        case Key::B: NextBuyCount(); break;
        case Key::Digit1:
        case Key::Digit2:
        case Key::Digit3:
        case Key::Digit4:
        case Key::Digit5:
            // The digit keys must have consecutive values in Key: Digit3 less Digit1 gives index
            // 2, the third tab.
            ShowLocation(static_cast<std::size_t>(key.key) - static_cast<std::size_t>(Key::Digit1));
            break;
        default: break;
        }
    }
}

void KeyboardControls::TapWater() {
    if (!_GeneratorsList) return;
    // The Water clicker, or in a forest without one its first clicker.
    GeneratorPanel* clicker = nullptr;
    for (GeneratorPanel* row : _GeneratorsList->GeneratrorPanels()) {
        const Core::GeneratorHandler* handler = row ? row->GeneratorHandler() : nullptr;
        const Model::Generator* generator = handler ? handler->Generator() : nullptr;
        if (!generator || !generator->Unlocked || !generator->Clicker()) continue;
        if (generator->Resource == Model::ForestResources::Water) {
            clicker = row;
            break;
        }
        // Remembers the first unlocked clicker as the fallback, while the loop goes on looking for
        // Water.
        if (!clicker) clicker = row;
    }
    // Whatever panel shows: the clicker is the game's heartbeat. Not while its button is off (a limit).
    if (clicker && clicker->actionButton && clicker->actionButton->interactable()) clicker->ExecuteGeneratorAction();
}

void KeyboardControls::ShowLocation(std::size_t index) {
    if (!_MainPanelController) return;
    std::vector<LocationButton*> shown;
    for (LocationButton* button : _MainPanelController->Locations().Buttons())
        if (button && button->gameObject().activeInHierarchy()) shown.push_back(button);
    // The index counts the visible tabs only: with the second of four hidden, index 1 presses the
    // third.
    if (index < shown.size() && shown[index]->_MainButton) shown[index]->_MainButton->Press();
}

void KeyboardControls::NextBuyCount() {
    if (_BuyCountButton && _BuyCountButton->_MainButton) _BuyCountButton->_MainButton->Press();
}

Engine::GameObject* KeyboardControls::FocusRoot() const {
    if (_PopUpController) {
        const std::vector<BasePopUp*> open = _PopUpController->OpenWindows();
        if (!open.empty()) return &open.back()->gameObject();
    }
    for (const auto& cover : covers)
        if (Engine::GameObject* covering = cover()) return covering;
    if (!_MainPanelController) return nullptr;
    const std::optional<Model::Panels> panel = _MainPanelController->CurrentPanel();
    auto* shown = panel ? dynamic_cast<Engine::Component*>(_MainPanelController->GetPanelToggle(*panel)) : nullptr;
    return shown ? &shown->gameObject() : nullptr;
}

std::vector<Engine::Selectable*> KeyboardControls::Focusable() const {
    std::vector<Engine::Selectable*> found;
    Engine::GameObject* root = FocusRoot();
    if (!root) return found;
    for (Engine::Selectable* s : root->GetComponentsInChildren<Engine::Selectable>()) {
        if (!s->TakesClicks() || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
        if (!ShownThroughGroups(s->gameObject())) continue;
        // On screen, or in a list that scrolls to it.
        const bool inList = s->gameObject().GetComponentInParent<Engine::ScrollRect>() != nullptr;
        if (inList || Engine::Canvas::VisibleArea(s->gameObject())) found.push_back(s);
    }
    return found;
}

Engine::Selectable* KeyboardControls::Focused() const {
    Engine::Selectable* s = focused.get();
    // A focus set under another root is ignored but not cleared: when a window opens and closes
    // with no Tab in between, the old focus is back.
    if (!s || focusedIn.get() != FocusRoot() || !s->isActiveAndEnabled()) return nullptr;
    return s;
}

void KeyboardControls::MoveFocus(int step) {
    const std::vector<Engine::Selectable*> all = Focusable();
    if (all.empty()) {
        focused = {};
        return;
    }
    // With no valid focus, or one no longer in the list, nothing is found and the move starts at
    // the first element, or at the last when going backwards.
    const auto at = std::find(all.begin(), all.end(), Focused());
    std::ptrdiff_t next = 0;
    const auto count = static_cast<std::ptrdiff_t>(all.size());
    // Adding count keeps the remainder from going negative: of 5 elements, from index 0 with step
    // -1, (0 - 1 + 5) % 5 is 4, the last.
    if (at != all.end()) next = ((at - all.begin()) + step % count + count) % count;
    else if (step < 0) next = count - 1;
    focused = Engine::ObjectRef<Engine::Selectable>(all[static_cast<std::size_t>(next)]);
    focusedIn = Engine::ObjectRef<Engine::GameObject>(FocusRoot());
    Reveal(*all[static_cast<std::size_t>(next)]);
}

void KeyboardControls::PressFocused() {
    Engine::Selectable* s = Focused();
    // Focused does not look at interactability, so a button switched off since it got the focus is
    // stopped here.
    if (!s || !s->IsInteractable()) return;
    if (auto* button = dynamic_cast<Engine::Button*>(s)) button->Press();
    else if (auto* toggle = dynamic_cast<Engine::Toggle*>(s)) toggle->SetIsOn(!toggle->isOn());
}

// A button in a scrolling list is scrolled into the list's view.
void KeyboardControls::Reveal(Engine::Selectable& target) {
    auto* scroll = target.gameObject().GetComponentInParent<Engine::ScrollRect>();
    Engine::RectTransform* item = RectOf(target.gameObject());
    if (!scroll || !item || !scroll->content() || !scroll->vertical) return;
    Engine::RectTransform* view = scroll->viewport() ? scroll->viewport() : RectOf(scroll->gameObject());
    if (!view) return;
    const Engine::Rect shown = view->WorldRect(), wanted = item->WorldRect();
    float move = 0; // world units the content goes up
    // World y grows upwards. An item 20 below the view's lower edge moves up 20 + 10 = 30, leaving
    // RingMargin to spare; past the upper edge the same is done downwards.
    if (wanted.y < shown.y) move = shown.y - wanted.y + RingMargin;
    else if (wanted.y + wanted.height > shown.y + shown.height)
        move = (shown.y + shown.height) - (wanted.y + wanted.height) - RingMargin;
    if (move == 0) return;
    // The move is in world units but the anchored position is local: 30 at scale 0.5 becomes 60.
    // The lower bound avoids a division by zero.
    const float scale = std::max(1e-6f, std::abs(view->LossyScale().y));
    Engine::RectTransform& content = *scroll->content();
    content.SetAnchoredPosition(content.anchoredPosition() + Engine::Vector2{0, move / scale});
    scroll->StopMovement();
}

void KeyboardControls::LateUpdate() {
    if (!focusRing) return;
    Engine::Selectable* s = Focused();
    const std::optional<Engine::Rect> area = s ? Engine::Canvas::VisibleArea(s->gameObject()) : std::nullopt;
    // The ring is also hidden when the focused button has no visible area, such as one scrolled
    // away; the focus itself stays.
    focusRing->gameObject().SetActive(area.has_value());
    if (!area) return;
    // Over every window and panel the game has opened since.
    if (gameObject().GetSiblingIndex() + 1 < (gameObject().parent() ? gameObject().parent()->childCount() : 0))
        gameObject().SetAsLastSibling();
    const float scale = std::max(1e-6f, std::abs(focusRing->LossyScale().y));
    // An area of 200 by 80 at scale 0.5 becomes 400 by 160, and the margin on both sides makes it
    // 420 by 180.
    focusRing->SetSize(Engine::Vector2{area->width, area->height} / scale +
                       Engine::Vector2{RingMargin * 2, RingMargin * 2});
    focusRing->SetPosition(area->center());
}

} // namespace Verdalune::UI
