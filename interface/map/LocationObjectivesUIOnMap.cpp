/*
 * Switches a panel between two parts and opens and closes it through an animator. Opening sets the
 * parts first and then plays the appear state; closing just starts the close state, and the parts
 * go off later, when OnCloseFinished arrives.
 */
#include "interface/map/LocationObjectivesUIOnMap.h"

#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void LocationObjectivesUIOnMap::Register() {
    using P = LocationObjectivesUIOnMap;
    TypeRegistry::Register<P>("LocationObjectivesUIOnMap")
        .Field("_UIAnimator", &P::_UIAnimator)
        .Field("_objectivesUI", &P::_objectivesUI)
        .Field("_needMoreStarsUI", &P::_needMoreStarsUI)
        .Method("CloseObjectives", &P::CloseObjectives)
        .Method("OnCloseFinished", &P::OnCloseFinished);
}

void LocationObjectivesUIOnMap::PlayState(const char* state) {
    // Without an animator the call is logged and changes nothing else, so parts that ShowPart
    // switched on stay visible.
    if (Animator* animator = _UIAnimator.Get()) {
        animator->Play(state, 0, 0);
    } else {
        Log::Error(TypeName() + " on '" + name() + "': no _UIAnimator set to play " + state);
    }
}

// Sets both parts on every call, so one left on by an earlier opening cannot stay beside the
// other.
void LocationObjectivesUIOnMap::ShowPart(bool objectives) {
    SetShown(_objectivesUI, objectives);
    SetShown(_needMoreStarsUI, !objectives);
}

// The panel 1 of this map shows no location details: the location only opens it.
void LocationObjectivesUIOnMap::SetObjectives(const std::shared_ptr<LocationInfo>& /*location*/) {
    ShowPart(true);
    PlayState(kAppearState);
}

void LocationObjectivesUIOnMap::SetNeedMoreStars(const std::shared_ptr<LocationInfo>& /*location*/,
                                                 int /*zone*/) {
    ShowPart(false);
    PlayState(kAppearState);
}

void LocationObjectivesUIOnMap::CloseObjectives() { PlayState(kCloseState); }

// A panel opened again before the close animation ended stays open.
void LocationObjectivesUIOnMap::OnCloseFinished() {
    const Animator* animator = _UIAnimator.Get();
    // After a reopening the animator is in kAppearState, so the late event is ignored. With no
    // animator there is no state to compare, and the parts are put away directly.
    if (animator && animator->CurrentStateName() != kCloseState) return;
    SetShown(_objectivesUI, false);
    SetShown(_needMoreStarsUI, false);
}
