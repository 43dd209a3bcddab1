#pragma once
// The floating gain texts of the resource slots ("+12", "-3"), made 100 at a
// time on first use and reused in turn from then on: a text is handed out again
// 100 requests later, whether or not its last animation has ended, so balance
// changes every frame never make new objects.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>

namespace Verdalune::Engine {
class GameObject;
class Text;
} // namespace Verdalune::Engine

namespace Verdalune::UI {

class GainHintPool : public Engine::Component {
public:
    static constexpr std::string_view TypeName = "Verdalune.UI.GainHintPool";
    static constexpr std::size_t PoolSize = 100;

    // Set by the template: makes one gain text, hidden, under the object it is given.
    std::function<Engine::Text&(Engine::GameObject& parent)> gainHintTemplate;

    // The next gain text, after the one handed out 100 requests before it (which it
    // is once the pool is full). Null when the template set no maker.
    Engine::Text* GetGainHint();

    std::size_t Count() const { return gainHints.size(); }

private:
    Engine::Text* Make();

    // First in, first out; a text goes to the back each time it is handed out.
    std::deque<Engine::ObjectRef<Engine::Text>> gainHints;
};

} // namespace Verdalune::UI
