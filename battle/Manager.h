#pragma once
// The mission manager of the battle scene. Its process-wide flags and the kill count live
// here; the component itself comes with the battle flow.
#include "platform/Component.h"
#include "platform/GameObject.h"

class Manager : public platform::Component {
public:
    static inline platform::Ref<platform::GameObject> StartMenu;
    static inline bool gameOver = false;
    static inline bool victory = false;
    // Enemy units killed since the process started; nothing resets it.
    static inline int enemiesKilled = 0;
};
