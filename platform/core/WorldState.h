#pragma once
// Private to the engine: the bookkeeping behind World, shared by its implementation files.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace platform::internal {

struct DelayedCall {
    double due = 0;
    std::uint64_t order = 0;  // ties run in the order they were asked for
    Ref<Component> owner;
    std::string method;
    float repeatSeconds = 0;
    bool repeating = false;
    bool cancelled = false;
    bool waitsForNextFrame = false;
};
using DelayedCallPtr = std::shared_ptr<DelayedCall>;

struct LaterFirst {
    bool operator()(const DelayedCallPtr& a, const DelayedCallPtr& b) const {
        return a->due != b->due ? a->due > b->due : a->order > b->order;
    }
};

struct TimedDestroy {
    double due;
    std::uint64_t order;
    Ref<GameObject> object;
    bool operator>(const TimedDestroy& o) const {
        return due != o.due ? due > o.due : order > o.order;
    }
};

struct RunningRoutine {
    Routine::Handle handle;
    Ref<Component> owner;
};

struct WorldState {
    // Every object, in creation order; the hierarchy lives in the objects themselves.
    std::vector<std::unique_ptr<GameObject>> objects;
    // Every component, in creation order; and those with per-frame work, for the passes.
    std::vector<Component*> components;
    std::vector<Component*> updaters;
    std::vector<Component*> lateUpdaters;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    bool compactNeeded = false;

    std::priority_queue<DelayedCallPtr, std::vector<DelayedCallPtr>, LaterFirst> calls;
    std::unordered_map<std::uint32_t, std::vector<DelayedCallPtr>> callsByComponent;
    std::uint64_t nextCallOrder = 0;

    std::priority_queue<TimedDestroy, std::vector<TimedDestroy>, std::greater<>> timedDestroys;

    std::vector<RunningRoutine> routines;
    std::vector<Routine::Handle> runningRoutines;  // routines resumed and not yet suspended
    std::vector<Routine::Handle> stoppedRoutines;  // stopped while running
    bool runningCalls = false;  // calls asked for while due calls run wait for the next frame
    std::unordered_map<std::uint32_t, int> routineCount;

    std::vector<std::pair<int, std::function<void(float)>>> fixedStepHooks;
    std::vector<std::function<void()>> endOfFrameHooks;
    int nextHookId = 1;
};

WorldState& State();

// Callback helpers shared by the object and component code.
void RunAwakeAndEnable(Component& c);
void RunDisable(Component& c);
void StopRoutinesOf(Component& c);
// Enters a new component in the world's lists.
void AddToPasses(Component& c);
// Resumes a routine; false when it is over (finished, failed or stopped) and destroyed.
bool ResumeRoutine(Component& owner, Routine::Handle h);
// Takes a finished routine out of the running list.
void ForgetRoutine(Component& owner, Routine::Handle h);
void DropCallsOf(Component& c);
// Runs `call`, logging what it throws as "Exception in <object>/<component>.<callback>: ...".
template <class F>
void Guarded(Component& c, const char* callback, F&& call);
void LogCallbackError(Component& c, const char* callback, const char* what);

template <class F>
void Guarded(Component& c, const char* callback, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogCallbackError(c, callback, e.what());
    } catch (...) {
        LogCallbackError(c, callback, "unknown exception");
    }
}

}  // namespace platform::internal
