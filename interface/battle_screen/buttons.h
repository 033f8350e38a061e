#pragma once
// Debug overlay for looking at a model's clips: a row of buttons per ten clips, top-left on
// the screen, each playing its clip on a loop on the model. Put it on an object under an
// overlay canvas and point `go` at the model.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class buttons : public platform::Component {
public:
    static void Register();

    static constexpr int kClipCount = 18;
    static constexpr int kPerRow = 10;
    // Screen pixels from the top-left corner.
    static constexpr float kLeft = 20, kTop = 20, kStepX = 110, kStepY = 100;
    static constexpr float kWidth = 100, kHeight = 60;

    // The model whose clips are listed.
    platform::Ref<platform::GameObject> go;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    const std::vector<std::string>& ClipNames() const { return _clipNames; }
    int ClipCount() const { return _clipCount; }
    // Loops clip `index` of the list on the model's own clip player.
    void PlayClip(int index);

private:
    void ReadClipNames();
    void BuildButtons();
    void AddButton(int index);

    std::vector<std::string> _clipNames;
    int _clipCount = 0;
    platform::Ref<platform::GameObject> _panel;
};
