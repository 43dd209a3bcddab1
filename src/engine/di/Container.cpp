/*
 * Turns declared bindings into built and injected objects. Install lets the installer declare its
 * bindings, builds the eager singles, then fills the fields of the scene's objects; other singles
 * are built when Obtain is first asked for them. A single's state moves from None through Built
 * and Injecting to Ready, which keeps it from being built or injected twice. Objects from
 * templates and factories wait under the inactive staging object until Activate moves them out.
 */
#include "engine/di/Container.h"

#include "engine/core/GameObject.h"

namespace Verdalune::Engine {

Container::Container(Scene& scene, const TemplateRegistry& templates) : scene_(scene), templates_(templates) {}

Container::~Container() {
    if (GameObject* staging = staging_.get()) scene_.DestroyImmediate(*staging);
}

Container::Binding& Container::Declare(const std::type_info& type, std::string typeName) {
    const std::type_index key(type);
    if (bindings_.contains(key)) throw std::logic_error(typeName + " is bound twice");
    // The build and inject functions keep pointers to this entry; unordered_map does not move its
    // elements on a rehash, so later bindings leave them valid. The map has no order of its own,
    // so order_ records that of declaration.
    Binding& b = bindings_[key];
    b.typeName = std::move(typeName);
    order_.push_back(key);
    return b;
}

Container::Binding& Container::Find(const std::type_info& type, const std::string& typeName) {
    auto it = bindings_.find(std::type_index(type));
    if (it == bindings_.end()) throw std::logic_error("Nothing is bound to " + typeName);
    return it->second;
}

void* Container::Obtain(Binding& b) {
    // Built and Injecting count as available too: if A asks for B while being injected and B asks
    // for A, B gets A's pointer although A is not Ready yet, and the circle ends here.
    if (b.state != State::None) return b.instance;
    if (b.kind == Kind::Unset) throw std::logic_error(b.typeName + " is bound without saying how to build it");
    b.instance = b.build();
    b.state = State::Built;
    InjectNow(b); // built on first use: ready before the asker gets it
    return b.instance;
}

void Container::InjectNow(Binding& b) {
    if (b.state != State::Built) return;
    b.state = State::Injecting;
    b.inject(b.instance);
    b.state = State::Ready;
}

void Container::Install(Installer& installer) {
    // InstallBindings reaches the container through this pointer, so it must be set first.
    installer.container_ = this;
    installer.InstallBindings();
    ResolveEagers();
    InjectScene();
    installer.Installed();
}

void Container::ResolveEagers() {
    // Build every eager single first, so that singles referring to each other all exist
    // before the first of them is injected.
    std::vector<Binding*> built;
    for (const std::type_index& key : order_) {
        Binding& b = bindings_.at(key);
        if (!b.eager || b.state != State::None) continue;
        if (b.kind == Kind::Unset) throw std::logic_error(b.typeName + " is bound without saying how to build it");
        b.instance = b.build();
        b.state = State::Built;
        built.push_back(&b);
    }
    for (Binding* b : built) InjectNow(*b);
}

void Container::InjectComponentFields(Component& c) {
    if (c.injected_) return;
    // Set before the hook runs, so a hook that leads back to this component does not fill it
    // again.
    c.injected_ = true;
    Injector in(*this);
    c.Inject(in);
}

void Container::InjectGameObject(GameObject& root) {
    ObjectRef<GameObject> alive(root);
    std::vector<ObjectRef<Component>> components;
    // The components are gathered before a hook runs, since a hook may build a single and so
    // attach a component to this very object; each reference is checked again before use.
    for (Component* c : root.Components()) components.emplace_back(c);
    for (auto& c : components)
        if (c) InjectComponentFields(*c);
    std::vector<ObjectRef<GameObject>> children;
    for (std::size_t i = 0; alive && i < root.childCount(); ++i) children.emplace_back(root.GetChild(i));
    for (auto& child : children)
        if (child) InjectGameObject(*child);
}

void Container::InjectScene() {
    std::vector<ObjectRef<GameObject>> roots;
    for (std::size_t i = 0; i < scene_.rootCount(); ++i) roots.emplace_back(scene_.GetRoot(i));
    for (auto& r : roots)
        if (r && r.get() != staging_.get()) InjectGameObject(*r);
}

Component* Container::FindOn(GameObject& root, bool (*is)(Component*)) {
    for (Component* c : root.Components())
        if (is(c)) return c;
    return nullptr;
}

Component& Container::AddTo(GameObject& root, std::unique_ptr<Component> component) {
    Component& placed = *component;
    root.Attach(std::move(component));
    return placed;
}

GameObject& Container::Staging() {
    if (!staging_) {
        GameObject& s = scene_.CreateObject("[templates]");
        s.SetActive(false);
        staging_ = ObjectRef<GameObject>(s);
    }
    return *staging_;
}

GameObject& Container::MakeStaged(const std::string& path, const std::string& bareName) {
    if (path.empty()) return scene_.CreateObject(bareName, &Staging());
    return templates_.Instantiate(path, scene_, &Staging());
}

void Container::Place(Binding& b) {
    if (!b.unplaced) return;
    b.host->Attach(std::move(b.unplaced));
}

void Container::Activate(GameObject& root, Transform* parent) {
    // An object that placed itself while it was injected stays where it went.
    if (root.parent() != staging_.get()) return;
    // Without a parent the object becomes a root of the scene.
    root.SetParent(parent ? &parent->gameObject() : nullptr, false);
}

} // namespace Verdalune::Engine
