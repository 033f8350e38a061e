#include "platform/services/Analytics.h"

#include "platform/services/AdCallLog.h"

namespace platform {
namespace {
// A process that has not been told otherwise tracks nothing.
bool limitTracking = true;
}  // namespace

void Analytics::SetLimitUserTracking(bool limit) {
    limitTracking = limit;
    AdCallLog::Add(std::string("analytics.LimitUserTracking ") + (limit ? "true" : "false"));
}

bool Analytics::LimitUserTracking() { return limitTracking; }

void Analytics::Reset() { limitTracking = true; }

}  // namespace platform
