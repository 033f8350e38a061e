#pragma once
// Registers the component types of the battle interface (panels, unit tabs and buttons, order
// buttons, victory stars, the clip debug overlay) by name, with their fields and callable
// methods. Call once at start-up with the other interface types.
void RegisterGameUITypes();
