#pragma once
// Every static event of the game's services, with the listeners it has now: what
// the tests and the monkey count to find a listener that outlived its object. A
// new static event joins this list.

#include "economy/GameHandler.h"
#include "features/story/StoryHandler.h"
#include "persistence/PersistData.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Verdalune::App {

struct StaticEventListeners {
    std::string_view event;
    std::size_t listeners;
};

inline std::array<StaticEventListeners, 13> StaticEventListenerCounts() {
    using Core::GameHandler;
    using Core::PersistData;
    return {{
        {"PersistData::OnloadDataComplete", PersistData::OnloadDataComplete.ListenerCount()},
        {"PersistData::OnResetStarted", PersistData::OnResetStarted.ListenerCount()},
        {"PersistData::OnResetCompleted", PersistData::OnResetCompleted.ListenerCount()},
        {"PersistData::OnApplicationRestore", PersistData::OnApplicationRestore.ListenerCount()},
        {"PersistData::OnKnowledgeReqMet", PersistData::OnKnowledgeReqMet.ListenerCount()},
        {"PersistData::OnSaveFailed", PersistData::OnSaveFailed.ListenerCount()},
        {"PersistData::OnSaved", PersistData::OnSaved.ListenerCount()},
        {"GameHandler::OnUpdateBalance", GameHandler::OnUpdateBalance.ListenerCount()},
        {"GameHandler::OnGeneratorUnlocked", GameHandler::OnGeneratorUnlocked.ListenerCount()},
        {"GameHandler::OnGeneratorBuy", GameHandler::OnGeneratorBuy.ListenerCount()},
        {"GameHandler::OnLocationChange", GameHandler::OnLocationChange.ListenerCount()},
        {"GameHandler::OnBuyCountChange", GameHandler::OnBuyCountChange.ListenerCount()},
        {"StoryHandler::NewStoryDisplayed", Core::StoryHandler::NewStoryDisplayed.ListenerCount()},
    }};
}

// The listeners of every static event together.
inline std::size_t CountStaticListeners() {
    std::size_t total = 0;
    for (const StaticEventListeners& e : StaticEventListenerCounts()) total += e.listeners;
    return total;
}

} // namespace Verdalune::App
