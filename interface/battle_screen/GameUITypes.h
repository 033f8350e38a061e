#pragma once
// Registers the component types of the battle screen (panels, unit tabs and buttons, order
// buttons, the deploy grid, the message window, victory stars, the frame-rate meters, the clip
// debug overlay) by name, with their fields and callable methods, and fills the battle's hooks
// into them. Call once at start-up with the other interface types.
void RegisterGameUITypes();
