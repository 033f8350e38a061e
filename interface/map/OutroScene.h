#pragma once
// Runs an ending scene: after a while a fade comes up, a little later the next scene loads.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class OutroScene : public platform::Component {
public:
    static void Register();

    void Start() override;
    void ShowFade();
    void LoadNextScene();

private:
    platform::Ref<platform::GameObject> _fade;
    float _startFadeTime = 2.5f;
    float _startNextSceneTime = 7.0f;
    std::string _nextSceneName = "Outro1";
};
