#pragma once
// Objectives panel 1 of the campaign map: either its objectives part or its need-more-stars
// part, brought in and taken away by its animator ("ObjectivesUIAppear", "ObjectivesUIClose").
// The close animation ends with the event OnCloseFinished, which puts both parts away.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class LocationInfo;

namespace platform {
class Animator;
}

class LocationObjectivesUIOnMap : public platform::Component {
public:
    static void Register();

    static constexpr const char* kAppearState = "ObjectivesUIAppear";
    static constexpr const char* kCloseState = "ObjectivesUIClose";

    void SetObjectives(const std::shared_ptr<LocationInfo>& location);
    void SetNeedMoreStars(const std::shared_ptr<LocationInfo>& location, int zone);
    void CloseObjectives();
    // Animation event at the end of the close animation.
    void OnCloseFinished();

protected:
    void PlayState(const char* state);
    void ShowPart(bool objectives);

    platform::Ref<platform::Animator> _UIAnimator;
    platform::Ref<platform::GameObject> _objectivesUI;
    platform::Ref<platform::GameObject> _needMoreStarsUI;
};
