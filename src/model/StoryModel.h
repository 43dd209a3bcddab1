#pragma once

#include <string>
#include <vector>

#include "model/ResourceModel.h"

namespace Verdalune::Model {

// One illustrated story page, its triggers and awards.
struct StoryModel {
    int Id = 0;
    std::string ImageName;
    std::string Description;
    std::vector<int> RequiredStories;
    // Empty means none: such a page only appears through exploring, never by
    // balance (an empty list would pass an affordability test).
    std::vector<ResourceModel> StoryTriggers;
    // Empty means the page gives or takes nothing.
    std::vector<ResourceModel> Awards;
};

} // namespace Verdalune::Model
