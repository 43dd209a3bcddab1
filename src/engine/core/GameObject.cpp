/*
 * Keeps a scene's object tree: which object owns which, which components each one carries, and
 * which objects count as active. An object sits in its parent's child list or, as a root, in the
 * scene's list, and moving it hands its unique_ptr from one list to the other. Component changes
 * keep a mask of kinds current for quick lookups. Changes of place or of the active flag end in
 * hooks run through the scene, and hooks may alter the tree, so those walks use snapshots and weak
 * references.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace Verdalune::Engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// Children go before this object's own components. Left to the member order, components_ would be
// destroyed first, as it is declared after children_.
GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

// The owner is set before Register, and the list and kind mask are filled before activation, so a
// hook run by ActivateComponent already finds the component through GetComponent.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    scene_->Register(c);
    components_.push_back(std::move(component));
    kinds_ |= c.kinds();
    if (activeInHierarchy_) scene_->ActivateComponent(c);
}

void GameObject::RecountKinds() {
    kinds_ = 0;
    for (const auto& c : components_)
        kinds_ |= c->kinds();
}

// Only a plain Transform gives way; a specialised one makes this throw before anything has
// changed.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    if (transform_ && typeid(*transform_) != typeid(Transform))
        throw std::logic_error("object '" + name_ + "' already has a specialised transform");
    Transform& t = *replacement;
    t.gameObject_ = this;
    scene_->Register(t);
    if (transform_) {
        // The placement must be copied first: the next assignment destroys the old transform.
        t.CopyPlacementFrom(*transform_);
        components_.front() = std::move(replacement);
    } else {
        components_.insert(components_.begin(), std::move(replacement));
    }
    transform_ = &t;
    Transform::PlacementChanged();
    // Recounted from zero, since OR-ing in the new kinds could not drop a bit that only the old
    // transform had.
    RecountKinds();
    if (activeInHierarchy_) scene_->ActivateComponent(t);
}

// The list depends on parent_ at the time of the call: SetParent calls this after changing parent_
// and so gets the new list.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> out;
    for (const auto& c : components_) out.push_back(c.get());
    return out;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the object itself, so placing an object under itself is refused here
    // too.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot place '" + name_ + "' under its own descendant '" + parent->name_ + "'");
        return;
    }
    // An object leaving a hierarchy mid-destroy would outlive it, inactive and
    // beyond any later destroy.
    if (destroying_ || (parent && parent->destroying_)) {
        Log::Error("Cannot move '" + name_ + "' into or out of a hierarchy being destroyed");
        return;
    }
    if (parent && parent->scene_ != scene_) {
        Log::Error("Cannot place '" + name_ + "' under an object of another scene");
        return;
    }
    transform_->OnBeforeParentChange(worldPositionStays);
    GameObject* old = parent_;
    // Until the push_back below, self alone owns this object.
    std::unique_ptr<GameObject> self = scene_->Detach(*this);
    parent_ = parent;
    Transform::PlacementChanged();
    Siblings().push_back(std::move(self));
    transform_->OnAfterParentChange(worldPositionStays);

    // The flag passed on is true for the moved object's own components and false for those of the
    // old and new parents, whose child lists changed. A hook may destroy this object, so me is
    // tested before its members are used again.
    ObjectRef<GameObject> me(this);
    for (auto& c : Snapshot(components_))
        if (c && c->awoken_) scene_->NotifyPlacement(*c, true);
    for (GameObject* p : {old, parent}) {
        if (!p || !me) continue;
        for (auto& c : Snapshot(p->components_))
            if (c && c->awoken_) scene_->NotifyPlacement(*c, false);
    }
    if (me) RefreshActive();
}

std::size_t GameObject::GetSiblingIndex() const {
    auto& sib = const_cast<GameObject*>(this)->Siblings();
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return i;
    return 0;
}

// The index is the final place, counted after removal. With A, B, C, D, moving A to 2 first leaves
// B, C, D and then gives B, C, A, D.
void GameObject::SetSiblingIndex(std::size_t index) {
    auto& sib = Siblings();
    const std::size_t from = GetSiblingIndex();
    index = std::min(index, sib.size() - 1);
    if (index == from) return;
    std::unique_ptr<GameObject> self = std::move(sib[from]);
    sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(from));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    if (parent_)
        for (auto& c : Snapshot(parent_->components_))
            if (c && c->awoken_) scene_->NotifyPlacement(*c, false);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(Siblings().size() - 1); }

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

// Brings activeInHierarchy in line with the flags above, calling the hooks of this
// subtree. Hooks may change the hierarchy while this runs: the walk goes over
// snapshots and re-checks each item.
void GameObject::RefreshActive() {
    const bool should = activeSelf_ && !destroying_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // Descendants depend on this value, so if it is unchanged the walk can stop here.
    if (should == activeInHierarchy_) return;
    activeInHierarchy_ = should;
    ObjectRef<GameObject> me(this);
    for (auto& c : Snapshot(components_)) {
        // If a hook switched the object back, that nested call has already done its own walk, and
        // going on here would apply the outdated state.
        if (!me || activeInHierarchy_ != should) return;
        if (!c || c->gameObject_ != this) continue;
        if (should)
            scene_->ActivateComponent(*c);
        else
            scene_->DeactivateComponent(*c);
    }
    for (auto& child : Snapshot(children_)) {
        if (!me || activeInHierarchy_ != should) return;
        if (child && child->parent_ == this) child->RefreshActive();
    }
}

bool GameObject::SubtreeBusy() const {
    if (busy_ > 0) return true;
    for (const auto& child : children_)
        if (child->SubtreeBusy()) return true;
    return false;
}

// Empty parts are skipped, so "Panel//Button" equals "Panel/Button". There is no backtracking:
// with two children named "Panel", only the first is searched for "Button".
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    // Still at the start means the path held no names, such as "" or "/", and that gives null.
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
    return path;
}

} // namespace Verdalune::Engine
