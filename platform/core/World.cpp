/*
 * Keeps the scene's objects alive and drives their components through one shared WorldState,
 * reached by State(). Creating, destroying and scheduling mostly just add entries to its lists,
 * and Step works through them at fixed points of the frame. The pass lists hold raw component
 * pointers, so memory is freed at one place only, FinishDestroys, which first takes the pointers
 * out. Callbacks may create or destroy while a list is being walked, so the loops here go by
 * index, over a copy, or over a list moved out beforehand.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WorldState.h"

namespace platform {

namespace internal {
// Never destroyed: the objects it owns would otherwise die during static destruction, after
// the services their components call into are gone. The system takes it all back at exit.
WorldState& State() {
    static WorldState* state = new WorldState;
    return *state;
}

// A component whose type has no registered info goes into both passes, since nothing tells which
// callbacks it has.
void AddToPasses(Component& c) {
    auto& state = State();
    state.components.push_back(&c);
    const TypeInfo* info = TypeRegistry::Of(c);
    if (!info || info->hasUpdate) state.updaters.push_back(&c);
    if (!info || info->hasLateUpdate) state.lateUpdaters.push_back(&c);
}

namespace {
void RemoveFromPasses(const Component* c) {
    auto& state = State();
    for (auto* list : {&state.components, &state.updaters, &state.lateUpdaters}) {
        std::erase(*list, c);
    }
}
}  // namespace
}  // namespace internal

using internal::Guarded;
using internal::State;

namespace {

// Parents come before their children: A with children B and C, where B has child D, gives A, B, D,
// C.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (const auto& child : root.Children()) {
        if (GameObject* c = child.Get()) CollectSubtree(*c, out);
    }
}

// Callbacks of a component that goes away, then its calls and routines.
void FinishComponent(Component& c) {
    internal::RunDisable(c);
    if (c.HasStarted() || c.Enabled()) {
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    }
    // Comes after the callbacks, so whatever OnDisable or OnDestroy schedules on this component is
    // dropped too.
    internal::StopRoutinesOf(c);
    internal::DropCallsOf(c);
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------

GameObject* World::BuildObject(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    // Only the owning pointer moves when the list grows, so the raw pointer handed out stays valid
    // until the object is destroyed.
    State().objects.push_back(std::move(object));
    return raw;
}

GameObject* World::CreateObject(std::string name) {
    GameObject* object = BuildObject(std::move(name));
    Activate(object);
    return object;
}

void World::Activate(GameObject* root) {
    if (!root) return;
    std::vector<GameObject*> tree;
    CollectSubtree(*root, tree);
    // The whole tree is marked before the first callback, so an Awake can already find objects
    // further down by name or tag.
    for (GameObject* o : tree) o->_awoken = true;
    for (GameObject* o : tree) {
        if (!o->ActiveInHierarchy()) continue;
        // Callbacks may add components; walk by index.
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            if (!c->IsDestroyPending()) internal::RunAwakeAndEnable(*c);
        }
    }
}

// ---- Destruction ------------------------------------------------------------------------

void World::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    std::vector<GameObject*> tree;
    CollectSubtree(*object, tree);
    // Marks the whole subtree but queues only its root. A later Destroy on a child is then a
    // no-op, so a child can stand in the queue only ahead of its parent, never behind it.
    for (GameObject* o : tree) o->_destroyPending = true;
    State().destroyObjects.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyPending) return;
    component->_destroyPending = true;
    State().destroyComponents.push_back(component);
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // At game time 10 a delay of 2.5 gives due 12.5, and the first frame to reach that time
    // destroys the object. The entry holds a Ref, so an object that is gone by then is simply
    // skipped.
    auto& state = State();
    state.timedDestroys.push(
        {detail::GameTimeNow() + delaySeconds, state.nextCallOrder++, Ref<GameObject>(object)});
}

void World::DontDestroyOnLoad(GameObject* object) {
    // The flag goes on the root because UnloadScene looks at roots only; the whole tree is kept,
    // not just this object.
    if (object) object->Root()->_keepAcrossLoads = true;
}

namespace {

void DeleteObjects(const std::vector<GameObject*>& dying) {
    auto& state = State();
    std::unordered_set<const GameObject*> deadObjects(dying.begin(), dying.end());
    std::unordered_set<const Component*> deadComponents;
    for (GameObject* o : dying) {
        for (const auto& c : o->Components()) deadComponents.insert(c.get());
    }
    // The pass lists must be emptied of these components before the objects go, as erasing the
    // objects frees what the pointers refer to. The sets allow one sweep per list however many
    // objects die.
    for (auto* list : {&state.components, &state.updaters, &state.lateUpdaters}) {
        std::erase_if(*list, [&](const Component* c) { return deadComponents.count(c) != 0; });
    }
    std::erase_if(state.objects, [&](const std::unique_ptr<GameObject>& o) {
        return deadObjects.count(o.get()) != 0;
    });
}

}  // namespace

// Runs the end-of-life callbacks of whole subtrees, then frees them. Callbacks may destroy
// more objects; those go in the same pass.
void World::FinishDestroys() {
    auto& state = State();
    // Each round moves the queues out before walking them, because callbacks may append to them.
    // What they append is picked up by the next round, until both queues are empty.
    while (!state.destroyObjects.empty() || !state.destroyComponents.empty()) {
        auto components = std::move(state.destroyComponents);
        state.destroyComponents.clear();
        for (const auto& ref : components) {
            // Empty when the component was already freed along with its object in an earlier
            // round.
            Component* c = ref.Get();
            if (!c) continue;
            // Single components go before whole objects, so one whose object dies in the same
            // round is already out of the object's list below and does not get its callbacks
            // twice.
            FinishComponent(*c);
            GameObject* owner = c->gameObject();
            internal::RemoveFromPasses(c);
            auto& list = owner->_components;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        auto roots = std::move(state.destroyObjects);
        state.destroyObjects.clear();
        std::vector<GameObject*> dying;
        for (const auto& ref : roots) {
            GameObject* root = ref.Get();
            if (!root) continue;
            std::vector<GameObject*> tree;
            CollectSubtree(*root, tree);
            for (GameObject* o : tree) {
                for (std::size_t i = 0; i < o->Components().size(); ++i) {
                    FinishComponent(*o->Components()[i]);
                }
            }
            // Unhooks the tree from a surviving parent. It also matters when B was destroyed
            // before its parent A: B is finished and detached first, so A's tree no longer
            // contains it.
            root->SetParent(nullptr, true);
            dying.insert(dying.end(), tree.begin(), tree.end());
        }
        // Freed only after the callbacks of every root in this round, so they can still reach each
        // other's objects.
        if (!dying.empty()) DeleteObjects(dying);
    }
}

void World::UnloadScene() {
    // Destroy only marks and queues, so the object list does not change under this loop.
    for (const auto& object : State().objects) {
        GameObject* o = object.get();
        if (!o->Parent() && !o->_keepAcrossLoads) Destroy(o);
    }
    FinishDestroys();
}

void World::Clear() {
    auto& state = State();
    for (const auto& object : state.objects) {
        if (!object->Parent()) Destroy(object.get());
    }
    FinishDestroys();
    // Objects go first, since finishing their components still uses the routine and call lists.
    // Clearing the vector would not release coroutine frames, so each handle left over is
    // destroyed by hand. Registered hooks are left in place.
    for (auto& r : state.routines) {
        if (r.handle) r.handle.destroy();
    }
    state.routines.clear();
    state.routineCount.clear();
    state.calls = {};
    state.callsByComponent.clear();
    state.timedDestroys = {};
    state.pendingStart.clear();
    Time::ResetAll();
}

// ---- Lookup -----------------------------------------------------------------------------

GameObject* World::Find(std::string_view name) {
    // The scan follows creation order, so the oldest match wins when names repeat. Objects still
    // being built are passed over.
    for (const auto& o : State().objects) {
        if (o->name == name && o->_awoken && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) {
    for (const auto& o : State().objects) {
        if (o->tag == tag && o->_awoken && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> found;
    for (const auto& o : State().objects) {
        if (o->tag == tag && o->_awoken && o->ActiveInHierarchy()) found.push_back(o.get());
    }
    return found;
}

std::vector<GameObject*> World::Roots() {
    std::vector<GameObject*> roots;
    for (const auto& o : State().objects) {
        if (!o->Parent() && o->_awoken) roots.push_back(o.get());
    }
    return roots;
}

// Also counts objects not yet activated and those waiting to be freed.
std::size_t World::ObjectCount() { return State().objects.size(); }

// ---- The frame --------------------------------------------------------------------------

namespace {

// Asked right before each call, so a component disabled or destroyed earlier in the same pass is
// skipped.
bool Runs(const Component& c) {
    return c.HasStarted() && !c.IsDestroyPending() && c.IsActiveAndEnabled();
}

}  // namespace

void World::RunStarts() {
    auto& state = State();
    // Taken out first: a component queued by some Start waits for the next frame.
    auto pending = std::move(state.pendingStart);
    state.pendingStart.clear();
    for (const auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->HasStarted() || c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is logged and not tried again, and the
        // component still gets its updates.
        c->_started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
}

namespace {

template <class Pass>
void RunPass(std::vector<Component*>& components, const char* name, Pass pass) {
    const std::size_t count = components.size();  // components added now wait for their start
    // Callbacks may grow the vector and move its storage, which an index survives and an iterator
    // would not.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (Runs(*c)) Guarded(*c, name, [&] { pass(*c); });
    }
}

// Works for a dead owner too, because the index is keyed by the raw slot and not by the component.
void Forget(const internal::DelayedCallPtr& call) {
    auto& byComponent = State().callsByComponent;
    auto it = byComponent.find(call->owner.RawSlot());
    if (it == byComponent.end()) return;
    std::erase(it->second, call);
    if (it->second.empty()) byComponent.erase(it);
}

void RunDueCalls() {
    auto& state = State();
    const double now = detail::GameTimeNow();
    std::vector<internal::DelayedCallPtr> later;
    state.runningCalls = true;
    while (!state.calls.empty() && state.calls.top()->due <= now) {
        // Keeps the call alive after the pop, even when Forget drops it from the index.
        internal::DelayedCallPtr call = state.calls.top();
        state.calls.pop();
        if (call->cancelled) continue;
        if (call->waitsForNextFrame) {
            later.push_back(call);
            continue;
        }
        Component* owner = call->owner.Get();
        if (!owner) {
            Forget(call);
            continue;
        }
        if (call->repeating) {
            // Counts from the old due time, not from now, so the rate does not drift and a long
            // frame catches up. With a rate of 0.25, due 1.0 and now 1.6, it runs for 1.0, 1.25
            // and 1.5, then waits at 1.75.
            call->due += call->repeatSeconds;
            call->order = state.nextCallOrder++;
            // A zero rate runs once a frame instead of forever.
            call->waitsForNextFrame = call->repeatSeconds <= 0;
            // Queued again before the method runs, so a cancel from inside the method reaches the
            // repeat as well.
            state.calls.push(call);
        } else {
            Forget(call);
        }
        const auto* method = TypeRegistry::Of(*owner)->FindMethod(call->method);
        Guarded(*owner, call->method.c_str(), [&] { (*method)(*owner); });
    }
    state.runningCalls = false;
    // Put back only after the loop. A zero-rate call keeps its due time, so pushing it back inside
    // would have the loop pop it again without end.
    for (auto& call : later) {
        call->waitsForNextFrame = false;
        state.calls.push(call);
    }
    // Runs after the due calls and only queues the objects; FinishDestroys at the end of the step
    // frees them.
    while (!state.timedDestroys.empty() && state.timedDestroys.top().due <= now) {
        Ref<GameObject> target = state.timedDestroys.top().object;
        state.timedDestroys.pop();
        World::Destroy(target.Get());
    }
}

bool RoutineDue(const Routine::promise_type& p) {
    if (p.nextFrame) return true;
    return p.realTime ? detail::RealTimeNow() >= p.wakeTime : detail::GameTimeNow() >= p.wakeTime;
}

void RunDueRoutines() {
    auto& state = State();
    const std::size_t count = state.routines.size();  // routines started now run next frame
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, because the resumed routine may start others and move the vector's storage.
        internal::RunningRoutine r = state.routines[i];
        if (!r.handle) continue;
        Component* owner = r.owner.Get();
        if (!owner) {
            r.handle.destroy();
            // The slot is emptied rather than erased, so the indexes of the others hold until the
            // sweep after the loop.
            state.routines[i].handle = {};
            continue;
        }
        if (!RoutineDue(r.handle.promise())) continue;
        if (!internal::ResumeRoutine(*owner, r.handle)) internal::ForgetRoutine(*owner, r.handle);
    }
    std::erase_if(state.routines, [](const internal::RunningRoutine& x) { return !x.handle; });
}

}  // namespace

void World::Step(float realSeconds) {
    Time::BeginFrame(realSeconds);
    RunStarts();
    // Copied so a hook may add or remove hooks while they run; such a change shows from the next
    // frame on.
    auto hooks = State().fixedStepHooks;
    for (auto& [id, hook] : hooks) hook(Time::DeltaTime());
    RunPass(State().updaters, "Update", [](Component& c) { c.Update(); });
    RunDueCalls();
    RunDueRoutines();
    RunPass(State().lateUpdaters, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    FinishDestroys();
    auto endHooks = State().endOfFrameHooks;
    for (auto& hook : endHooks) hook();
}

void World::Run(float seconds, float step) {
    // The half step absorbs float rounding in the sum. For 1 second in steps of 0.25 it runs at 0,
    // 0.25, 0.5 and 0.75, and stops at 1.
    for (float t = 0; t + step * 0.5f < seconds; t += step) Step(step);
}

int World::AddFixedStepHook(std::function<void(float)> hook) {
    auto& state = State();
    // Ids count up and are not reused, so removing an old id again does nothing.
    int id = state.nextHookId++;
    state.fixedStepHooks.emplace_back(id, std::move(hook));
    return id;
}

void World::RemoveFixedStepHook(int id) {
    std::erase_if(State().fixedStepHooks, [id](const auto& h) { return h.first == id; });
}

void World::AddEndOfFrameHook(std::function<void()> hook) {
    State().endOfFrameHooks.push_back(std::move(hook));
}

// ---- Messages from physics --------------------------------------------------------------

namespace {
template <class Call>
void SendToComponents(GameObject& self, const char* name, Call call) {
    // An inactive or dying object gets no messages. Among its components only dying ones are
    // skipped; being enabled or started is not asked for.
    if (!self.ActiveInHierarchy() || self.IsDestroyPending()) return;
    auto& list = self.Components();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->IsDestroyPending()) Guarded(*c, name, [&] { call(*c); });
    }
}
}  // namespace

void World::SendTriggerEnter(GameObject& self, GameObject& other) {
    SendToComponents(self, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(other); });
}
void World::SendTriggerStay(GameObject& self, GameObject& other) {
    SendToComponents(self, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(other); });
}
void World::SendTriggerExit(GameObject& self, GameObject& other) {
    SendToComponents(self, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(other); });
}
void World::SendCollisionEnter(GameObject& self, const Collision& collision) {
    SendToComponents(self, "OnCollisionEnter",
                     [&](Component& c) { c.OnCollisionEnter(collision); });
}

void World::Dispatch(Component& component, const char* callbackName,
                     const std::function<void()>& call) {
    // Gives code outside the engine's private header the same guard; an exception is logged and
    // does not reach the caller.
    Guarded(component, callbackName, call);
}

}  // namespace platform
