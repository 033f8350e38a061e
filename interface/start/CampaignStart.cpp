#include "interface/start/CampaignStart.h"

#include "battle/GameModel.h"
#include "battle/LocationInfo.h"
#include "interface/map/LocationsRegistry.h"
#include "platform/core/TypeRegistry.h"
#include "platform/data/SceneManager.h"

using namespace platform;

void CampaignStart::Register() {
    TypeRegistry::Register<CampaignStart>("CampaignStart")
        .Field("_colorScene", &CampaignStart::_colorScene)
        .Field("_mapScene", &CampaignStart::_mapScene);
}

void CampaignStart::Start() {
    if (GameModel::IsPlayerColorSet()) {
        SceneManager::LoadScene(_mapScene);
        return;
    }
    if (!GameModel::HasStoredLevel()) PrepareFirstMission();
    SceneManager::LoadScene(_colorScene);
}

void CampaignStart::PrepareFirstMission() {
    LocationsRegistry::Init();
    GameModel::LocationInfo = LocationsRegistry::GetLocation(0, 0);
    GameModel::LocationIndex = 0;
    GameModel::SetLevel(0);
}
