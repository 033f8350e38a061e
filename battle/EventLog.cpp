/*
 * Prefixes event texts for the info log and keeps the once-per-process start flag.
 */
#include "battle/EventLog.h"

#include "platform/core/Log.h"

bool EventLog::_started = false;

void EventLog::Log(const std::string& text) {
    platform::Log::Info("LOG EVENT: " + text);
}

void EventLog::Init() {
    if (_started) return;
    Log("Started App");
    _started = true;
}
