#include "ui/GainHintPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace Verdalune::UI {

Engine::Text* GainHintPool::Make() {
    Engine::Text& text = gainHintTemplate(gameObject());
    text.gameObject().SetParent(&gameObject(), true);
    return &text;
}

Engine::Text* GainHintPool::GetGainHint() {
    if (!gainHintTemplate) {
        Engine::Log::Error("The gain text pool has no gain text to make");
        return nullptr;
    }
    if (gainHints.empty())
        for (std::size_t i = 0; i < PoolSize; ++i)
            gainHints.emplace_back(Make());
    Engine::ObjectRef<Engine::Text> next = gainHints.front();
    gainHints.pop_front();
    // A text goes with the slot it last served when a reset rebuilds the slots;
    // a new one takes its turn, so the pool keeps its size.
    if (!next) next = Make();
    gainHints.push_back(next);
    return next.get();
}

} // namespace Verdalune::UI
