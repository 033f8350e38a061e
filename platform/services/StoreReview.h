#pragma once
// The store-review prompt, served by our own panel (the template "Services/ReviewPrompt"). A
// request gives the rules; what they count is kept in the preference store, so it carries over
// from launch to launch:
//   "REVIEW_LAUNCHES"      launches that asked for a review (one per process)
//   "REVIEW_FIRST_LAUNCH"  when the first of them asked (seconds since 1970, as text)
//   "REVIEW_LAST_PROMPT"   when the panel last showed (the same form)
//   "REVIEW_RATED"         1 once the player chose to rate: never asked again
// The panel shows when enough launches have asked, the first of them long enough ago and the
// last prompt too.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ReviewRequest {
    int launchesUntilPrompt = 0;
    int hoursUntilFirstPrompt = 0;
    int hoursBetweenPrompts = 0;
    std::string title;
    std::string message;
    bool alternativeStore = false;
};

class StoreReview {
public:
    StoreReview() = delete;

    static constexpr const char* kTemplate = "Services/ReviewPrompt";

    // Counts this launch (once per process) and shows the panel when the rules allow.
    // Returns whether it showed.
    static bool AskForReview(const ReviewRequest& request);
    // Whether the rules allow a prompt now, from what the store holds.
    static bool IsDue(const ReviewRequest& request);
    // The player chose to rate: the store page opens and the prompt never comes again.
    static void MarkRated();

    // Tests: every request of this process, and the clock (seconds since 1970).
    static const std::vector<ReviewRequest>& Requests();
    static void SetClock(std::function<std::int64_t()> clock);
    static void Reset();
};

}  // namespace platform
