/*
 * Maps paths to builder functions and makes object trees from them: Instantiate creates a named
 * root in the scene, then lets the builder fill it.
 */
#include "engine/di/TemplateRegistry.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace Verdalune::Engine {

void TemplateRegistry::Register(std::string path, Builder builder) {
    if (path.empty() || !builder) throw std::logic_error("A template needs a path and a builder");
    // Checked first because emplace would silently keep the old builder.
    if (builders_.contains(path)) throw std::logic_error("Template '" + path + "' is registered twice");
    builders_.emplace(std::move(path), std::move(builder));
}

// The map's transparent comparison lets a string_view be looked up without making a string.
bool TemplateRegistry::Contains(std::string_view path) const { return builders_.find(path) != builders_.end(); }

// Paths come out sorted, as the map keeps them.
std::vector<std::string> TemplateRegistry::Paths() const {
    std::vector<std::string> out;
    for (const auto& [path, builder] : builders_) out.push_back(path);
    return out;
}

GameObject& TemplateRegistry::Instantiate(std::string_view path, Scene& scene, GameObject* parent) const {
    auto it = builders_.find(path);
    if (it == builders_.end()) {
        Log::Error("No template at '" + std::string(path) + "'");
        throw std::runtime_error("No template at '" + std::string(path) + "'");
    }
    // "Prefabs/UI/ItemRow" has its last slash at 10, so the name is "ItemRow"; a path without a
    // slash is used whole.
    const std::size_t slash = path.rfind('/');
    GameObject& root = scene.CreateObject(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), parent);
    it->second(root);
    return root;
}

} // namespace Verdalune::Engine
