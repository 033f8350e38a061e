/*
 * Builds the review panel from its template, fills it from a request and answers its two buttons.
 * Open is called by StoreReview once the rules allow a prompt, and the panel reports a rating back
 * through StoreReview::MarkRated. Awake records the panel in Current, which Open checks so that
 * two panels never stand on top of each other.
 */
#include "platform/services/ReviewPrompt.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/data/Resources.h"
#include "platform/services/Links.h"
#include "platform/services/StoreReview.h"
#include "platform/ui/UI.h"

namespace platform {

void ReviewPrompt::Register() {
    // The template refers to these fields and button handlers by text, so a name changed here must
    // change there too.
    TypeRegistry::Register<ReviewPrompt>("ReviewPrompt")
        .Field("_title", &ReviewPrompt::_title)
        .Field("_message", &ReviewPrompt::_message)
        .Method("OnRate", &ReviewPrompt::OnRate)
        .Method("OnLater", &ReviewPrompt::OnLater);
}

bool ReviewPrompt::Open(const ReviewRequest& request) {
    if (Current.Get()) return false;
    try {
        TemplatePtr panel = Resources::Load(StoreReview::kTemplate);
        if (!panel) {
            Log::Error(std::string("Review: no review panel template '") + StoreReview::kTemplate + "'");
            return false;
        }
        GameObject* object = Instantiate(panel);
        ReviewPrompt* prompt = object->GetComponent<ReviewPrompt>();
        if (!prompt) {
            Log::Error(std::string("Review: ") + StoreReview::kTemplate + " has no ReviewPrompt");
            // Without the component there is nothing to fill or to handle the buttons, so the new
            // object is not left on screen.
            World::Destroy(object);
            return false;
        }
        if (Text* title = prompt->_title.Get()) title->text = request.title;
        if (Text* message = prompt->_message.Get()) message->text = request.message;
        prompt->_alternativeStore = request.alternativeStore;
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string("Review: panel not shown: ") + e.what());
        return false;
    }
}

void ReviewPrompt::Awake() { Current = this; }

void ReviewPrompt::OnRate() {
    StoreReview::MarkRated();
    // Both names are keys in the link settings; Links::Open logs one that is not there.
    Links::Open(_alternativeStore ? "alternativeStorePage" : "storePage");
    World::Destroy(gameObject());
}

void ReviewPrompt::OnLater() { World::Destroy(gameObject()); }

}  // namespace platform
