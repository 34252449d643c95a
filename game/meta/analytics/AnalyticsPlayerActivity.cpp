/*
 * Measures driving and editing as periods between a start and a stop, and walking and shooting as
 * sums of frame times. SendLoop wakes on real time, and SentEvent then empties all four through
 * Collect and reports them. Each period is a start, an end and a delta of whole seconds: start 0
 * means nothing was begun, and end 0 beside a set start means it still runs.
 */
#include "game/meta/analytics/AnalyticsPlayerActivity.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/analytics/AnalyticsManager.h"

namespace {}  // namespace

double AnalyticsPlayerActivity::Now() const {
    // Real time since start, never 0 once running, since 0 marks an unset time.
    return GetWorld().Time().RealtimeSinceStartup() + 1e-6;
}

void AnalyticsPlayerActivity::Start() { StartRoutine(SendLoop()); }

void AnalyticsPlayerActivity::End(double& start, double& end, int& delta) {
    if (start == 0) return;
    end = Now();
    // Only whole seconds count: a period from 10.0 to 12.7 adds 2. Further periods add to the same
    // delta until Take clears it.
    delta += static_cast<int>(std::trunc(end - start));
}

void AnalyticsPlayerActivity::IncreaseWalkingTime() { _walkingTime += GetWorld().Time().DeltaTime(); }
void AnalyticsPlayerActivity::IncreaseShootingTime() { _shootingTime += GetWorld().Time().DeltaTime(); }

uint64_t AnalyticsPlayerActivity::Take(double& start, double& end, int& delta,
                                       void (AnalyticsPlayerActivity::*restart)()) {
    if (start == 0) return 0;
    // Must be read before End, which sets the end and would make a running period look stopped.
    bool running = end == 0;
    if (running) End(start, end, delta);
    uint64_t taken = static_cast<uint64_t>(std::max(delta, 0));
    start = end = 0;
    delta = 0;
    // A drive begun at 50 and taken at 60.5 yields 10 and starts again at 60.5, so the next event
    // counts only what follows.
    if (running) (this->*restart)();
    return taken;
}

AnalyticsPlayerActivity::PlayerActivityEventData AnalyticsPlayerActivity::Collect(uint32_t number) {
    PlayerActivityEventData data;
    data.Playtime = number;
    data.DriveTime = Take(_startDriveTime, _endDriveTime, _deltaDriveTime, &AnalyticsPlayerActivity::StartDriveCar);
    data.EditTime =
        Take(_startEditModeTime, _endEditModeTime, _deltaEditModeTime, &AnalyticsPlayerActivity::StartEditMode);
    data.WalkingTime = static_cast<uint64_t>(std::max(0.0f, _walkingTime));
    data.ShootingTime = static_cast<uint64_t>(std::max(0.0f, _shootingTime));
    _walkingTime = _shootingTime = 0;
    return data;
}

void AnalyticsPlayerActivity::SentEvent(uint32_t number) {
    // Collect clears the times even when there is no analytics controller to report them to.
    auto data = Collect(number);
    if (auto* analytics = Vexmor::GameManager::FindController<AnalyticsManager>(GetWorld()))
        analytics->ReportEvent("PlayerActivity", data);
}

engine::Routine AnalyticsPlayerActivity::SendLoop() {
    auto* profile = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld());
    // Numbering continues from the profile's stored value: with 7 stored, the next event is number
    // 8.
    uint32_t number =
        profile ? profile->GetValue(ProfileControllerWrapper::Key::AnalyticsPlayerActivitySentNumber, uint32_t{0}) : 0;
    for (;;) {
        co_await engine::WaitRealSeconds(SendEverySeconds);
        ++number;
        SentEvent(number);
        // The profile is looked up again after the wait instead of keeping a pointer across it.
        if (auto* p = Vexmor::GameManager::FindController<ProfileControllerWrapper>(GetWorld()))
            p->SetValue(ProfileControllerWrapper::Key::AnalyticsPlayerActivitySentNumber, number);
    }
}
