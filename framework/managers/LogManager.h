#pragma once
// A switch in front of the engine's log, and the frame-rate meter.

#include <string>

#include "framework/managers/Singleton.h"

namespace Vexmor {

class LogManager : public SingletonMono<LogManager> {
public:
    bool IsLogEnable = false;

    static void EnableLog(engine::World& world, bool a);
    static void Log(engine::World& world, const std::string& message, bool force = false);
    static void LogError(engine::World& world, const std::string& message);
};

class PerformanceManager : public SingletonMono<PerformanceManager> {
public:
    static constexpr int CriticalFps = 10;

    void Update() override { Sample(); }

    // The last 30-frame block average; 0 until the first block is in.
    int AverageFps() const { return _averageFps; }
    int CurrentFps() const { return _currentFps; }
    bool IsFpsCritical() const { return _averageFps <= CriticalFps; }

protected:
    void OnAwaken() override { Sample(); }

private:
    void Sample();
    int _averageFps = 0;
    int _currentFps = 0;
    float _averageFpsCounter = 0;
    int _averageCount = 0;
};

}  // namespace Vexmor
