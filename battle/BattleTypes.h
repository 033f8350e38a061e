#pragma once
// Registers every battle component type by name, with its data fields and callable methods,
// so that scenes and templates can create and fill them. Call once at start-up, before the
// first scene or template loads.
void RegisterBattleTypes();
