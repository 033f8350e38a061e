#pragma once
// The world: every live scene object, the frame loop that drives their components, deferred
// destruction, delayed calls and routines.
//
// One frame (Step): time advances; components created since the last frame Start (in creation
// order); fixed-step hooks run (physics); Update; due delayed calls in due-time order; due
// routines; LateUpdate; then destroys asked for during the frame take effect, and last the
// end-of-frame hooks (the engine puts a scene load asked for during the frame there, then the
// end of the frame's input).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace platform {

class World {
public:
    // A new empty top-level object in the current scene.
    static GameObject* CreateObject(std::string name = "GameObject");
    // A new object that is not in play yet: components added to it get no callbacks until
    // Activate(root) brings the tree into the world (the template loader builds this way, so
    // Awake sees every field already filled).
    static GameObject* BuildObject(std::string name = "GameObject");
    // Brings a freshly built object tree into the world: its components awake and are
    // enabled now (depth first, in component order) and start before their first update.
    // Used by the template loader and by CreateObject.
    static void Activate(GameObject* root);

    // Destroys at the end of the frame; children go with their parent.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroys after `delaySeconds` of game time.
    static void Destroy(GameObject* object, float delaySeconds);
    static void DontDestroyOnLoad(GameObject* object);

    // Lookup among active objects (like a player would see them).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* FindObjectOfType() {
        for (GameObject* root : Roots()) {
            if (T* t = root->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }
    // Top-level objects in creation order (including inactive ones).
    static std::vector<GameObject*> Roots();
    static std::size_t ObjectCount();

    // Runs one frame of `realSeconds` real time.
    static void Step(float realSeconds);
    // Runs whole frames of `step` real seconds until `seconds` have passed.
    static void Run(float seconds, float step = Time::kFixedDelta);
    // Called once per frame after Start and before Update, with the frame's game seconds.
    // The physics steps itself from here. Returns an id for RemoveFixedStepHook.
    static int AddFixedStepHook(std::function<void(float)> hook);
    static void RemoveFixedStepHook(int id);
    // Called once per frame, in the order added, after the frame's destroys took effect.
    static void AddEndOfFrameHook(std::function<void()> hook);

    // Destroys every object at once, the kept ones too, drops all delayed calls and routines,
    // and resets time (tests, shutdown).
    static void Clear();
    // Destroys every object not kept across scene loads, at once (scene loads).
    static void UnloadScene();
    // Restarts Time::TimeSinceLevelLoad (the scene manager, once a new scene is in).
    static void ResetLevelTime() { Time::ResetLevelTime(); }

    // Delivers a trigger or collision callback to the components of `self` (physics calls these).
    static void SendTriggerEnter(GameObject& self, GameObject& other);
    static void SendTriggerStay(GameObject& self, GameObject& other);
    static void SendTriggerExit(GameObject& self, GameObject& other);
    static void SendCollisionEnter(GameObject& self, const Collision& collision);

    // Runs one callback of one component, catching and logging what it throws:
    // "Exception in <object>/<component>.<callback>: <message>".
    static void Dispatch(Component& component, const char* callbackName,
                         const std::function<void()>& call);

private:
    static void RunStarts();
    static void FinishDestroys();
};

}  // namespace platform
