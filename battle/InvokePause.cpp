/*
 * Start would queue PauseEditor by name after the delay, but the editor test is constantly false,
 * so Start queues nothing.
 */
#include "battle/InvokePause.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

void InvokePause::Register() {
    platform::TypeRegistry::Register<InvokePause>("InvokePause")
        .Field("_timeDelay", &InvokePause::_timeDelay)
        .Method("PauseEditor", &InvokePause::PauseEditor);
}

void InvokePause::Start() {
    // The text must match the name given to Method in Register.
    if (RunsInEditor()) Invoke("PauseEditor", _timeDelay);
}

void InvokePause::PauseEditor() {
    platform::Log::Info("InvokePause: no editor to pause");
}
