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
    std::vector<ResourceModel> StoryTriggers;
    std::vector<ResourceModel> Awards;
};

} // namespace Verdalune::Model
