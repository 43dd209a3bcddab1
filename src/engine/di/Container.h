#pragma once
// The dependency-injection container. An installer declares bindings; the
// container builds each bound object, fills its marked fields (its
// Inject(Injector&) hook), then calls its injection method, WhenCreated or
// WhenInjected, with every parameter resolved. Factories pass their create
// arguments to the first parameters of that method.
//
//   container.Bind<Scoreboard>().FromNewComponentOn(gameObject()).NonLazy();
//   container.Bind<MenuBar>().FromTemplate("Templates/UI/MenuBar").UnderTransform(Root).NonLazy();
//   container.BindFactory<ItemRow::Factory>().FromTemplate("Templates/UI/ItemRow");
//   container.BindFactory<Ticker::Factory>().FromNewObject();
//
// Injection methods and Inject hooks must be public. Parameters are pointers or
// references to bound types; a factory's create arguments may be any type.
//
// Order: eager singles are all built first (declaration order), then injected in
// the same order, so singles may refer to each other. A single built on first
// use is injected at once. An object built from a template is made under an
// inactive holder, injected, and only then activated, so its Awake and OnEnable
// see its collaborators; one whose injection method placed it somewhere (under
// the target it points at, say) is left there. A new component on an existing object is placed there
// (and wakes) once its marked fields are filled, before its injection method:
// its Awake and OnEnable see the fields, not yet what the method hands it.

#include "engine/core/Scene.h"
#include "engine/di/TemplateRegistry.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Verdalune::Engine {

class Container;

// A type's name for messages and new objects: its TypeName when it has one.
template <class T>
std::string TypeNameOf() {
    if constexpr (requires { T::TypeName; })
        return std::string(T::TypeName);
    else
        return typeid(T).name();
}

// Handed to Inject(Injector&): `in(_PersistData);` fills one marked field.
class Injector {
public:
    explicit Injector(Container& container) : container_(container) {}
    template <class T>
    void operator()(T*& field);
    template <class T>
    T* Get();

private:
    Container& container_;
};

// Base of the nested Factory classes: `class Factory : public PlaceholderFactory<LocationButton, Panels> {};`
template <class T, class... Args>
class PlaceholderFactory {
public:
    using Product = T;
    virtual ~PlaceholderFactory() = default;
    // A new object, injected, at the scene's root; the caller places it.
    T* Create(Args... args) {
        if (!create_) throw std::logic_error("Factory of " + TypeNameOf<T>() + " is not bound");
        return create_(std::move(args)...);
    }

private:
    friend class Container;
    std::function<T*(Args...)> create_;
};

// A component that declares the bindings of a scene.
class Installer : public Component {
public:
    virtual void InstallBindings() = 0;
    // After the eager singles are built and the scene is injected: ties between
    // objects that no single binding can express.
    virtual void Installed() {}

protected:
    Container& container() const { return *container_; }

private:
    friend class Container;
    Container* container_ = nullptr;
};

class Container {
    struct Binding;

public:
    Container(Scene& scene, const TemplateRegistry& templates);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Scene& scene() const { return scene_; }

    template <class T>
    class SingleBinding {
    public:
        SingleBinding& FromNewComponentOn(GameObject& host) {
            b_->kind = Kind::NewComponent;
            b_->host = &host;
            return *this;
        }
        SingleBinding& FromTemplate(std::string path) {
            b_->kind = Kind::Template;
            b_->path = std::move(path);
            return *this;
        }
        SingleBinding& UnderTransform(Transform* parent) {
            b_->parent = parent;
            return *this;
        }
        // Built when the bindings are installed, whether or not anyone asks.
        SingleBinding& NonLazy() {
            b_->eager = true;
            return *this;
        }

    private:
        friend class Container;
        explicit SingleBinding(Binding* b) : b_(b) {}
        Binding* b_;
    };

    template <class F>
    class FactoryBinding {
    public:
        FactoryBinding& FromTemplate(std::string path) {
            b_->kind = Kind::Template;
            b_->path = std::move(path);
            return *this;
        }
        // A new empty object carrying a new component.
        FactoryBinding& FromNewObject() {
            b_->kind = Kind::NewObject;
            return *this;
        }

    private:
        friend class Container;
        explicit FactoryBinding(Binding* b) : b_(b) {}
        Binding* b_;
    };

    template <class T>
    SingleBinding<T> Bind();
    template <class F>
    FactoryBinding<F> BindFactory();
    // An object made elsewhere (taken as it is, not injected).
    template <class T>
    void BindInstance(T& instance);

    // Runs the installer's InstallBindings, builds the eager singles, then injects
    // the marked fields of every scene object not injected yet.
    void Install(Installer& installer);
    void ResolveEagers();
    void InjectScene();
    // Marked fields of every component in the tree that has not had them yet.
    void InjectGameObject(GameObject& root);

    // The single (or factory) bound to T, built on first use. Throws std::logic_error when unbound.
    template <class T>
    T* Resolve();
    bool IsBound(const std::type_info& type) const { return bindings_.contains(std::type_index(type)); }
    // Whether the single bound to T has been built yet.
    template <class T>
    bool IsBuilt() const {
        auto it = bindings_.find(std::type_index(typeid(T)));
        return it != bindings_.end() && it->second.instance != nullptr;
    }

    // Fills an object's marked fields and calls its injection method with the given leading arguments.
    template <class T, class... A>
    void InjectInto(T& object, A&&... leading);

private:
    enum class Kind { Unset, NewComponent, Template, NewObject, Instance, Factory };
    enum class State { None, Built, Injecting, Ready };
    struct Binding {
        std::string typeName;
        Kind kind = Kind::Unset;
        bool eager = false;
        GameObject* host = nullptr;
        std::string path;
        Transform* parent = nullptr;
        void* instance = nullptr;
        State state = State::None;
        std::function<void*()> build;
        std::function<void(void*)> inject;
        std::shared_ptr<void> owned;
        // A new component made but not yet placed on its host.
        std::unique_ptr<Component> unplaced;
    };

    Binding& Declare(const std::type_info& type, std::string typeName);
    Binding& Find(const std::type_info& type, const std::string& typeName);
    void* Obtain(Binding& b);
    void InjectNow(Binding& b);
    GameObject& Staging();
    // Makes a template (or a bare object) under the inactive holder.
    GameObject& MakeStaged(const std::string& path, const std::string& bareName);
    void InjectComponentFields(Component& c);
    void Activate(GameObject& root, Transform* parent);
    void Place(Binding& b);

    template <class T>
    static T* ProductOn(GameObject& root, const std::string& path);
    // The first component on the object that `is` picks; null for none.
    static Component* FindOn(GameObject& root, bool (*is)(Component*));
    // A new component placed on the object (as AddComponent places it).
    static Component& AddTo(GameObject& root, std::unique_ptr<Component> component);
    template <class T, class C, class R, class... P, class... A>
    void CallPoint(T& object, R (C::*method)(P...), A&&... leading);
    template <class P>
    P ResolveParameter();

    Scene& scene_;
    const TemplateRegistry& templates_;
    std::unordered_map<std::type_index, Binding> bindings_;
    std::vector<std::type_index> order_;
    ObjectRef<GameObject> staging_;
};

// ---- templates of the container ----

template <class T>
void Injector::operator()(T*& field) {
    field = container_.Resolve<T>();
}

template <class T>
T* Injector::Get() {
    return container_.Resolve<T>();
}

template <class T>
T* Container::ProductOn(GameObject& root, const std::string& path) {
    T* product = ComponentAs<T>(FindOn(root, [](Component* c) { return ComponentAs<T>(c) != nullptr; }));
    if (!product) throw std::logic_error("Template '" + path + "' has no " + TypeNameOf<T>() + " on its root");
    return product;
}

template <class T>
Container::SingleBinding<T> Container::Bind() {
    static_assert(std::is_base_of_v<Component, T>, "singles are components");
    Binding& b = Declare(typeid(T), TypeNameOf<T>());
    Binding* bp = &b;
    b.build = [this, bp]() -> void* {
        switch (bp->kind) {
        case Kind::NewComponent: {
            auto made = std::make_unique<T>();
            T* object = made.get();
            bp->unplaced = std::move(made);
            return object;
        }
        case Kind::Template: return ProductOn<T>(MakeStaged(bp->path, {}), bp->path);
        default: throw std::logic_error("Binding of " + bp->typeName + " says neither a component nor a template");
        }
    };
    b.inject = [this, bp](void* p) {
        T& object = *static_cast<T*>(p);
        if (bp->kind == Kind::Template) InjectGameObject(object.gameObject());
        if (bp->kind == Kind::NewComponent) {
            InjectComponentFields(object);
            Place(*bp);
        }
        InjectInto(object);
        if (bp->kind == Kind::Template) Activate(object.gameObject(), bp->parent);
    };
    return SingleBinding<T>(&b);
}

template <class F>
Container::FactoryBinding<F> Container::BindFactory() {
    using T = typename F::Product;
    Binding& b = Declare(typeid(F), TypeNameOf<T>() + ".Factory");
    Binding* bp = &b;
    auto factory = std::make_shared<F>();
    b.kind = Kind::Factory;
    b.owned = factory;
    b.instance = static_cast<F*>(factory.get());
    b.state = State::Ready;
    // The create arguments come from the factory's own signature.
    factory->create_ = [this, bp](auto&&... args) -> T* {
        const bool bare = bp->path.empty();
        GameObject& root = MakeStaged(bp->path, bare ? TypeNameOf<T>() : std::string());
        T* object = bare ? static_cast<T*>(&AddTo(root, std::make_unique<T>())) : ProductOn<T>(root, bp->path);
        InjectGameObject(root);
        InjectInto(*object, std::forward<decltype(args)>(args)...);
        Activate(root, nullptr);
        return object;
    };
    return FactoryBinding<F>(&b);
}

template <class T>
void Container::BindInstance(T& instance) {
    Binding& b = Declare(typeid(T), TypeNameOf<T>());
    b.kind = Kind::Instance;
    b.instance = &instance;
    b.state = State::Ready;
}

template <class T>
T* Container::Resolve() {
    Binding& b = Find(typeid(T), TypeNameOf<T>());
    return static_cast<T*>(Obtain(b));
}

template <class P>
P Container::ResolveParameter() {
    if constexpr (std::is_pointer_v<P>) {
        return Resolve<std::remove_cv_t<std::remove_pointer_t<P>>>();
    } else if constexpr (std::is_lvalue_reference_v<P>) {
        return *Resolve<std::remove_cv_t<std::remove_reference_t<P>>>();
    } else {
        static_assert(std::is_pointer_v<P>, "an injected parameter is a pointer or reference to a bound type");
    }
}

template <class T, class C, class R, class... P, class... A>
void Container::CallPoint(T& object, R (C::*method)(P...), A&&... leading) {
    constexpr std::size_t given = sizeof...(A);
    static_assert(given <= sizeof...(P), "more create arguments than the injection method takes");
    using Given = std::tuple<A&&...>;
    Given args(std::forward<A>(leading)...);
    // A braced list is evaluated left to right: parameters resolve in their order.
    auto pick = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) -> decltype(auto) {
        using Param = std::tuple_element_t<I, std::tuple<P...>>;
        if constexpr (I < given)
            return std::forward<std::tuple_element_t<I, Given>>(std::get<I>(args));
        else
            return ResolveParameter<Param>();
    };
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::tuple<P...> params{pick(std::integral_constant<std::size_t, I>{})...};
        std::apply([&](auto&&... a) { (object.*method)(std::forward<decltype(a)>(a)...); }, std::move(params));
    }(std::index_sequence_for<P...>{});
}

template <class T, class... A>
void Container::InjectInto(T& object, A&&... leading) {
    if constexpr (std::is_base_of_v<Component, T>) {
        InjectComponentFields(object);
    } else if constexpr (requires(T& t, Injector& i) { t.Inject(i); }) {
        Injector in(*this);
        object.Inject(in);
    }
    if constexpr (requires { &T::WhenCreated; }) {
        CallPoint(object, &T::WhenCreated, std::forward<A>(leading)...);
    } else if constexpr (requires { &T::WhenInjected; }) {
        CallPoint(object, &T::WhenInjected, std::forward<A>(leading)...);
    } else {
        static_assert(sizeof...(A) == 0, "create arguments need a public WhenCreated or WhenInjected");
    }
}

} // namespace Verdalune::Engine
