#pragma once
// The statistics window: what the player has done since this version of the
// game first ran (it says since when), one line a figure, then each resource
// ever held with its highest balance, total made and best income per second,
// all in the chosen notation (written again when it changes). Opened from the
// settings window; made anew each time, it shows the figures as they are when
// it opens.

#include "engine/core/Event.h"
#include "engine/di/Container.h"
#include "model/ForestResources.h"
#include "model/Statistics.h"
#include "ui/BasePopUp.h"

#include <functional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {
class Button;
class GameObject;
class Text;
} // namespace Verdalune::Engine
namespace Verdalune::Core {
class PersistData;
class SoundsManager;
class StatisticsKeeper;
} // namespace Verdalune::Core

namespace Verdalune::UI {

class Preferences;

class StatisticsView : public BasePopUp {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.StatisticsView";

    class Factory : public Engine::PlaceholderFactory<StatisticsView> {};

    struct Line {
        Engine::Text* label = nullptr;
        Engine::Text* value = nullptr;
    };

    // Set by the template.
    Engine::Text* countingNote = nullptr;
    Engine::Button* closeButton = nullptr;
    Engine::GameObject* lines = nullptr; // where the lines go, top to bottom
    // Builds one line (a label and its value) named `name` under its parent.
    std::function<Line(Engine::GameObject& parent, std::string name)> lineTemplate;
    // Builds a heading line.
    std::function<Engine::Text&(Engine::GameObject& parent, std::string name, std::string text)> headingTemplate;

    void Inject(Engine::Injector& in) override;
    // Listens to its close button.
    void Awake() override;
    // Fills the lines.
    void Show() override;
    void Close() override;
    void OnDestroy() override;

    // A time as the window writes it: "45 s", "12 min 05 s", "3 h 05 min", "2 d 3 h 05 min".
    static std::string TimeText(double seconds);

private:
    void AddLine(std::string name, std::string label, std::string value);
    // The lines of the figures shown, in the notation now chosen.
    void Fill();

    Core::StatisticsKeeper* _StatisticsKeeper = nullptr;
    Core::PersistData* _PersistData = nullptr;
    Core::SoundsManager* _SoundsManager = nullptr;
    Preferences* _Preferences = nullptr;
    Model::Statistics shown; // as they were when it opened
    Engine::Subscription closes, notationChanges;
};

} // namespace Verdalune::UI
