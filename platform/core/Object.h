#pragma once
// Every scene object and component is an Object with a slot in one table. A Ref is a
// (slot, generation) handle: once the object is destroyed its slot's generation moves on and
// every Ref to it reads as none, so nothing ever dangles.
#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return _slot; }
    std::uint32_t Generation() const { return _generation; }
    // A destroy has been asked for; the object still lives until the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    // Lookup of a live object by handle parts; null once it is gone.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation);
    static std::size_t LiveCount();

private:
    friend class World;
    std::uint32_t _slot;
    std::uint32_t _generation;
    bool _destroyPending = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) {
        if (object) {
            _slot = object->Slot();
            _generation = object->Generation();
        }
    }
    Ref(const T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _slot(other.RawSlot()), _generation(other.RawGeneration()) {}

    // The object, or null once it is destroyed (or when the handle is empty).
    T* Get() const {
        if (_slot == 0) return nullptr;
        return static_cast<T*>(Object::Lookup(_slot, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True for a handle that was never set; a destroyed object's handle is not empty.
    bool IsEmpty() const { return _slot == 0; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return _slot == o.RawSlot() && _generation == o.RawGeneration();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    std::uint32_t RawSlot() const { return _slot; }
    std::uint32_t RawGeneration() const { return _generation; }

    // Used by the data loader, which fills handles of any type through one path.
    static Ref FromRaw(std::uint32_t slot, std::uint32_t generation) {
        Ref r;
        r._slot = slot;
        r._generation = generation;
        return r;
    }

private:
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

// Handle to U, when the object behind `ref` is a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace platform
