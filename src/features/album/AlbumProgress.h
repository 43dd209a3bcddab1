#pragma once
// Which pages the album may show: those ever seen in their forest, kept across
// spirit migrations.

#include "model/ForestResources.h"
#include "model/GameData.h"

namespace Verdalune::UI::Story {

inline bool SeenInAlbum(const Model::GameData& data, Model::ForestType forest, int storyId) {
    const Utils::OrderedSet<int>* seen = data.StoryProgress.Find(forest);
    return seen && seen->Contains(storyId);
}

} // namespace Verdalune::UI::Story
