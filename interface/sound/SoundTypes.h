#pragma once
// Registers the sound board, the music, the ambient sound components and the frame-rate
// meters by name, and fills the battle's sound and frame-rate hooks (BattleServices) with calls
// to the scene's board and the meter. Call once at start-up, with the other interface types.
void RegisterSoundTypes();
