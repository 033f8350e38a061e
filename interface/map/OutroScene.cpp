/*
 * Start hides the fade and schedules two delayed calls, one that shows the fade and one that loads
 * the next scene.
 */
#include "interface/map/OutroScene.h"

#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"

using namespace platform;

void OutroScene::Register() {
    TypeRegistry::Register<OutroScene>("OutroScene")
        .Field("_fade", &OutroScene::_fade)
        .Field("_startFadeTime", &OutroScene::_startFadeTime)
        .Field("_startNextSceneTime", &OutroScene::_startNextSceneTime)
        .Field("_nextSceneName", &OutroScene::_nextSceneName)
        .Method("ShowFade", &OutroScene::ShowFade)
        .Method("LoadNextScene", &OutroScene::LoadNextScene);
}

void OutroScene::Start() {
    if (GameObject* fade = _fade.Get()) fade->SetActive(false);
    // Both times count from this start, not from each other: with the defaults the fade shows at
    // 2.5 and the load comes at 7, which leaves 4.5 for the fade.
    Invoke("ShowFade", _startFadeTime);
    Invoke("LoadNextScene", _startNextSceneTime);
}

void OutroScene::ShowFade() {
    if (GameObject* fade = _fade.Get()) fade->SetActive(true);
}

void OutroScene::LoadNextScene() { SceneManager::LoadScene(_nextSceneName); }
