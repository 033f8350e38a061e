/*
 * Fills a panel with a location's title and picture and then plays the appear state inherited from
 * the base class. The title's font size follows from its length in UTF-16 units, worked out from
 * the UTF-8 bytes. Closing is the base class's work.
 */
#include "interface/map/LocationObjectivesUIOnMapNew.h"

#include "battle/LocationInfo.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UI.h"

using namespace platform;

void LocationObjectivesUIOnMapNew::Register() {
    using P = LocationObjectivesUIOnMapNew;
    TypeRegistry::Register<P>("LocationObjectivesUIOnMapNew")
        .Field("_UIAnimator", &P::_UIAnimator)
        .Field("_objectivesUI", &P::_objectivesUI)
        .Field("_needMoreStarsUI", &P::_needMoreStarsUI)
        .Field("_objectivesText", &P::_objectivesText)
        .Field("_objectiveIcon", &P::_objectiveIcon)
        .Method("CloseObjectives", &P::CloseObjectives)
        .Method("OnCloseFinished", &P::OnCloseFinished);
}

// Code points above the basic plane take two units; continuation bytes take none.
int LocationObjectivesUIOnMapNew::Utf16Length(const std::string& text) {
    int units = 0;
    // The bytes must be unsigned: as negative signed chars, lead bytes would never compare as 0xF0
    // or more.
    for (unsigned char c : text) {
        // The top two bits are 10 just for continuation bytes, so each character is counted once,
        // at its lead byte.
        if ((c & 0xC0) == 0x80) continue;
        // A lead byte from 0xF0 starts a four-byte sequence, which UTF-16 writes as a surrogate
        // pair. The bytes C3 A9 count 1, F0 9F 98 80 count 2.
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

int LocationObjectivesUIOnMapNew::TitleFontSize(const std::string& title) {
    // The limit itself still gets the large font: 30 units give 57, while the 31 of "The Ukhousian
    // Dynasty must fall" give 48.
    return Utf16Length(title) <= kLongTitleUnits ? kTitleFontSize : kLongTitleFontSize;
}

void LocationObjectivesUIOnMapNew::SetObjectives(const std::shared_ptr<LocationInfo>& location,
                                                 int /*index*/, const std::string& icon) {
    // Leaves before ShowPart, so a null location keeps the panel as it was.
    if (!location) {
        Log::Error("LocationObjectivesUIOnMapNew on '" + name() + "': no location to show");
        return;
    }
    ShowPart(true);
    const std::string& title = location->GetTitle();
    Log::Info(std::to_string(Utf16Length(title)));
    if (Text* label = _objectivesText.Get()) {
        label->text = title;
        label->fontSize = TitleFontSize(title);
    }
    if (Image* picture = _objectiveIcon.Get()) picture->sprite = icon;
    PlayState(kAppearState);
}

// This panel has nothing to say about a locked location.
void LocationObjectivesUIOnMapNew::SetNeedMoreStars(const std::shared_ptr<LocationInfo>& /*location*/,
                                                    int /*zone*/) {}
