#pragma once
// Registers the decorations of scenery, effects and pictures that no other code calls: the
// random pickers, the movers and turners, the billboards, the sprite, texture and water
// animations, and the scene's light and fog. Called from RegisterDecorationTypes().
void RegisterSceneDecorationTypes();
