#pragma once
// The offline-income window: how long the player was away and what the forest
// brought meanwhile (already credited), with a button to go back to the game.
// Its argument is the IdleIncomeModel.

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "ui/BasePopUp.h"

#include <string>
#include <string_view>

namespace Verdalune::Core {
class SoundsManager;
}
namespace Verdalune::Engine {
class Button;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::UI {

class Preferences;

class IdleIncomeDialog : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.IdleIncomeDialog";

    class Factory : public Engine::PlaceholderFactory<IdleIncomeDialog> {};

    // Set by the template.
    Engine::Text* idleDescription = nullptr;
    Engine::Text* idleIncomes = nullptr;
    Engine::Button* acceptButton = nullptr;

    void Inject(Engine::Injector& in) override;
    // Shows the window and fills it from its argument (the gains in the notation chosen, written
    // again when it changes); closes again (and says why) without one.
    void Show() override;
    void Close() override;
    void OnDestroy() override;
    // Listens to the accept button.
    void Awake() override;
    // The light click, then the window goes.
    void AcceptAction();

    // Hours, minutes and seconds of the time span (not totals), two digits each: 01:05:09.
    static std::string FormatIdleTime(double seconds);
    // A time away in words, its two largest parts ("3 days 2 hours", "8 hours", "45 seconds").
    static std::string FormatAwayTime(double seconds);

private:
    void WriteIncomes();

    Core::SoundsManager* _SoundsManager = nullptr;
    Preferences* _Preferences = nullptr;
    Engine::Subscription accepts, notationChanges;
};

} // namespace Verdalune::UI
