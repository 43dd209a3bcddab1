#pragma once
// The story of every forest: numbered pages with a picture, a text in the
// spirit's voice, the pages that must come first, and what makes a page due.

#include "model/ForestResources.h"
#include "utils/OrderedMap.h"
#include "model/StoryModel.h"

#include <string_view>
#include <vector>

namespace Verdalune::Core {

class StoryDefinition {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.StoryDefinition";

    // Forest -> its pages in id order, for all eight forests.
    using Stories = Utils::OrderedMap<Model::ForestType, std::vector<Model::StoryModel>>;

    // The whole catalogue, built anew on every call.
    static Stories GenerateStory();

    // One forest's pages, built anew; a value outside the enumeration has none.
    static std::vector<Model::StoryModel> ForestStory(Model::ForestType forest);
};

} // namespace Verdalune::Core
