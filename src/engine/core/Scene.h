#pragma once
// The scene: owns the root objects and runs the frame loop
//   input -> Start (components not yet started) -> Update -> routines -> tweens
//   -> LateUpdate -> deferred destroys -> draw
// Components are updated in the order they were added. RunFrame takes the frame
// time from the caller: the window loop measures it, headless runs pass a fixed step.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Verdalune::Engine {

class AssetStore;
class AudioDevice;
class FontLibrary;
class GameObject;
class RoutineScheduler;
class TweenManager;

// What the application lends the objects of a scene: the fonts text is measured
// and drawn with, the pictures inline icons come from, the sound output, and the
// atlas an inline picture that names none is looked up in. Any may be missing (a
// test, a tool): text then lays out empty, icons are gaps and sounds are silent.
struct SceneServices {
    FontLibrary* fonts = nullptr;
    AssetStore* assets = nullptr;
    AudioDevice* audio = nullptr;
    std::string defaultSpriteAtlas;
    // Every label's font size is multiplied by it (the player's text size); none is 1.
    // A change shows at the next layout of each label.
    float* textScale = nullptr;
};

class Scene {
public:
    // The services must outlive the scene.
    explicit Scene(std::string name = "Scene", SceneServices services = {});
    ~Scene(); // tears every object down: OnDisable everywhere, then OnDestroy
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const SceneServices& services() const { return services_; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An object whose transform is a Transform subclass (RectTransform for UI).
    template <class TTransform>
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, TTransform>, "an object's transform is a Transform");
        if constexpr (std::is_same_v<TTransform, Transform>)
            return CreateObject(std::move(name), parent);
        else
            return CreateObject(std::move(name), parent, std::make_unique<TTransform>());
    }

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& GetRoot(std::size_t index) const { return *roots_.at(index); }
    // An object by its path from a root ("Canvas/Panel/Button"); for tests and debug tools.
    GameObject* Find(std::string_view path) const;

    void RunFrame(float dt);
    void SetInputStep(std::function<void()> step) { inputStep_ = std::move(step); }
    void SetDrawStep(std::function<void()> step) { drawStep_ = std::move(step); }
    std::int64_t FrameCount() const { return frameCount_; }
    bool InFrame() const { return inFrame_; }

    // The app going to the background (true) or back (false): every enabled component hears it.
    void SendApplicationPause(bool paused);

    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // Destroys every object now (scene unload); refused from inside the scene's frame or hooks.
    void Clear();

    RoutineScheduler& Routines() { return *routines_; }
    TweenManager& Tweens() { return *tweens_; }

    // State a layer above the core keeps per scene (the interface's canvases and
    // pointer), made on first use and gone with the scene, after its objects.
    template <class T>
    T& Extension() {
        std::shared_ptr<void>& slot = extensions_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    friend class GameObject;
    friend class Component;

    GameObject& CreateDetached(std::string name);
    GameObject& CreateObject(std::string name, GameObject* parent, std::unique_ptr<Transform> transform);
    GameObject& Place(GameObject& object, GameObject* parent);
    void Register(Component& c);
    void Unregister(Component& c);
    void Compact();
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void SetComponentEnabled(Component& c, bool value);
    void NotifyPlacement(Component& c, bool parentChanged);
    template <class F>
    void Invoke(Component& c, const char* hook, F&& f);
    void DestroyObjectNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    void CallOnDestroy(GameObject& o);
    static void MarkDestroying(GameObject& o);
    void Forget(Component& c);
    void ForgetTree(GameObject& o);
    void ProcessPendingDestroys();
    std::unique_ptr<GameObject> Detach(GameObject& o);

    std::string name_;
    SceneServices services_;
    // Before the objects: destroyed after them, so their last hooks still find it.
    std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> registry_;
    std::vector<ObjectRef<GameObject>> pendingObjects_;
    std::vector<ObjectRef<Component>> pendingComponents_;
    std::function<void()> inputStep_;
    std::function<void()> drawStep_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::int64_t frameCount_ = 0;
    bool inFrame_ = false;
    bool clearing_ = false;
    int hookDepth_ = 0;
};

} // namespace Verdalune::Engine
