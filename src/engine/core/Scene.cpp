/*
 * Runs a scene's frame and takes its components from Awake through the updates to OnDestroy.
 * Objects are owned by the roots list or by their parent, while a flat registry of component
 * pointers sets the update order. User hooks go through one wrapper that counts how deep the scene
 * is inside them. Since a hook may add, disable or destroy things, loops that call hooks go by
 * index, over a snapshot or over a list moved aside, registry slots are nulled instead of erased,
 * and destroying a busy object waits for the end of the frame.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

#include <cmath>
#include <exception>

namespace Verdalune::Engine {

namespace {
// Rounds of deferred destroys per frame: OnDestroy may ask for more.
constexpr int MaxDestroyRounds = 16;
} // namespace

Scene::Scene(std::string name, SceneServices services)
    : name_(std::move(name)), services_(std::move(services)), routines_(std::make_unique<RoutineScheduler>(frameCount_)),
      tweens_(std::make_unique<TweenManager>(frameCount_)) {}

// Roots are dropped even if Clear stopped with some left. Tweens and routines go last because
// tearing objects down still calls into both.
Scene::~Scene() {
    Clear();
    roots_.clear();
    tweens_->Clear();
    routines_->Clear();
}

GameObject& Scene::CreateDetached(std::string name) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *object;
    roots_.push_back(std::move(object));
    return o;
}

// Hangs a fresh root object under its parent. With a null parent, one from another scene or the
// object itself, it stays a root.
GameObject& Scene::Place(GameObject& o, GameObject* parent) {
    if (parent && parent->scene_ == this && parent != &o) {
        o.transform_->OnBeforeParentChange(false);
        // Must come before parent_ changes, as Detach looks for the object in the list that holds
        // it now.
        std::unique_ptr<GameObject> self = Detach(o);
        o.parent_ = parent;
        Transform::PlacementChanged();
        parent->children_.push_back(std::move(self));
        o.transform_->OnAfterParentChange(false);
        for (auto& c : Snapshot(parent->components_))
            if (c && c->awoken_) NotifyPlacement(*c, false);
    }
    o.RefreshActive();
    return o;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = CreateDetached(std::move(name));
    o.AddComponent<Transform>();
    return Place(o, parent);
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent, std::unique_ptr<Transform> transform) {
    GameObject& o = CreateDetached(std::move(name));
    o.ReplaceTransform(std::move(transform));
    return Place(o, parent);
}

std::unique_ptr<GameObject> Scene::Detach(GameObject& o) {
    auto& sib = o.Siblings();
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == &o) {
            std::unique_ptr<GameObject> self = std::move(*it);
            sib.erase(it);
            return self;
        }
    }
    return nullptr;
}

// Roots may share a name: for A/B each root called A is searched in turn until one holds B. A path
// that is empty after its leading slashes finds nothing.
GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (first.empty()) return nullptr;
    for (const auto& root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Register(Component& c) {
    c.registryIndex_ = registry_.size();
    registry_.push_back(&c);
}

// The slot is nulled, not erased, so loops running over the registry keep their indices. Comparing
// the pointer keeps a stale index from clearing another component's slot.
void Scene::Unregister(Component& c) {
    if (c.registryIndex_ < registry_.size() && registry_[c.registryIndex_] == &c) registry_[c.registryIndex_] = nullptr;
}

// Closes the nulled gaps in order: [A, null, B] becomes [A, B], and B's index goes from 2 to 1.
// Entries move, so it must not run inside a loop over the registry.
void Scene::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        if (!registry_[i]) continue;
        registry_[i]->registryIndex_ = out;
        registry_[out++] = registry_[i];
    }
    registry_.resize(out);
}

// The object must outlive f(), since its name and counter are used afterwards; that is why
// DestroyImmediate waits while busy_ is raised. A std::exception is logged and stops here, so the
// remaining components still get their hooks.
template <class F>
void Scene::Invoke(Component& c, const char* hook, F&& f) {
    GameObject& o = *c.gameObject_;
    ++o.busy_;
    ++hookDepth_;
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Exception(std::string(hook) + " of a component on '" + o.name() + "' failed: " + ex.what());
    }
    --hookDepth_;
    --o.busy_;
}

void Scene::ActivateComponent(Component& c) {
    GameObject& o = *c.gameObject_;
    if (!o.activeInHierarchy_ || c.destroyPending_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        Invoke(c, "Awake", [&] { c.Awake(); });
    }
    // Tested afresh: Awake may have deactivated the object, disabled the component or asked for
    // its destruction.
    if (o.activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyPending_) {
        c.live_ = true;
        Invoke(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// The object went inactive: its routines end with it and do not resume.
void Scene::DeactivateComponent(Component& c) {
    if (c.live_) {
        c.live_ = false;
        Invoke(c, "OnDisable", [&] { c.OnDisable(); });
    }
    routines_->StopAll(&c);
}

// Switching off calls OnDisable but, unlike DeactivateComponent, does not stop the component's
// routines. On an inactive object only the flag changes, and ActivateComponent reads it later.
void Scene::SetComponentEnabled(Component& c, bool value) {
    if (c.enabled_ == value) return;
    if (!value && &c == c.gameObject_->transform_) return; // placement cannot be switched off
    c.enabled_ = value;
    if (!c.gameObject_->activeInHierarchy_) return;
    if (value) {
        ActivateComponent(c);
    } else if (c.live_) {
        c.live_ = false;
        Invoke(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Scene::NotifyPlacement(Component& c, bool parentChanged) {
    if (parentChanged)
        Invoke(c, "OnTransformParentChanged", [&] { c.OnTransformParentChanged(); });
    else
        Invoke(c, "OnTransformChildrenChanged", [&] { c.OnTransformChildrenChanged(); });
}

void Scene::SendApplicationPause(bool paused) {
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n && i < registry_.size(); ++i) {
        Component* c = registry_[i];
        if (c && c->live_) Invoke(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Scene::RunFrame(float dt) {
    if (inFrame_) {
        Log::Error("RunFrame called from inside a frame");
        return;
    }
    // A NaN, infinite or negative step counts as 0, so Time::time cannot run backwards or turn
    // into NaN.
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    // Raised before any hook runs, so that waits and tweens begun during this frame carry its
    // number and first advance in the next.
    ++frameCount_;
    Time::deltaTime = dt;
    Time::time += dt;
    Time::frameCount = frameCount_;
    inFrame_ = true;

    if (inputStep_) inputStep_();

    // Start every component that is live and not started yet, including ones
    // made by another Start; those added during the Updates wait for the next frame.
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        Component* c = registry_[i];
        if (c && c->live_ && !c->started_ && !c->destroyPending_) {
            c->started_ = true;
            Invoke(*c, "Start", [&] { c->Start(); });
        }
    }
    // The count is fixed here and no slot moves before Compact, so the indices hold while hooks
    // add components.
    std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->live_ && c->started_ && !c->destroyPending_) Invoke(*c, "Update", [&] { c->Update(dt); });
    }
    routines_->Tick(dt);
    tweens_->Tick(dt);
    // This count includes components added since, but started_ keeps them out until their Start
    // next frame.
    n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (c && c->live_ && c->started_ && !c->destroyPending_) Invoke(*c, "LateUpdate", [&] { c->LateUpdate(); });
    }
    ProcessPendingDestroys();
    Compact();
    inFrame_ = false;

    if (drawStep_) drawStep_();
}

// Only queues the object. Its components still update until the end of the frame, because the
// loops test the component's own flag. A second call does nothing.
void Scene::Destroy(GameObject& object) {
    if (object.destroyPending_ || object.destroying_) return;
    object.destroyPending_ = true;
    pendingObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (&component == component.gameObject_->transform_) {
        Log::Error("The transform of '" + component.name() + "' cannot be destroyed; destroy the object");
        return;
    }
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    pendingComponents_.emplace_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
    if (object.SubtreeBusy()) {
        Destroy(object); // its own hooks are running: at the end of the frame
        return;
    }
    DestroyObjectNow(object);
}

void Scene::DestroyImmediate(Component& component) {
    if (&component == component.gameObject_->transform_) {
        Log::Error("The transform of '" + component.name() + "' cannot be destroyed; destroy the object");
        return;
    }
    if (component.gameObject_->busy_ > 0) {
        if (!component.destroyPending_) {
            component.destroyPending_ = true;
            pendingComponents_.emplace_back(&component);
        }
        return;
    }
    DestroyComponentNow(component);
}

void Scene::ProcessPendingDestroys() {
    // The lists are moved out first, so destroys asked for by OnDestroy fill new ones for the next
    // round. After 16 rounds the rest stay queued for the next frame, so hooks that keep asking
    // cannot hang this one.
    for (int round = 0; round < MaxDestroyRounds; ++round) {
        if (pendingObjects_.empty() && pendingComponents_.empty()) return;
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& o : objects)
            if (o) DestroyObjectNow(*o);
        for (auto& c : components)
            if (c) DestroyComponentNow(*c);
    }
}

// Children go before their parent's components. Clearing awoken_ before the call keeps OnDestroy
// from running twice, and a component that never had Awake gets none.
void Scene::CallOnDestroy(GameObject& o) {
    ObjectRef<GameObject> me(&o);
    for (auto& child : Snapshot(o.children_))
        if (child && me) CallOnDestroy(*child);
    for (auto& c : Snapshot(o.components_)) {
        if (!me) return;
        if (c && c->awoken_) {
            c->awoken_ = false;
            c->destroyPending_ = true;
            Invoke(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
}

void Scene::Forget(Component& c) {
    Unregister(c);
    routines_->StopAll(&c);
    tweens_->KillTarget(&c, false);
}

// Ends routines and tweens in the subtree without finishing them, before what they point to is
// freed. Tweens may be keyed to the object itself, hence the last call.
void Scene::ForgetTree(GameObject& o) {
    for (auto& child : o.children_) ForgetTree(*child);
    for (auto& c : o.components_) {
        routines_->StopAll(c.get());
        tweens_->KillTarget(c.get(), false);
    }
    tweens_->KillTarget(&o, false);
}

// The whole subtree is marked first, so destroys its hooks ask for fall through. Then come
// OnDisable, OnDestroy, the end of routines and tweens, and the freeing. me is tested after the
// hooks in case they freed the object.
void Scene::DestroyObjectNow(GameObject& o) {
    if (o.destroying_) return;
    ObjectRef<GameObject> me(&o);
    MarkDestroying(o);
    o.RefreshActive(); // OnDisable throughout the subtree
    if (!me) return;
    CallOnDestroy(o);
    if (!me) return;
    ForgetTree(o);
    // Read now, because holder.reset() frees o.
    GameObject* parent = o.parent_;
    std::unique_ptr<GameObject> holder = Detach(o);
    holder.reset();
    if (parent && !parent->destroying_)
        for (auto& c : Snapshot(parent->components_))
            if (c && c->awoken_) NotifyPlacement(*c, false);
}

void Scene::MarkDestroying(GameObject& o) {
    o.destroying_ = true;
    for (std::size_t i = 0; i < o.childCount(); ++i) MarkDestroying(o.GetChild(i));
}

void Scene::DestroyComponentNow(Component& c) {
    GameObject& o = *c.gameObject_;
    if (o.destroying_) return; // goes with its object
    ObjectRef<Component> alive(&c);
    c.destroyPending_ = true;
    if (c.live_) {
        c.live_ = false;
        Invoke(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (alive && c.awoken_) {
        c.awoken_ = false;
        Invoke(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    if (!alive) return;
    routines_->StopAll(&c);
    tweens_->KillTarget(&c, false);
    for (auto it = o.components_.begin(); it != o.components_.end(); ++it) {
        if (it->get() == &c) {
            o.components_.erase(it);
            o.RecountKinds();
            break;
        }
    }
}

// Each phase covers all roots before the next begins, so within a round the OnDisable calls come
// before the first OnDestroy. Roots created by those hooks are torn down in the next round, up to
// 16 rounds.
void Scene::Clear() {
    if (clearing_) return;
    if (inFrame_ || hookDepth_ > 0) {
        Log::Error("A scene cannot be cleared from inside its own frame or hooks");
        return;
    }
    clearing_ = true;
    for (int round = 0; round < MaxDestroyRounds && !roots_.empty(); ++round) {
        auto roots = Snapshot(roots_);
        for (auto& r : roots)
            if (r) MarkDestroying(*r);
        for (auto& r : roots)
            if (r) r->RefreshActive();
        for (auto& r : roots)
            if (r) CallOnDestroy(*r);
        for (auto& r : roots)
            if (r) ForgetTree(*r);
        for (auto& r : roots) {
            if (!r) continue;
            std::unique_ptr<GameObject> holder = Detach(*r);
            holder.reset();
        }
    }
    pendingObjects_.clear();
    pendingComponents_.clear();
    Compact();
    clearing_ = false;
}

} // namespace Verdalune::Engine
