#pragma once
// The review panel (the template "Services/ReviewPrompt"): the request's title and message,
// a button that opens the game's store page and one that closes the panel.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Text;
struct ReviewRequest;

class ReviewPrompt : public Component {
public:
    static void Register();

    // The panel that shows now, or none.
    static inline Ref<ReviewPrompt> Current;

    // Opens the panel with the request's texts. False (logged) when its template is missing
    // or broken, or a panel shows already.
    static bool Open(const ReviewRequest& request);

    void Awake() override;
    // Bound to the panel's buttons.
    void OnRate();
    void OnLater();

private:
    Ref<Text> _title;
    Ref<Text> _message;
    bool _alternativeStore = false;
};

}  // namespace platform
