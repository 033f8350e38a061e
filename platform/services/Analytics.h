#pragma once
// The engine's analytics: of it the game uses only the tracking limit, which is kept and
// recorded here; nothing is collected or sent.
namespace platform {

class Analytics {
public:
    Analytics() = delete;
    static void SetLimitUserTracking(bool limit);
    static bool LimitUserTracking();
    static void Reset();
};

}  // namespace platform
