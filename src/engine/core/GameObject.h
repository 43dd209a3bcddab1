#pragma once
// An object of the scene: a name, a place in the hierarchy (parent, ordered
// children), an active flag and components. Its first component is always its
// Transform (or a subclass of it). Objects are made by Scene::CreateObject and
// owned by their parent (or the scene, for roots).

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Verdalune::Engine {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }

    // Hierarchy. worldPositionStays keeps the world placement across the move.
    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    GameObject& GetChild(std::size_t index) const { return *children_.at(index); }
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index); // clamped to the last place
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject& ancestor) const; // true for itself too

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    template <class T, class... A>
    T& AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const; // itself first, then depth-first
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const; // itself first, then upward
    std::vector<Component*> Components() const;

    // A descendant by a relative path of names ("Panel/Button"), first match per level.
    GameObject* Find(std::string_view path) const;
    // Names from the root down, joined by '/'.
    std::string Path() const;

    bool IsDestroyPending() const { return destroyPending_; }
    // The kinds of all its components together (Component::kinds).
    std::uint32_t componentKinds() const { return kinds_; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class RoutineScheduler;
    friend class Container; // places a new component once its fields are filled

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void ReplaceTransform(std::unique_ptr<Transform> replacement);
    std::vector<std::unique_ptr<GameObject>>& Siblings();
    void RefreshActive();
    void RecountKinds();
    bool SubtreeBusy() const;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    std::string name_;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t kinds_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool destroying_ = false;
    int busy_ = 0; // hooks of its components running
};

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (T* existing = dynamic_cast<T*>(transform_)) return *existing;
        auto created = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *created;
        ReplaceTransform(std::move(created));
        return ref;
    } else {
        auto created = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *created;
        Attach(std::move(created));
        return ref;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (OwnsKind<T>)
        if (!(kinds_ & T::Kind)) return nullptr;
    for (const auto& c : components_)
        if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if constexpr (OwnsKind<T>)
        if (!(kinds_ & T::Kind)) return out;
    for (const auto& c : components_)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
        if constexpr (OwnsKind<T>)
            if (!(kinds_ & T::Kind)) break;
        if (T* t = ComponentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

} // namespace Verdalune::Engine
