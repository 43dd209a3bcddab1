#pragma once
// Scenes by name. The application registers a builder for each; loading one
// unloads the scene before it (every object disabled, then destroyed, as when the
// app closes) and builds the next. A load asked for during a frame, or while a
// scene is being built, happens once that is over, so the object asking finishes
// its hook in a live scene.

#include "engine/core/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Verdalune::Engine {

class SceneLoader {
public:
    // Makes a scene's objects. What it returns (the scene's container, say) is kept
    // as long as the scene and let go after its objects were torn down.
    using Builder = std::function<std::shared_ptr<void>(Scene&)>;

    // Every scene is lent these services; they must outlive the loader.
    explicit SceneLoader(SceneServices services);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // A name registered twice is refused (std::logic_error).
    void Register(std::string name, Builder builder);
    bool Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

    // False (and an error logged) for a name nobody registered.
    bool LoadScene(std::string_view name);
    Scene* ActiveScene() const { return active_.get(); }

    // One frame of the active scene, then the load it asked for, if any.
    void RunFrame(float dt);
    void SendApplicationPause(bool paused);
    // Unloads the active scene (the app closing). Refused from inside its frame.
    void Unload();

private:
    void Switch(const std::string& name);
    void LoadPending();

    SceneServices services_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::unique_ptr<Scene> active_;
    std::shared_ptr<void> contents_;
    std::optional<std::string> pending_;
    bool building_ = false;
};

} // namespace Verdalune::Engine
