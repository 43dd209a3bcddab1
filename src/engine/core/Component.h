#pragma once
// A behaviour attached to a GameObject. The scene calls its hooks:
//   Awake       once, when its object is first active in the hierarchy (or at once
//               when added to an active object), whether or not it is enabled
//   OnEnable    each time it becomes enabled while its object is active
//   Start       once, before its first Update (a component added during a frame
//               starts on the next one)
//   Update(dt)  every frame while enabled and active; LateUpdate after all updates
//   OnDisable   when it or its object stops being enabled/active, and before destroy
//   OnApplicationPause(bool)  the app going to / coming back from the background
//   OnDestroy   when destroyed, if it was ever awake
// Hooks run on the main thread. An exception escaping a hook is logged, the frame goes on.

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Verdalune::Engine {

class GameObject;
class Transform;
class Scene;
class Injector;
class Routine;

// Identifies one started routine, for StopRoutine. Zero means "none".
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // False for a component made outside any object (tools and tests).
    bool HasGameObject() const { return gameObject_ != nullptr; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Defined with GameObject (engine/core/GameObject.h), which a caller includes.
    template <class T>
    T* GetComponent() const;

    // Routines run after every Update of the frame. Starting one runs it at once up
    // to its first wait. They stop when the component is destroyed or its object is
    // deactivated (not when only the component is disabled); starting one while the
    // object is inactive is refused with a warning and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Fills the fields the container provides. Called once, before the injection method.
    virtual void Inject(Injector& injector) { (void)injector; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnDestroy() {}
    // The object's parent or children changed (layout bookkeeping).
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

    // Destroy: at the end of the frame. DestroyImmediate: now (deferred to the end of
    // the frame when asked from inside a hook of the very object being destroyed).
    static void Destroy(GameObject& object);
    static void Destroy(Component& component);
    static void DestroyImmediate(GameObject& object);
    static void DestroyImmediate(Component& component);

    bool IsDestroyPending() const { return destroyPending_; }
    bool HasStarted() const { return started_; }

    // The engine's kinds this component is one of, as bits (see OwnsKind).
    std::uint32_t kinds() const { return kinds_; }

protected:
    // The constructor of a class owning a kind adds it.
    void AddKind(std::uint32_t kind) { kinds_ |= kind; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Container;

    std::uint32_t kinds_ = 0;
    GameObject* gameObject_ = nullptr;
    std::size_t registryIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // OnEnable delivered, OnDisable not yet
    bool destroyPending_ = false;
    bool injected_ = false;
};

// A component class the engine looks for in every frame's walks names a kind
// bit of its own (`static constexpr std::uint32_t Kind`, `using KindOf` itself)
// and its constructor adds it: a component is one of those classes, or derives
// from one, exactly when it carries the bit, so finding it takes no cast.
template <class T>
concept OwnsKind = requires {
    T::Kind;
    typename T::KindOf;
} && std::is_same_v<typename T::KindOf, T>;

// The component as a T, or null: a bit test for a class owning a kind, a cast otherwise.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (OwnsKind<T>)
        return c && (c->kinds() & T::Kind) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
template <class T> const T* ComponentAs(const Component* c) { return ComponentAs<T>(const_cast<Component*>(c)); }

} // namespace Verdalune::Engine
