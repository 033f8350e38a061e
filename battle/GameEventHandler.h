#pragma once
// The callback type of every GameModel event: no arguments, no result.
#include "platform/core/Event.h"

using GameEventHandler = platform::Handler<>;
