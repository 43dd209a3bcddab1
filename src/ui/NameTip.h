#pragma once
// Names what a small picture stands for (a resource's icon on a balance or a
// price): a mouse resting on it for a moment, or a finger held on it, shows the
// name in a small bubble above it. A held finger that brought the name up
// presses nothing when it lifts; the name stays a moment for the eye.
//
// The bubble is the screen's one NameTipLayer (on the canvas above it), shared
// by every tip; only the tip under the pointer shows it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <string_view>

namespace Verdalune::Engine {
class Text;
}

namespace Verdalune::UI {

class NameTip;

// The bubble the tips show, drawn over the whole screen; set up by the scene's template.
class NameTipLayer : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.NameTipLayer";

    Engine::RectTransform* bubble = nullptr; // hidden while no tip shows
    Engine::Text* label = nullptr;
    float padding = 24;     // the words' room inside the bubble, each side
    float gap = 12;         // between the bubble and what it names
    float screenMargin = 16;

    void Show(NameTip& tip, const std::string& name, const Engine::Rect& over);
    void Hide(NameTip& tip);
    bool Showing(const NameTip& tip) const { return owner_.get() == &tip; }

private:
    Engine::ObjectRef<NameTip> owner_;
};

class NameTip : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.NameTip";

    static constexpr float HoverSeconds = 0.35f; // a mouse resting on it
    static constexpr float HoldSeconds = 0.45f;  // a finger held on it
    static constexpr float LingerSeconds = 1.2f; // after a held finger lifts

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void Update(float dt) override;
    void OnDisable() override;

private:
    bool UnderPointer(Engine::Vector2 at) const;
    void Show();
    void Hide();

    std::string name_;
    float over_ = 0;
    float linger_ = 0;
    bool held_ = false;
    bool shown_ = false; // this tip asked its layer to show it (and has not hidden since)
};

} // namespace Verdalune::UI
