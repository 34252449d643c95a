#include "framework/managers/LogManager.h"

#include "engine/core/Log.h"

namespace Vexmor {

void LogManager::EnableLog(engine::World& world, bool a) {
    if (auto* m = Of(world)) m->IsLogEnable = a;
}

void LogManager::Log(engine::World& world, const std::string& message, bool force) {
    auto* m = Of(world);
    if ((m && m->IsLogEnable) || force) engine::Log::Info("{}", message);
}

void LogManager::LogError(engine::World& world, const std::string& message) {
    if (auto* m = Of(world); m && m->IsLogEnable) engine::Log::Error("{}", message);
}

void PerformanceManager::Sample() {
    engine::Clock& clock = GetWorld().Time();
    ++_averageCount;
    // A frame reported as taking no time has no finite rate: it counts as 0.
    float dt = clock.UnscaledDeltaTime();
    _currentFps = dt > 0 ? static_cast<int>(1.0f / dt) : 0;
    _averageFpsCounter += static_cast<float>(_currentFps);
    if (_averageCount >= 30) {
        int average = static_cast<int>(_averageFpsCounter / static_cast<float>(_averageCount));
        int target = clock.TargetFrameRate();
        // Only a positive target caps the average: "as fast as it can" is reported as -1.
        if (average < 0)
            average = 0;
        else if (target > 0 && average > target)
            average = target;
        _averageFps = average;
        _averageFpsCounter = 0;
        _averageCount = 0;
    }
}

}  // namespace Vexmor
