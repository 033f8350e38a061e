/*
 * Gathers the registration of the interface components into one call and joins parts that do not
 * include each other. RegisterInterfaceTypes runs each group's own registration in turn and ends
 * with the ads, privacy and store group, which also fills static hooks. Through these hooks the
 * battle reaches the ads, and the deploy slots reach the privacy screens.
 */
#include "interface/InterfaceTypes.h"

#include "battle/BattleServices.h"
#include "interface/ads/InterstitialIntegration.h"
#include "interface/battle_screen/FormationButton.h"
#include "interface/privacy/PrivacyPolicy.h"
#include "interface/store/MoreAppsButton.h"
#include "interface/store/Review.h"
#include "platform/services/Services.h"
#include "interface/battle_screen/GameUITypes.h"
#include "interface/cameras/CameraTypes.h"
#include "interface/colors/ColorTypes.h"
#include "interface/decorations/DecorationTypes.h"
#include "interface/map/MapTypes.h"
#include "interface/settings/SettingsTypes.h"
#include "interface/sound/SoundTypes.h"
#include "interface/start/CampaignStart.h"
#include "interface/touch/TouchTypes.h"
#include "interface/tutorial/TutorialTypes.h"

namespace {
// The deploy grid ignores taps while the privacy screen or the start policy shows.
void RegisterAdsPrivacyAndStore() {
    platform::RegisterServiceTypes();
    PrivacyPolicy::Register();
    InterstitialIntegration::Register();
    MoreAppsButton::Register();
    Review::Register();
    // Only raises a flag; no ad shows at this moment. InterstitialIntegration::Start reads the
    // flag and lowers it again.
    BattleServices::allowShowInterstitial = [] { InterstitialIntegration::AllowShowInterstitial = true; };
    // Instance is looked up at each call, not captured here, because registration runs before a
    // scene exists. Without a PrivacyPolicy the answer is false.
    FormationButton::privacyUIActive = [] {
        const PrivacyPolicy* privacy = PrivacyPolicy::Instance.Get();
        return privacy && privacy->IsUIActive();
    };
    FormationButton::privacyPolicyActive = [] {
        const PrivacyPolicy* privacy = PrivacyPolicy::Instance.Get();
        return privacy && privacy->IsPolicyActive();
    };
}
}  // namespace

void RegisterInterfaceTypes() {
    RegisterSoundTypes();
    RegisterGameUITypes();
    RegisterCameraTypes();
    RegisterTouchTypes();
    RegisterSettingsTypes();
    CampaignStart::Register();
    RegisterColorTypes();
    RegisterDecorationTypes();
    RegisterTutorialTypes();
    RegisterMapTypes();
    RegisterAdsPrivacyAndStore();
}
