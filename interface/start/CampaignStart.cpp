/*
 * Picks the scene that follows once the start policy is agreed to. Start tries at once, and Update
 * asks again each frame until LeadOn has run; a stored player colour leads to the map, its absence
 * to the colour choice.
 */
#include "interface/start/CampaignStart.h"

#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "interface/map/LocationsRegistry.h"
#include "interface/privacy/PrivacyPolicy.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"

using namespace platform;

void CampaignStart::Register() {
    TypeRegistry::Register<CampaignStart>("CampaignStart")
        .Field("_colorScene", &CampaignStart::_colorScene)
        .Field("_mapScene", &CampaignStart::_mapScene);
}

// A new player accepts the start policy (the scene's privacy screen) before anything else.
void CampaignStart::Start() {
    if (PrivacyPolicy::IsStartPolicyAgreed()) LeadOn();
}

void CampaignStart::Update() {
    // Without _ledOn, an Update that still runs after the load request would request the scene
    // again.
    if (!_ledOn && PrivacyPolicy::IsStartPolicyAgreed()) LeadOn();
}

void CampaignStart::LeadOn() {
    _ledOn = true;
    if (GameModel::IsPlayerColorSet()) {
        SceneManager::LoadScene(_mapScene);
        return;
    }
    if (!GameModel::HasStoredLevel()) PrepareFirstMission();
    SceneManager::LoadScene(_colorScene);
}

void CampaignStart::PrepareFirstMission() {
    // The registry is initialised before a location is taken from it.
    LocationsRegistry::Init();
    GameModel::LocationInfo = LocationsRegistry::GetLocation(0, 0);
    GameModel::LocationIndex = 0;
    GameModel::SetLevel(0);
}
