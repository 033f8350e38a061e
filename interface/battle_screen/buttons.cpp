/*
 * Start reads the model's clip names and then builds a panel with one button per name, up to a
 * fixed count. The order matters, because the number of names limits the number of buttons. A
 * press comes back through PlayClip, which uses the button's index to look up the clip in the same
 * list. OnEnable and OnDisable switch the panel along with the component.
 */
#include "interface/battle_screen/buttons.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

using namespace platform;

void buttons::Register() {
    TypeRegistry::Register<buttons>("buttons").Field("go", &buttons::go);
}

void buttons::Start() {
    ReadClipNames();
    _clipCount = kClipCount;
    BuildButtons();
}

void buttons::OnEnable() {
    // Until BuildButtons has stored the panel there is nothing to switch, and the call does
    // nothing.
    if (GameObject* panel = _panel.Get()) panel->SetActive(true);
}

void buttons::OnDisable() {
    if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void buttons::ReadClipNames() {
    GameObject* model = go.Get();
    const Animation* animation = model ? model->GetComponentInChildren<Animation>(true) : nullptr;
    if (!animation) {
        Log::Error("buttons on '" + name() + "': go has no Animation on it or its children");
        return;
    }
    for (const ClipInfo& clip : ClipSet::Load(animation->clipSet)->clips) {
        _clipNames.push_back(clip.name);
    }
}

// One button per listed clip; a model with fewer clips than the overlay expects gets fewer
// buttons (and a line in the log) instead of buttons that play nothing.
void buttons::BuildButtons() {
    // With 12 names and a count of 18 this gives 12 buttons and a log line; with 25 names only the
    // first 18 get a button. An empty list still leaves an empty panel.
    const int shown = std::min(_clipCount, static_cast<int>(_clipNames.size()));
    if (shown < _clipCount) {
        Log::Error("buttons on '" + name() + "': the model has " +
                   std::to_string(_clipNames.size()) + " clips, the overlay shows " +
                   std::to_string(_clipCount));
    }
    GameObject* panel = World::CreateObject("Clip buttons");
    panel->SetParent(gameObject(), false);
    // Enable and disable calls made before this point could not reach the panel, so its first
    // state is taken from the component.
    panel->SetActive(IsActiveAndEnabled());
    _panel = panel;
    for (int i = 0; i < shown; ++i) AddButton(i);
}

void buttons::AddButton(int index) {
    // Index 13 falls in row 1, column 3, so its button sits 20 + 110 * 3 = 350 from the left and
    // 20 + 100 * 1 = 120 down.
    const int row = index / kPerRow;
    const int column = index % kPerRow;
    // Measured from the top-left corner; on an overlay canvas that does not scale, in pixels.
    GameObject* object = World::CreateObject(_clipNames[index]);
    object->SetParent(_panel.Get(), false);
    auto* rect = object->AddComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->anchoredPosition = {kLeft + kStepX * column, -(kTop + kStepY * row)};
    rect->sizeDelta = {kWidth, kHeight};
    object->AddComponent<Image>()->color = Color{0.9f, 0.9f, 0.9f, 1};
    // The handler keeps a Ref and checks it on each press, so it does not rely on the overlay
    // still existing.
    object->AddComponent<Button>()->clicked.Add([self = Ref<buttons>(this), index] {
        if (buttons* overlay = self.Get()) overlay->PlayClip(index);
    });

    GameObject* label = World::CreateObject("Label");
    label->SetParent(object, false);
    auto* text = label->AddComponent<Text>();
    text->text = _clipNames[index];
    text->alignment = TextAnchor::MiddleCenter;
    // The label takes no pointer hits, so a press on the text reaches the button behind it.
    text->raycastTarget = false;
}

void buttons::PlayClip(int index) {
    if (index < 0 || index >= static_cast<int>(_clipNames.size())) return;
    GameObject* model = go.Get();
    Animation* animation = model ? model->GetComponent<Animation>() : nullptr;
    if (!animation) {
        Log::Error("buttons on '" + name() + "': go has no Animation of its own to play on");
        return;
    }
    // The clip player has no blending, so the cross-fade is a plain switch.
    const std::string& clip = _clipNames[index];
    animation->SetWrapMode(clip, WrapMode::Loop);
    animation->Play(clip);
}
