#pragma once
// Objectives panel 2 of the campaign map: the mission's title and picture over the start
// button. Long titles get a smaller font so that they stay on their line.
#include <memory>
#include <string>

#include "interface/map/LocationObjectivesUIOnMap.h"

namespace platform {
class Image;
class Text;
}

class LocationObjectivesUIOnMapNew : public LocationObjectivesUIOnMap {
public:
    static void Register();

    static constexpr int kLongTitleUnits = 30;
    static constexpr int kTitleFontSize = 57;
    static constexpr int kLongTitleFontSize = 48;

    void SetObjectives(const std::shared_ptr<LocationInfo>& location, int index,
                       const std::string& icon);
    void SetNeedMoreStars(const std::shared_ptr<LocationInfo>& location, int zone);

    // Length of UTF-8 text in 16-bit units, as a text field of the game counts it.
    static int Utf16Length(const std::string& text);
    static int TitleFontSize(const std::string& title);

private:
    platform::Ref<platform::Text> _objectivesText;
    platform::Ref<platform::Image> _objectiveIcon;
};
