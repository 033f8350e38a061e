#include "interface/sound/GameMusic.h"

#include "battle/GameModel.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

void GameMusic::Register() {
    TypeRegistry::Register<GameMusic>("GameMusic")
        .Field("_audio", &GameMusic::_audio)
        .Method("DuckVolume", &GameMusic::DuckVolume)
        .Method("RestoreVolume", &GameMusic::RestoreVolume);
}

// The game state's events are static and outlive scenes; the music object outlives them too,
// so it stays subscribed from battle to battle while it is enabled.
void GameMusic::OnEnable() {
    GameModel::AddVictoryHandler(GameEventHandler::Of(this, &GameMusic::DuckVolume));
    GameModel::AddLevelStartedHandler(GameEventHandler::Of(this, &GameMusic::RestoreVolume));
}

void GameMusic::OnDisable() {
    GameModel::RemoveVictoryHandler(GameEventHandler::Of(this, &GameMusic::DuckVolume));
    GameModel::RemoveLevelStartedHandler(GameEventHandler::Of(this, &GameMusic::RestoreVolume));
}

void GameMusic::Update() {
    if (AudioSource* audio = _audio.Get()) {
        audio->volume = Mathf::MoveTowards(audio->volume, _targetVolume,
                                           kFadeSpeed * Time::DeltaTime());
    }
}

void GameMusic::DuckVolume() { _targetVolume = kDuckedVolume; }
void GameMusic::RestoreVolume() { _targetVolume = kFullVolume; }
