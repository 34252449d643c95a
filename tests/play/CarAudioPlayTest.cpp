// A car driven in the real game is heard: its engine loops sound once a driver sits, louder under throttle, the
// shift sound plays at each gear change, and the loops stop when the driver leaves. Heard through the played-clips
// log of the driver's status and the synthesizer's volumes, as nothing here can listen.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/vehicles/CarExternalControl.h"
#include "game/vehicles/GearSystem.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/PlayerCarController.h"
#include "game/vehicles/audio/AudioSystem.h"
#include "game/vehicles/audio/EngineSoundSynthesizer.h"
#include "tests/play/PlayFixture.h"

namespace {

using engine::Vec3;

// Factory Street's eastbound lane, clear for a long run east.
constexpr Vec3 LaneStart{-185, 1.5f, -72.5f};

class CarAudioPlayTest : public playtest::PlayTest {
protected:
    // Clip ids played since the last look, added to what was heard before.
    int Heard(const std::string& clip) {
        const Json status = Ask({{"do", "status"}});
        for (const Json& c : status["sounds"]) heard.push_back(c.get<std::string>());
        return static_cast<int>(std::count(heard.begin(), heard.end(), clip));
    }
    // The player stands behind the car, as a driver would be with it: what is far from the player sleeps.
    void KeepUp(engine::Object& car) {
        const Vec3 behind = car.Position() - car.Forward() * 9.0f;
        Ask({{"do", "place"},
             {"id", playtest::PlayDriver::IdOf(One<LevelItemPlayer>()->GetObject())},
             {"at", {behind.x, 1.2f, behind.z}}});
    }
    // Frames with the driver's input written first, through the car's input facade.
    void Drive(engine::Object& car, float throttle, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (++driven % 20 == 0) KeepUp(car);
            car.GetComponent<CarExternalControl>()->SetInput(0, throttle, false);
            Ask({{"do", "wait"}, {"frames", 1}});
        }
    }
    int driven = 0;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(CarAudioPlayTest, ADrivenCarPlaysItsEngineLoopsLouderUnderThrottleAndTheShiftAtEachGearChange) {
    StoreFpsTested();
    Launch("Tervansk", engine::PlatformKind::Editor);
    Wait(2);
    ASSERT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    auto* master = One<LevelMasterWrapper>();
    ASSERT_NE(master, nullptr);
    engine::Object* spawned = driver->World().Instantiate("Game/Prefabs/Level/Items/Vehicles/Car", LaneStart,
                                                          engine::math::Euler(0, 90, 0), master->Field());
    ASSERT_NE(spawned, nullptr);
    engine::Object& car = *spawned;
    auto& audio = *car.GetComponent<Dravik::AudioSystem>();
    auto* synth = car.GetComponentInChildren<Dravik::EngineSoundSynthesizer>(true);
    ASSERT_NE(synth, nullptr);
    KeepUp(car);
    Wait(1);
    ASSERT_TRUE(car.ActiveInHierarchy());
    // Parked: the synthesizer is off and no engine loop plays.
    EXPECT_FALSE(synth->GetObject().ActiveInHierarchy());
    EXPECT_EQ(Heard("sounds/CarEngineLoop1000"), 0);

    // The testing key seats each car itself and starts its physics; the seat announces its driver as the car's
    // entry does.
    Key("L");
    car.GetComponent<LevelItemCar>()->OnDriverSat.Invoke();
    Drive(car, 0, 30);
    ASSERT_TRUE(synth->GetObject().ActiveInHierarchy());
    for (const char* loop :
         {"sounds/CarEngineLoop1000", "sounds/CarEngineLoop1000Load", "sounds/CarEngineLoop7000", "sounds/CarWindLoop"})
        EXPECT_EQ(Heard(loop), 1) << loop;
    const float idle = synth->EngineVolume();
    EXPECT_GT(idle, 0.2f);

    auto& gears = *car.GetComponent<Dravik::GearSystem>();
    const float idlePitch = audio.EngineSoundPitch();
    Drive(car, 1, 30);
    EXPECT_GT(synth->Load(), 0.99f);
    EXPECT_GT(synth->EngineVolume(), idle * 1.4f);
    // Up through the gears: one shift sound for each shift the gearbox makes.
    int shifts = 0;
    car.GetComponent<Dravik::PlayerCarController>()->VehicleEvents.OnGearChange.AddListener([&shifts] { ++shifts; });
    for (int frame = 0; frame < 60 * 20 && gears.currentGear < 4; ++frame) Drive(car, 1);
    ASSERT_GE(gears.currentGear, 4);
    EXPECT_EQ(Heard("CarSwitchGear"), shifts);
    EXPECT_GE(shifts, 3);
    EXPECT_GT(audio.EngineSoundPitch(), idlePitch + 0.3f);
    // The wind rises with the speed.
    EXPECT_GT(synth->WindMasterVolume(), 0.3f);

    // Off the throttle it quietens; the driver leaving switches it off.
    const float loaded = synth->EngineVolume();
    Drive(car, 0, 30);
    EXPECT_LT(synth->EngineVolume(), loaded * 0.75f);
    car.GetComponent<LevelItemCar>()->OnDriverLeft.Invoke();
    Drive(car, 0, 2);
    EXPECT_FALSE(synth->GetObject().ActiveInHierarchy());
}
