#pragma once
// Registers the touch-control component types by name and fills the battle's hooks into the
// touch controls' modes. Called from RegisterInterfaceTypes().
void RegisterTouchTypes();
