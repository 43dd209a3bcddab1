/*
 * Keeps at most one scene active and replaces it by name. LoadScene only notes the name in
 * pending_, so a later request overwrites an earlier one. LoadPending then works it off through
 * Switch, at once or after the running frame.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace Verdalune::Engine {

SceneLoader::SceneLoader(SceneServices services) : services_(std::move(services)) {}

SceneLoader::~SceneLoader() { Unload(); }

void SceneLoader::Register(std::string name, Builder builder) {
    if (builders_.contains(name)) throw std::logic_error("Scene " + name + " is registered twice");
    builders_.emplace(std::move(name), std::move(builder));
}

bool SceneLoader::LoadScene(std::string_view name) {
    if (!Has(name)) {
        Log::Error("No scene is called " + std::string(name));
        return false;
    }
    pending_ = std::string(name);
    if (!building_ && !(active_ && active_->InFrame())) LoadPending();
    return true;
}

void SceneLoader::RunFrame(float dt) {
    if (!active_) return;
    active_->RunFrame(dt);
    LoadPending();
}

void SceneLoader::SendApplicationPause(bool paused) {
    if (active_) active_->SendApplicationPause(paused);
}

void SceneLoader::Unload() {
    if (!active_) return;
    if (active_->InFrame()) {
        Log::Error("A scene cannot be unloaded from inside its own frame");
        return;
    }
    active_->Clear();
    // Released after the objects but before the Scene itself, which the contents may refer to.
    contents_.reset();
    active_.reset();
}

void SceneLoader::LoadPending() {
    // A scene built may ask for the next one at once; each waits for the one before.
    while (pending_ && !building_) {
        const std::string name = std::move(*pending_);
        // Emptied before Switch, so a request made by the builder is kept for the next round.
        pending_.reset();
        Switch(name);
    }
}

void SceneLoader::Switch(const std::string& name) {
    Unload();
    auto scene = std::make_unique<Scene>(name, services_);
    building_ = true;
    std::shared_ptr<void> contents;
    try {
        contents = builders_.at(name)(*scene);
    } catch (...) {
        // A failed build leaves no active scene, as the old one is already unloaded, and drops
        // what the builder asked for.
        building_ = false;
        pending_.reset();
        throw;
    }
    building_ = false;
    active_ = std::move(scene);
    contents_ = std::move(contents);
}

} // namespace Verdalune::Engine
