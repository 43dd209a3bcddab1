/*
 * Maps categories to colours, scales resource lists and turns live generators into save records.
 */
#include "model/Extensions.h"

namespace Verdalune::Utils {

Engine::Color Extensions::GetColor(Model::Category category) {
    using Model::Category;
    // None and undeclared values both reach the default, so a number cast to Category still gives
    // a colour.
    switch (category) {
    case Category::Action: return {0.5686275f, 0.6313726f, 0.41960785f, 1.0f};
    case Category::Generator: return {0.77254903f, 0.4509804f, 0.3254902f, 1.0f};
    case Category::Producer: return {0.7764706f, 0.65882355f, 0.46666667f, 1.0f};
    case Category::Job: return {0.50980395f, 0.627451f, 0.7411765f, 1.0f};
    case Category::Dangers: return {0.7058824f, 0.30588236f, 0.34117648f, 1.0f};
    default: return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

std::vector<Model::ResourceModel> Extensions::Multiply(const std::vector<Model::ResourceModel>& list,
                                                       double multiplier) {
    std::vector<Model::ResourceModel> result;
    result.reserve(list.size());
    for (const Model::ResourceModel& r : list) result.emplace_back(r.Resource, r.Amount * multiplier);
    return result;
}

// Returns the map it was given, not a copy. The map is not cleared first: a record whose resource
// no generator has stays as it was.
OrderedMap<Model::ForestResources, Model::GeneratorSaveModel>& Extensions::FillGeneratorSave(
    OrderedMap<Model::ForestResources, Model::GeneratorSaveModel>& map,
    const std::vector<Model::Generator>& generators) {
    // State goes in as its integer, so renumbering GeneratorState would change what stored records
    // mean.
    for (const Model::Generator& g : generators)
        map.Set(g.Resource, Model::GeneratorSaveModel{g.Unlocked, static_cast<int>(g.State), g.TimerCurrent});
    return map;
}

} // namespace Verdalune::Utils
