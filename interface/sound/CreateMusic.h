#pragma once
// Puts the one music object of the process under this scene's object when the scene starts:
// the object named "Music" that survived the last scene load, or a new one from the template
// "Music/Music" when there is none yet. The battle flow detaches the music again before it
// reloads the scene, so the music plays on from battle to battle without starting over.
// Each scene names the piece it plays: a music object that plays another piece changes over
// to this scene's, so the map and the battle each have their own and never play together.
#include <string>

#include "platform/core/Component.h"

class CreateMusic : public platform::Component {
public:
    static void Register();

    static constexpr const char* kMusicName = "Music";
    static constexpr const char* kMusicTemplate = "Music/Music";

    void Start() override;

private:
    void PlayThisScenesPiece(platform::GameObject& music) const;

    // Recipe in assets/sounds this scene plays; empty keeps whatever the music plays.
    std::string _clip;
};
