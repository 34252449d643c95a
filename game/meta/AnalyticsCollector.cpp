#include "game/meta/AnalyticsCollector.h"

#include <algorithm>
#include <limits>

#include "framework/managers/ProfileController.h"

void AnalyticsCollector::Add(const char* key, int value) {
    auto* profile = Manager() ? Manager()->GetController<Vexmor::ProfileController>() : nullptr;
    if (!profile) return;
    auto sum = static_cast<int64_t>(profile->Get(key, 0)) + value;
    profile->Set(key, static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max())));
}
