#pragma once
// Base of everything that lives in a scene (objects and components): carries a
// life token, so a reference can tell whether its target still exists.

#include <memory>
#include <vector>

namespace Verdalune::Engine {

class Object {
public:
    Object() : life_(std::make_shared<char>('\0')) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

// A non-owning reference that reads as null once its target is destroyed.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(T* target) : ptr_(target), life_(target ? target->LifeToken() : std::weak_ptr<char>{}) {}
    ObjectRef(T& target) : ObjectRef(&target) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

// References to owned items, for walking a list whose hooks may change it.
template <class T>
std::vector<ObjectRef<T>> Snapshot(const std::vector<std::unique_ptr<T>>& items) {
    std::vector<ObjectRef<T>> out;
    out.reserve(items.size());
    for (const auto& i : items) out.emplace_back(i.get());
    return out;
}

} // namespace Verdalune::Engine
