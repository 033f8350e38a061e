#pragma once
// Static events with handlers that can be compared, so the latest subscription of a handler
// can be taken out again. Raising calls the handlers subscribed at that moment, in
// subscription order; changes made during a raise take effect from the next raise.
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Handler {
public:
    Handler() = default;

    // A member function of an object: two handlers are equal when object and method are.
    template <class T>
    static Handler Of(T* object, void (T::*method)(Args...)) {
        Handler h;
        h._fn = [object, method](Args... args) { (object->*method)(args...); };
        h._target = object;
        h._method.assign(reinterpret_cast<const char*>(&method), sizeof(method));
        h._method += typeid(T).name();
        return h;
    }
    // A free or static function.
    static Handler Of(void (*function)(Args...)) {
        Handler h;
        h._fn = function;
        h._target = reinterpret_cast<const void*>(function);
        return h;
    }

    void operator()(Args... args) const {
        if (_fn) _fn(args...);
    }
    explicit operator bool() const { return static_cast<bool>(_fn); }
    bool operator==(const Handler& o) const {
        return _target == o._target && _method == o._method;
    }

private:
    std::function<void(Args...)> _fn;
    const void* _target = nullptr;
    std::string _method;
};

template <class... Args>
class Event {
public:
    using HandlerType = Handler<Args...>;

    void Subscribe(const HandlerType& handler) { _handlers.push_back(handler); }
    // Removes the latest subscription of the handler; nothing when it is not subscribed.
    void Unsubscribe(const HandlerType& handler) {
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if (*it == handler) {
                _handlers.erase(std::next(it).base());
                return;
            }
        }
    }
    void Raise(Args... args) const {
        if (_handlers.empty()) return;
        auto snapshot = _handlers;
        for (const auto& h : snapshot) h(args...);
    }
    std::size_t Count() const { return _handlers.size(); }
    void Clear() { _handlers.clear(); }

private:
    std::vector<HandlerType> _handlers;
};

}  // namespace platform
