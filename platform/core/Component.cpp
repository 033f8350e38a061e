/*
 * Carries out a component's enabling, delayed method calls and routines, using lists held in the
 * shared world state. Calls and routines are tracked per component by Slot(), so they can be
 * dropped together without searching for their owner's calls. Awake, OnEnable, OnDisable and
 * messages run through Guarded, and flags are set before each lifecycle callback because that
 * callback may call back into this code. Routine frames are destroyed by hand, so each handle must
 * be destroyed once and then cleared from the list.
 */
#include "platform/core/Component.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WorldState.h"

namespace platform {

Transform& Component::transform() const { return _gameObject->transform(); }

const std::string& Component::name() const { return _gameObject->name; }

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before any callback, because RunAwakeAndEnable reads it through IsActiveAndEnabled.
    _enabled = enabled;
    // On an object that is inactive or not yet awoken, only the flag changes and no callback runs.
    if (!_gameObject || !_gameObject->_awoken || !_gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        internal::RunAwakeAndEnable(*this);
    } else {
        internal::RunDisable(*this);
    }
}

std::string Component::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Of(*this)) return info->name;
    return typeid(*this).name();
}

// ---- Delayed calls ----------------------------------------------------------------------

namespace {

const std::function<void(Component&)>* FindMethod(const Component& c, std::string_view method) {
    const TypeInfo* info = TypeRegistry::Of(c);
    return info ? info->FindMethod(method) : nullptr;
}

void LogUnknownMethod(const Component& c, std::string_view method, const char* what) {
    Log::Error(std::string(what) + ": " + c.TypeName() + " on '" +
               (c.gameObject() ? c.gameObject()->name : std::string("?")) +
               "' has no method '" + std::string(method) + "'");
}

void Schedule(Component& c, std::string_view method, float delay, bool repeating, float rate) {
    // An unknown method is logged when it is scheduled, so the mistake shows at once and not after
    // the delay.
    if (!FindMethod(c, method)) {
        LogUnknownMethod(c, method, repeating ? "InvokeRepeating" : "Invoke");
        return;
    }
    auto& state = internal::State();
    auto call = std::make_shared<internal::DelayedCall>();
    // A negative delay counts as 0.
    call->due = detail::GameTimeNow() + std::max(0.0f, delay);
    call->order = state.nextCallOrder++;
    call->owner = &c;
    call->method = std::string(method);
    call->repeating = repeating;
    call->repeatSeconds = rate;
    // Marks a call that was scheduled while delayed calls are being run.
    call->waitsForNextFrame = state.runningCalls;
    // The queue and the component's own list share one call object, so setting `cancelled` through
    // the list is also seen through the queue.
    state.calls.push(call);
    state.callsByComponent[c.Slot()].push_back(std::move(call));
}

}  // namespace

void Component::Invoke(std::string_view method, float delaySeconds) {
    Schedule(*this, method, delaySeconds, false, 0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    Schedule(*this, method, delaySeconds, true, repeatSeconds);
}

void Component::CancelInvoke() { internal::DropCallsOf(*this); }

void Component::CancelInvoke(std::string_view method) {
    auto& byComponent = internal::State().callsByComponent;
    auto it = byComponent.find(Slot());
    if (it == byComponent.end()) return;
    auto& calls = it->second;
    for (auto& call : calls) {
        if (call->method == method) call->cancelled = true;
    }
    // Only the component's list is trimmed; the queue keeps its entry, now marked as cancelled. An
    // emptied list is then removed from the map as well.
    std::erase_if(calls, [](const internal::DelayedCallPtr& c) { return c->cancelled; });
    if (calls.empty()) byComponent.erase(it);
}

bool Component::IsInvoking() const {
    auto& byComponent = internal::State().callsByComponent;
    auto it = byComponent.find(Slot());
    return it != byComponent.end() && !it->second.empty();
}

bool Component::IsInvoking(std::string_view method) const {
    auto& byComponent = internal::State().callsByComponent;
    auto it = byComponent.find(Slot());
    if (it == byComponent.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const internal::DelayedCallPtr& c) { return c->method == method; });
}

bool Component::SendMessage(std::string_view method) {
    const auto* fn = FindMethod(*this, method);
    if (!fn) {
        LogUnknownMethod(*this, method, "SendMessage");
        return false;
    }
    // The view need not end in a null character, which c_str() guarantees for the copy.
    std::string callback(method);
    internal::Guarded(*this, callback.c_str(), [&] { (*fn)(*this); });
    return true;
}

// ---- Routines ---------------------------------------------------------------------------

void Component::StartCoroutine(Routine routine) {
    // The handle belongs to this code from here on, so each way out must destroy it or leave it in
    // the list.
    Routine::Handle h = routine.Release();
    if (!h) return;
    // Only the object's active state counts here; a disabled component on an active object can
    // still start routines.
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) {
        Log::Error("StartCoroutine: '" + (_gameObject ? _gameObject->name : std::string("?")) +
                   "' is inactive, the routine does not run");
        h.destroy();
        return;
    }
    auto& state = internal::State();
    // Listed before the first resume, so a StopAllCoroutines made by the routine itself finds it.
    state.routines.push_back({h, this});
    ++state.routineCount[Slot()];
    // Runs at once up to its first wait.
    if (!internal::ResumeRoutine(*this, h)) internal::ForgetRoutine(*this, h);
}

void Component::StopAllCoroutines() { internal::StopRoutinesOf(*this); }

namespace internal {

namespace {
bool IsRunning(const WorldState& state, Routine::Handle h) {
    return std::find(state.runningRoutines.begin(), state.runningRoutines.end(), h) !=
           state.runningRoutines.end();
}
}  // namespace

bool ResumeRoutine(Component& owner, Routine::Handle h) {
    auto& state = State();
    // Kept as a stack, since a running routine may start another one, which is resumed inside this
    // call.
    state.runningRoutines.push_back(h);
    h.resume();
    state.runningRoutines.pop_back();
    auto stop = std::find(state.stoppedRoutines.begin(), state.stoppedRoutines.end(), h);
    bool stopped = stop != state.stoppedRoutines.end();
    // Removed before the frame is destroyed, since a later routine could get the same address and
    // be taken for a stopped one.
    if (stopped) state.stoppedRoutines.erase(stop);
    if (!h.done() && !stopped) return true;
    // The exception is stored in the routine's frame, so it is reported before destroy() below
    // frees it.
    if (h.done() && h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            LogCallbackError(owner, "routine", e.what());
        } catch (...) {
            LogCallbackError(owner, "routine", "unknown exception");
        }
    }
    h.destroy();
    return false;
}

void ForgetRoutine(Component& owner, Routine::Handle h) {
    auto& state = State();
    // The handle is only compared here, as its frame may already be destroyed. If StopRoutinesOf
    // has cleared the entry, nothing matches and the count is not lowered a second time.
    for (auto& r : state.routines) {
        if (r.handle != h) continue;
        // Emptied and not erased, so the other entries keep their positions.
        r.handle = {};
        auto count = state.routineCount.find(owner.Slot());
        if (count != state.routineCount.end() && --count->second <= 0) {
            state.routineCount.erase(count);
        }
        return;
    }
}

void StopRoutinesOf(Component& c) {
    auto& state = State();
    auto count = state.routineCount.find(c.Slot());
    // A component without a count has no routines, which spares a walk through everybody's.
    if (count == state.routineCount.end()) return;
    Ref<Component> self(&c);
    for (auto& r : state.routines) {
        if (!r.handle || !(r.owner == self)) continue;
        if (IsRunning(state, r.handle)) {
            // A routine cannot be destroyed while it runs; it ends as soon as it waits.
            state.stoppedRoutines.push_back(r.handle);
        } else {
            r.handle.destroy();
        }
        r.handle = {};
    }
    state.routineCount.erase(count);
}

void DropCallsOf(Component& c) {
    auto& byComponent = State().callsByComponent;
    auto it = byComponent.find(c.Slot());
    if (it == byComponent.end()) return;
    // Marked first, because the queue still refers to these calls after the list is gone.
    for (auto& call : it->second) call->cancelled = true;
    byComponent.erase(it);
}

void RunAwakeAndEnable(Component& c) {
    if (!c._awoken) {
        // Set before the call, so enabling the component again from inside Awake does not run
        // Awake twice.
        c._awoken = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
    }
    // Checked after Awake because Awake can change the answer. If it calls SetEnabled(false),
    // RunDisable finds no OnEnable to undo and returns, and this line then skips OnEnable.
    if (c.IsDestroyPending() || !c.IsActiveAndEnabled() || c._enableCalled) return;
    c._enableCalled = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    // Start is left for later: a component that has not started is only queued here.
    if (!c._started) State().pendingStart.push_back(&c);
}

void RunDisable(Component& c) {
    // OnDisable runs only to match an earlier OnEnable, and clearing the flag first keeps a nested
    // call from running it twice.
    if (!c._enableCalled) return;
    c._enableCalled = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void LogCallbackError(Component& c, const char* callback, const char* what) {
    std::string object = c.gameObject() ? c.gameObject()->name : std::string("?");
    Log::Error("Exception in " + object + "/" + c.TypeName() + "." + callback + ": " + what);
}

}  // namespace internal
}  // namespace platform
