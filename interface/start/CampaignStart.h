#pragma once
// The game's first scene: leads a new player through the colour choice into the first mission
// of the campaign (the battle with the tutorial), and everyone else to the campaign map; but
// only once the player has accepted the start policy.
//
// A player who never chose a colour but has played before (a store from an older version)
// keeps the stored level: only a store without "LEVEL" is set up for the first mission.
#include <string>

#include "platform/core/Component.h"

class CampaignStart : public platform::Component {
public:
    static void Register();

    void Start() override;
    // Waits for the start policy to be accepted.
    void Update() override;

    // Stores the first location of the first zone as the mission to play, and zone 0 in "LEVEL".
    static void PrepareFirstMission();

private:
    void LeadOn();
    bool _ledOn = false;
    std::string _colorScene = "ColorSelect";
    std::string _mapScene = "Map";
};
