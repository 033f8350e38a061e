#pragma once
// The grid of 48 deploy slots on the player's part of the battlefield. Its root object in the
// battle scene carries this component: it creates the slots from the template
// "Game/FormationButton" shortly after the scene starts, hides the whole grid when the battle
// starts, and shows the used slots again when the player clears the army.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class CharacterManager;

class FormationButtonsVisuals : public platform::Component {
public:
    static void Register();

    static constexpr const char* kSlotTemplate = "Game/FormationButton";

    // The scene's grid; set when the slots are created, not when the component starts.
    static inline platform::Ref<FormationButtonsVisuals> Instance;

    // Every slot created, in creation order.
    std::vector<platform::Ref<platform::GameObject>> Buttons;

    void Start() override;

    // Called by name 0.15 s after the start.
    void CreateButtons();
    void CreateButton(int x, int z);
    // A slot was tapped: the army manager deploys the selected unit kind on it.
    void OnPressButton(platform::GameObject& slot);
    // The battle starts: the root goes off, and every slot with it.
    void HideButtons();
    // The army was cleared: every slot that still exists can be used again.
    void RestartButtons();

private:
    platform::Ref<CharacterManager> _characterManager;
    // Fixed at construction; the scene does not set them.
    int _columns = 7;
    int _rows = 6;
    int _spacing = 4;
};
