#pragma once
// Registers the sound board, the music and the ambient sound components by name, and fills the
// battle's sound hooks (BattleServices) with calls to the scene's board. Call once at start-up,
// with the other interface types.
void RegisterSoundTypes();
