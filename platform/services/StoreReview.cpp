/*
 * Decides when the player is asked for a review, from counters and times kept in Preferences.
 * AskForReview records the request, counts the launch, tests the rules with IsDue, stores the
 * prompt time and hands over to ReviewPrompt. Only the request list, the test clock and the launch
 * flag live in memory, so Reset leaves the stored values alone.
 */
#include "platform/services/StoreReview.h"

#include <chrono>
#include <exception>

#include "platform/core/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/Resources.h"
#include "platform/services/ReviewPrompt.h"

namespace platform {
namespace {

constexpr const char* kLaunches = "REVIEW_LAUNCHES";
constexpr const char* kFirstLaunch = "REVIEW_FIRST_LAUNCH";
constexpr const char* kLastPrompt = "REVIEW_LAST_PROMPT";
constexpr const char* kRated = "REVIEW_RATED";

struct ReviewState {
    std::vector<ReviewRequest> requests;
    std::function<std::int64_t()> clock;
    bool launchCounted = false;
};
ReviewState& State() {
    static ReviewState state;
    return state;
}

std::int64_t Now() {
    if (State().clock) return State().clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A stored time that does not read as a number counts as never.
std::int64_t StoredTime(const char* key, std::int64_t never) {
    // Times are kept as text and read back as 64-bit seconds.
    const std::string text = Preferences::GetString(key);
    try {
        return text.empty() ? never : std::stoll(text);
    } catch (const std::exception&) {
        return never;
    }
}

void CountLaunch() {
    // Later requests in the same process must not count as further launches.
    if (State().launchCounted) return;
    State().launchCounted = true;
    Preferences::SetInt(kLaunches, Preferences::GetInt(kLaunches) + 1);
    if (!Preferences::HasKey(kFirstLaunch)) Preferences::SetString(kFirstLaunch, std::to_string(Now()));
}

}  // namespace

bool StoreReview::IsDue(const ReviewRequest& request) {
    if (Preferences::GetInt(kRated) == 1) return false;
    if (Preferences::GetInt(kLaunches) < request.launchesUntilPrompt) return false;
    const std::int64_t now = Now();
    // With no stored first launch the age is 0, so any positive wait is not over yet.
    const std::int64_t first = StoredTime(kFirstLaunch, now);
    // The product is taken in 64 bits, since an int would overflow above 596523 hours. A wait of
    // 24 hours gives 86400 seconds, and an age of exactly 86400 passes.
    if (now - first < std::int64_t{request.hoursUntilFirstPrompt} * 3600) return false;
    // A negative time stands for never prompted, which skips the wait between prompts.
    const std::int64_t last = StoredTime(kLastPrompt, -1);
    return last < 0 || now - last >= std::int64_t{request.hoursBetweenPrompts} * 3600;
}

bool StoreReview::AskForReview(const ReviewRequest& request) {
    State().requests.push_back(request);
    // Must come before IsDue so that this launch counts: with 2 launches stored and 3 required,
    // the count becomes 3 and the rule is met.
    CountLaunch();
    if (!IsDue(request)) return false;
    Preferences::SetString(kLastPrompt, std::to_string(Now()));
    return ReviewPrompt::Open(request);
}

void StoreReview::MarkRated() { Preferences::SetInt(kRated, 1); }

const std::vector<ReviewRequest>& StoreReview::Requests() { return State().requests; }
void StoreReview::SetClock(std::function<std::int64_t()> clock) { State().clock = std::move(clock); }
void StoreReview::Reset() { State() = ReviewState{}; }

}  // namespace platform
