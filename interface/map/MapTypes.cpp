/*
 * Hands the ten component classes to the type registry by calling each one's own static Register
 * in turn. Nothing here discovers classes by itself, so a new map component needs its call added
 * to this function as well as a Register of its own.
 */
#include "interface/map/MapTypes.h"

#include "interface/map/LocationButton.h"
#include "interface/map/LocationButtonNew.h"
#include "interface/map/LocationObjectivesUIOnMap.h"
#include "interface/map/LocationObjectivesUIOnMapNew.h"
#include "interface/map/MapScreenController.h"
#include "interface/map/MapZoneButtons.h"
#include "interface/map/MapZoneUI.h"
#include "interface/map/NotificationWindow.h"
#include "interface/map/OutroScene.h"
#include "interface/map/TutorialArrowFirstMission.h"

void RegisterMapTypes() {
    MapScreenController::Register();
    MapZoneUI::Register();
    MapZoneButtons::Register();
    NotificationWindow::Register();
    LocationButton::Register();
    LocationButtonNew::Register();
    LocationObjectivesUIOnMap::Register();
    LocationObjectivesUIOnMapNew::Register();
    OutroScene::Register();
    TutorialArrowFirstMission::Register();
}
