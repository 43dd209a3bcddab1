#pragma once
// The static events of the game's services, for tests that end by checking that
// nothing they built is still subscribed.

#include "economy/GameHandler.h"
#include "features/story/StoryHandler.h"
#include "persistence/PersistData.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <utility>

namespace Verdalune::Testing {

// Fails the running test once for every static event that still has listeners.
inline void ExpectNoStaticListeners() {
    using Core::GameHandler;
    using Core::PersistData;
    const std::pair<const char*, std::size_t> events[] = {
        {"PersistData::OnloadDataComplete", PersistData::OnloadDataComplete.ListenerCount()},
        {"PersistData::OnResetStarted", PersistData::OnResetStarted.ListenerCount()},
        {"PersistData::OnResetCompleted", PersistData::OnResetCompleted.ListenerCount()},
        {"PersistData::OnApplicationRestore", PersistData::OnApplicationRestore.ListenerCount()},
        {"PersistData::OnKnowledgeReqMet", PersistData::OnKnowledgeReqMet.ListenerCount()},
        {"PersistData::OnSaveFailed", PersistData::OnSaveFailed.ListenerCount()},
        {"GameHandler::OnUpdateBalance", GameHandler::OnUpdateBalance.ListenerCount()},
        {"GameHandler::OnGeneratorUnlocked", GameHandler::OnGeneratorUnlocked.ListenerCount()},
        {"GameHandler::OnGeneratorBuy", GameHandler::OnGeneratorBuy.ListenerCount()},
        {"GameHandler::OnLocationChange", GameHandler::OnLocationChange.ListenerCount()},
        {"GameHandler::OnBuyCountChange", GameHandler::OnBuyCountChange.ListenerCount()},
        {"StoryHandler::NewStoryDisplayed", Core::StoryHandler::NewStoryDisplayed.ListenerCount()},
    };
    for (const auto& [name, listeners] : events)
        EXPECT_EQ(listeners, 0u) << name << " still has listeners";
}

} // namespace Verdalune::Testing
