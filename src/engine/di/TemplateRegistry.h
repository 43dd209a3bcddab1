#pragma once
// UI templates by path ("Templates/UI/ItemRow"): a builder makes the object
// tree, with the named component on its root and the fields a template sets wired.
// Layout, look and feel live in the builders, not in the behaviour classes.

#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Verdalune::Engine {

class TemplateRegistry {
public:
    // Fills the root object made for it (named after the last part of the path).
    using Builder = std::function<void(GameObject& root)>;

    void Register(std::string path, Builder builder); // a path is registered once
    bool Contains(std::string_view path) const;
    std::vector<std::string> Paths() const;

    // Builds a fresh copy under parent (a root object when none). Throws
    // std::runtime_error for a path nobody registered.
    GameObject& Instantiate(std::string_view path, Scene& scene, GameObject* parent = nullptr) const;

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

} // namespace Verdalune::Engine
