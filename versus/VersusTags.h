#pragma once
// The tags the versus scene and its templates use to tell the two sides apart.
namespace versus {

inline constexpr const char* kPlayer1Castle = "Player 1 castle";
inline constexpr const char* kPlayer2Castle = "Player 2 castle";
inline constexpr const char* kPlayer1Unit = "Player 1 unit";
inline constexpr const char* kPlayer2Unit = "Player 2 unit";
inline constexpr const char* kFlagTag = "Flag";
inline constexpr const char* kBattleGround = "Battle ground";

}  // namespace versus
