#pragma once
// The fixed research table: a base list every forest shares, and the items of
// each forest merged into it.

#include "model/ForestResources.h"
#include "model/WispKnowledgeModel.h"

#include <span>
#include <string_view>
#include <vector>

namespace Verdalune::Core {

class WispKnowledgeDefinition {
public:
    static constexpr std::string_view TypeName = "Verdalune.Core.WispKnowledgeDefinition";

    // The knowledge list of a forest, sorted by ascending id: the base list with
    // the forest's own items put in place of base items of the same id or appended.
    // Every call builds new objects owned by the caller; nothing is bought.
    std::vector<Model::WispKnowledgeModel> PrepareWispKnowledge(Model::ForestType forestType) const;

private:
    static std::vector<Model::WispKnowledgeModel> DefaultWispKnowledges();
    static std::vector<Model::WispKnowledgeModel> BurningKnowledge();
    static std::vector<Model::WispKnowledgeModel> StormKnowledge();
    static std::vector<Model::WispKnowledgeModel> MangrovesKnowledge();
    static std::vector<Model::WispKnowledgeModel> SilentKnowledge();
    static std::vector<Model::WispKnowledgeModel> FairyKnowledge();
    static std::vector<Model::WispKnowledgeModel> LakesKnowledge();
    static std::vector<Model::WispKnowledgeModel> MountainKnowledge();

    // Gives every item its own new list of the given forests.
    static void ApplyRequiredForest(std::vector<Model::WispKnowledgeModel>& knowledges,
                                    std::span<const Model::ForestType> forests);
    // Puts each additional item in place of the base item with its id, or appends it.
    static std::vector<Model::WispKnowledgeModel>&
    ApplyWispKnowledges(std::vector<Model::WispKnowledgeModel>& baseList,
                        std::vector<Model::WispKnowledgeModel> additionals);
};

} // namespace Verdalune::Core
