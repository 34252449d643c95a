#pragma once
// Drive, edit, walking and shooting time, sent as one "PlayerActivity" event every minute of real time.

#include <cstdint>

#include "engine/core/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class AnalyticsPlayerActivity : public engine::Component {
public:
    struct PlayerActivityEventData {
        unsigned Playtime = 0;
        uint64_t DriveTime = 0, EditTime = 0, WalkingTime = 0, ShootingTime = 0;
        template <class V>
        static void JsonFields(V& f) {
            f("Playtime", &PlayerActivityEventData::Playtime);
            f("DriveTime", &PlayerActivityEventData::DriveTime);
            f("EditTime", &PlayerActivityEventData::EditTime);
            f("WalkingTime", &PlayerActivityEventData::WalkingTime);
            f("ShootingTime", &PlayerActivityEventData::ShootingTime);
        }
    };
    static constexpr float SendEverySeconds = 60;

    void Start() override;
    void StartDriveCar() { Begin(_startDriveTime, _endDriveTime); }
    void StopDriveCar() { End(_startDriveTime, _endDriveTime, _deltaDriveTime); }
    void StartEditMode() { Begin(_startEditModeTime, _endEditModeTime); }
    void StopEditMode() { End(_startEditModeTime, _endEditModeTime, _deltaEditModeTime); }
    void IncreaseWalkingTime();
    void IncreaseShootingTime();
    // Takes the times gathered so far into one event, and keeps a drive or edit that is still running.
    PlayerActivityEventData Collect(uint32_t number);
    void SentEvent(uint32_t number);

private:
    double Now() const;
    // A new start clears the end of the last period, so that a running period is not taken for an ended one.
    void Begin(double& start, double& end) {
        start = Now();
        end = 0;
    }
    void End(double& start, double& end, int& delta);
    uint64_t Take(double& start, double& end, int& delta, void (AnalyticsPlayerActivity::*restart)());
    engine::Routine SendLoop();

    double _startDriveTime = 0, _endDriveTime = 0;
    int _deltaDriveTime = 0;
    double _startEditModeTime = 0, _endEditModeTime = 0;
    int _deltaEditModeTime = 0;
    float _walkingTime = 0, _shootingTime = 0;
};
