// The car's sounds: the engine and gear sources under the sound-effects group, the engine pitch rules, the
// synthesizer heard while someone drives, the shift sound at a gear change, crashes, landings and scrapes.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/LayeredLoopSound.h"
#include "engine/physics/Collision.h"
#include "framework/audio/AudioController.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/level/props/Breakables.h"
#include "game/vehicles/audio/AudioSystem.h"
#include "game/vehicles/audio/CarCrashSounds.h"
#include "game/vehicles/audio/CollisionSpark.h"
#include "game/vehicles/audio/EngineSoundSynthesizer.h"
#include "tests/game/vehicles/CarFixture.h"

using cartest::CarTest;

namespace {

// A car whose seat the test fills and empties as the car item does.
class SeatableCar : public LevelItemCar {
public:
    void Sit() {
        _driver = engine::Ref<LevelEntity>(*this);
        OnDriverSat.Invoke();
    }
    void Leave() {
        _driver = {};
        OnDriverLeft.Invoke();
    }
};

class CarAudioTest : public CarTest {
protected:
    void SetUp() override {
        CarTest::SetUp();
        engine::Types::Global().RegisterComponent<SeatableCar, LevelItemCar>("SeatableCar");
        for (const char* n : {"CarSimpleRev", "CarSwitchGear", "CarCrashSound", "CarLanding", "CarMetalSliding"})
            Write(std::string("Sounds/") + n + ".wav", fwtest::Wav(0.5f));
        for (const char* n : {"low", "lowLoad", "high", "highLoad", "wind"})
            Write(std::string("Sounds/Engine/") + n + ".wav", fwtest::Wav(1));
        Write("Sounds/AudioData.json", R"({"_clipFolder": "Sounds/", "_clipsData": [
            {"_name": "CarSwitchGear", "_volume": 0.5}, {"_name": "CarMetalSliding", "_volume": 0.8}]})");
        Vexmor::AudioController::AudioControllerSettings s;
        s._data = "Sounds/AudioData";
        controller = &Manager().AddController<Vexmor::AudioController>();
        controller->SetSettings(s).Install();

        nlohmann::json car = nlohmann::json::parse(cartest::CarTemplate);
        auto& c = car["components"];
        c["SeatableCar"] = c["LevelItemCar"];
        c.erase("LevelItemCar");
        c["AudioSystem"] = {{"synthesizer", "@Engine Sound"}, {"minPitch", 0.2}, {"maxPitch", 1.6}};
        c["CarCrashSounds"] = nlohmann::json::object();
        car["children"].push_back(nlohmann::json::parse(R"({"name": "Engine Sound", "active": false, "components": {
            "EngineSoundDriver": {},
            "LayeredLoopSound": {"_layers": [
                {"clip": "Sounds/Engine/low", "speed": 1000, "load": 0},
                {"clip": "Sounds/Engine/lowLoad", "speed": 1000, "load": 1},
                {"clip": "Sounds/Engine/high", "speed": 6000, "load": 0},
                {"clip": "Sounds/Engine/highLoad", "speed": 6000, "load": 1}]},
            "EngineSoundSynthesizer": {"_windClip": "Sounds/Engine/wind"}}})"));
        Write("Game/Prefabs/Test/Car.json", car.dump());
    }

    engine::Object& SoundCar() {
        engine::Object& car = MakeCar();
        Steps(3);
        audioSystem = car.GetComponent<Dravik::AudioSystem>();
        sounds = car.GetComponent<Dravik::CarCrashSounds>();
        seat = car.GetComponent<SeatableCar>();
        synth = car.GetComponentInChildren<Dravik::EngineSoundSynthesizer>(true);
        audio->TakePlayedClips();
        return car;
    }
    // The car's source that plays that clip id.
    static engine::AudioSource* Source(engine::Object& car, const std::string& clipId) {
        std::vector<engine::AudioSource*> all;
        car.GetComponents(all);
        for (auto* s : all)
            if (s->Clip() && s->Clip()->Name() == clipId) return s;
        return nullptr;
    }
    // Times the clip started, by its id, or by its path for the synthesizer's loops.
    int Played(const std::string& clip) {
        for (const auto& c : audio->TakePlayedClips()) played.push_back(c);
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }

    Vexmor::AudioController* controller = nullptr;
    Dravik::AudioSystem* audioSystem = nullptr;
    Dravik::CarCrashSounds* sounds = nullptr;
    Dravik::EngineSoundSynthesizer* synth = nullptr;
    SeatableCar* seat = nullptr;
    std::vector<std::string> played;
};

}  // namespace

TEST_F(CarAudioTest, GroupVolumesMultiplyTheSourcesOwnVolumesSoSoundComesBackAfterMuting) {
    engine::Object& car = SoundCar();
    // The group multiplies what is set.
    audioSystem->SetGearSoundValue(1);
    audioSystem->SetEngineSoundValue(0.8f);
    engine::AudioSource* engineSound = Source(car, "CarSimpleRev");
    engine::AudioSource* gearSound = Source(car, "CarSwitchGear");
    ASSERT_TRUE(engineSound && gearSound);
    for (float group : {0.5f, 0.0f, 1.0f, 0.25f}) {
        controller->SetVolumeByGroup(-1, group);
        EXPECT_FLOAT_EQ(engineSound->Volume(), 0.8f * group) << group;
        // The gear clip's record plays it at half volume.
        EXPECT_FLOAT_EQ(gearSound->Volume(), 0.5f * group) << group;
        EXPECT_FLOAT_EQ(audioSystem->EngineSoundValue(), 0.8f) << group;
        EXPECT_FLOAT_EQ(synth->MasterVolume(), group) << group;
    }
    // A volume set while the group is muted is heard once it is back.
    controller->SetVolumeByGroup(-1, 0);
    audioSystem->SetEngineSoundValue(0.6f);
    controller->SetVolumeByGroup(-1, 1);
    EXPECT_FLOAT_EQ(engineSound->Volume(), 0.6f);
}

TEST_F(CarAudioTest, TheEnginePitchFollowsSpeedThrottleAndGroundContact) {
    engine::Object& car = SoundCar();
    Dravik::PlayerCarController& model = Physics(car);
    // The model stands stopped: the test writes what its physics step would. In the air with throttle the pitch
    // climbs at one a second toward the top, and in first gear it bounces off the limiter there.
    model.accelerationInput = 1;
    audioSystem->SetEngineSoundPitch(1.0f);
    Frames(30);
    EXPECT_NEAR(audioSystem->EngineSoundPitch(), 1.5f, 0.01f);
    Frames(6);
    EXPECT_LT(audioSystem->EngineSoundPitch(), 1.45f);

    model.accelerationInput = 0;
    model.vehicleIsGrounded = true;
    model.localVehicleVelocity = {0, 0, 110 / 3.6f};
    audioSystem->SetEngineSoundPitch(0.2f);
    audioSystem->SetEngineSoundValue(1);
    // Half the top speed aims at the middle pitch, 0.9: a fast frame past 0.5, then 0.2 a second.
    Frames(30);
    EXPECT_NEAR(audioSystem->EngineSoundPitch(), 0.2f + 20 / 60.0f + 29 * 0.2f / 60, 0.005f);
    // Coasting on the ground, the volume falls toward 0.35 at one a second.
    EXPECT_NEAR(audioSystem->EngineSoundValue(), 0.5f, 0.02f);
    Frames(30);
    EXPECT_NEAR(audioSystem->EngineSoundValue(), 0.35f, 1e-4f);
    // Above the target it falls fast.
    audioSystem->SetEngineSoundPitch(1.5f);
    Frames(1);
    EXPECT_NEAR(audioSystem->EngineSoundPitch(), 1.5f - 20 / 60.0f, 0.005f);
    // Throttle on the ground is full volume.
    model.accelerationInput = 1;
    Frames(60);
    EXPECT_NEAR(audioSystem->EngineSoundValue(), 1, 1e-4f);

    // Revving on the spot with the handbrake bounces off the limiter, 0.2 below the top.
    model.localVehicleVelocity = {0, 0, 0};
    model.handbrakeInput = 1;
    audioSystem->SetEngineSoundPitch(0.2f);
    Frames(12);
    float low = 2, high = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        low = std::min(low, audioSystem->EngineSoundPitch());
        high = std::max(high, audioSystem->EngineSoundPitch());
    }
    EXPECT_LE(high, 1.6f - 0.05f + 1e-4f);
    EXPECT_NEAR(low, 1.6f - 0.05f - 0.2f, 0.2f);
    EXPECT_LT(low, 1.45f);
}

TEST_F(CarAudioTest, TheSynthesizerPitchMultiplierCreepsNearTopSpeedAndKeepsTheScalesFloor) {
    struct Case {
        float scale, floor;
    };
    for (const Case& c : {Case{1, 1}, Case{0.5f, 1.5f}, Case{2, 0.5f}}) {
        engine::Object& car = SoundCar();
        car.SetLocalScale(engine::Vec3(c.scale));
        Dravik::PlayerCarController& model = Physics(car);
        synth->GetObject().SetActive(true);
        audioSystem->EnginePitchMultiplier = 2;
        synth->SetPitchMultiplier(3);
        Frames(60);
        // Falls at 0.5 a second times the multiplier, never below the floor of the car's size.
        EXPECT_NEAR(synth->PitchMultiplier(), std::max(2.0f, c.floor), 0.02f) << c.scale;
        Frames(240);
        EXPECT_FLOAT_EQ(synth->PitchMultiplier(), c.floor) << c.scale;
        // Within 10 km/h of the model's top speed it creeps up at 0.05 a second times the multiplier.
        model.vehicleIsGrounded = true;
        model.localVehicleVelocity = {0, 0, (model.MaxSpeed - 5) / 3.6f};
        Frames(60);
        EXPECT_NEAR(synth->PitchMultiplier(), c.floor + 0.1f, 0.01f) << c.scale;
        world->Destroy(car);
        Frames(1);
    }
}

TEST_F(CarAudioTest, ADrivenCarIsHeardThroughItsLoopsLouderUnderThrottleWithTheShiftAtTheGearChange) {
    engine::Object& car = SoundCar();
    // Parked, the synthesizer is off and nothing of the engine plays.
    EXPECT_FALSE(synth->GetObject().ActiveInHierarchy());
    Seat(car);
    seat->Sit();
    Steps(50);
    ASSERT_TRUE(synth->GetObject().ActiveInHierarchy());
    EXPECT_EQ(Played("Sounds/Engine/low"), 1);
    EXPECT_EQ(Played("Sounds/Engine/lowLoad"), 1);
    // Its driver silences the car's own engine and gear sources: the synthesizer alone is heard.
    EXPECT_FALSE(audioSystem->EngineSoundActive());
    EXPECT_EQ(audioSystem->GearSoundValue(), 0);
    const float idle = synth->EngineVolume();
    EXPECT_GT(idle, 0.3f);

    // Full throttle: louder, and the engine speed rises with the car's.
    Drive(car, 40, 0, 1);
    EXPECT_NEAR(synth->Load(), 1, 1e-4f);
    EXPECT_GT(synth->EngineVolume(), idle * 1.5f);
    const float early = audioSystem->EngineSoundPitch();
    int shiftsHeard = 0;
    bool loadFell = false;
    for (int i = 0; i < 300 && Gears(car).currentGear < 2; ++i) Drive(car, 1, 0, 1);
    ASSERT_EQ(Gears(car).currentGear, 2);
    shiftsHeard = Played("CarSwitchGear");
    EXPECT_EQ(shiftsHeard, 1);
    EXPECT_GT(audioSystem->EngineSoundPitch(), early);
    // While the gear goes in, the load falls away: that is how the shift is heard.
    for (int i = 0; i < 10; ++i) {
        Drive(car, 1, 0, 1);
        loadFell = loadFell || synth->Load() < 0.5f;
    }
    EXPECT_TRUE(loadFell);
    Drive(car, 60, 0, 1);
    EXPECT_NEAR(synth->Load(), 1, 1e-4f);

    // Off the throttle it quietens; the driver leaving switches the synthesizer off.
    const float loaded = synth->EngineVolume();
    Drive(car, 30, 0, 0);
    EXPECT_NEAR(synth->Load(), 0, 1e-4f);
    EXPECT_LT(synth->EngineVolume(), loaded * 0.7f);
    seat->Leave();
    Leave(car);
    Steps(1);
    EXPECT_FALSE(synth->GetObject().ActiveInHierarchy());
}

TEST_F(CarAudioTest, CrashesSoundByImpactSpeedOnlyForADriverAndNotOverThemselves) {
    engine::Object& car = SoundCar();
    engine::AudioSource* crash = nullptr;
    // Parked, or driven by its AI: silence.
    sounds->PlayCrashSoundBySpeed(50);
    sounds->PlayLandingSound(1);
    sounds->PlayMetalSlidingSound();
    Frames(1);
    EXPECT_TRUE(audio->TakePlayedClips().empty());
    seat->Sit();
    seat->AiIsEnable = true;
    sounds->PlayCrashSoundBySpeed(50);
    Frames(1);
    EXPECT_EQ(Played("CarCrashSound"), 0);
    seat->AiIsEnable = false;

    controller->SetVolumeByGroup(-1, 0.5f);
    struct Case {
        float kmh, volume;
    };
    for (const Case& c : {Case{50, 0.6f}, Case{0, 0.3f}, Case{100, 0.9f}, Case{250, 0.9f}}) {
        sounds->PlayCrashSoundBySpeed(c.kmh);
        crash = Source(car, "CarCrashSound");
        ASSERT_NE(crash, nullptr);
        EXPECT_FLOAT_EQ(crash->Volume(), 0.5f * c.volume) << c.kmh;
        EXPECT_GE(crash->Pitch(), 0.7f);
        EXPECT_LE(crash->Pitch(), 1.3f);
        // A second crash while the first sounds is skipped.
        Frames(6);
        sounds->PlayCrashSoundBySpeed(100);
        EXPECT_FLOAT_EQ(crash->Volume(), 0.5f * c.volume) << c.kmh;
        // The half-second clip lasts up to 0.71 s at the lowest pitch.
        Frames(40);
    }
    EXPECT_EQ(Played("CarCrashSound"), 4);
    // Muted for a second after a push.
    sounds->IgnoreCrashSound(1);
    sounds->PlayCrashSoundBySpeed(50);
    Frames(50);
    sounds->PlayCrashSoundBySpeed(50);
    Frames(20);
    EXPECT_EQ(Played("CarCrashSound"), 4);
    sounds->PlayCrashSoundBySpeed(50);
    Frames(1);
    EXPECT_EQ(Played("CarCrashSound"), 5);

    // Landing: louder the faster, not over itself.
    sounds->PlayLandingSoundBySpeed(50);
    EXPECT_FLOAT_EQ(Source(car, "CarLanding")->Volume(), 0.5f * 0.75f);
    sounds->PlayLandingSound(1);
    Frames(1);
    EXPECT_EQ(Played("CarLanding"), 1);
}

TEST_F(CarAudioTest, AScrapeKeptAliveByContactsClimbsAndStopsShortlyAfterTheLast) {
    engine::Object& car = SoundCar();
    seat->Sit();
    controller->SetVolumeByGroup(-1, 0.4f);
    // Base volume: the scrape record's 0.8 times the group's 0.4.
    const float base = 0.32f;
    // Two seconds of contacts, one every 5 frames.
    for (int i = 0; i < 24; ++i) {
        sounds->PlayMetalSlidingSound();
        Frames(5);
    }
    engine::AudioSource* scrape = Source(car, "CarMetalSliding");
    ASSERT_NE(scrape, nullptr);
    EXPECT_NEAR(sounds->MetalSlidingVolume(), 2, 0.05f);
    EXPECT_NEAR(scrape->Volume(), 2 * base, 0.02f);
    EXPECT_FALSE(scrape->Mute());
    EXPECT_EQ(Played("CarMetalSliding"), 1);
    Frames(7);
    EXPECT_TRUE(scrape->Mute());
    EXPECT_EQ(sounds->MetalSlidingVolume(), 0);
}

TEST_F(CarAudioTest, APropTheCarPressesIntoSoundsTheCrashAtTheCarsSpeed) {
    engine::Object& car = SoundCar();
    seat->Sit();
    auto& prop = world->CreateObject("Kiosk").AddComponent<LevelDestructibleInterior>();
    Frames(70);
    Physics(car).localVehicleVelocity = {0, 0, 50 / 3.6f};
    Frames(1);
    prop.Pressure(seat, {1, 0});
    Frames(1);
    EXPECT_EQ(Played("CarCrashSound"), 1);
    EXPECT_FLOAT_EQ(Source(car, "CarCrashSound")->Volume(), 0.6f);
}

TEST_F(CarAudioTest, SparksFlyWhereTheBodyHitsAboveTheWheelsButNotOffCharacters) {
    Write("Effects/Spark.json", R"({"name": "Spark", "components": {"UniqueID": {}}})");
    Write("Game/Prefabs/Test/SparkCar.json", R"({"base": "Game/Prefabs/Test/Car",
        "components": {"CollisionSpark": {"_spark": "Effects/Spark"}}})");
    engine::Object& car =
        *world->Instantiate("Game/Prefabs/Test/SparkCar", {0, 0.85f, 0}, {1, 0, 0, 0}, &Master().GetObject());
    car.GetComponent<LevelItem>()->SetSpawnedFromUi();
    Steps(3);
    auto* spark = car.GetComponent<Dravik::CollisionSpark>();
    seat = car.GetComponent<SeatableCar>();
    // The body collider's bottom lies 0.1 m above the car's place, which sinks a little onto its collider.
    const float bottom = seat->ColliderBottomPoint().y;
    EXPECT_NEAR(bottom, car.Position().y + 0.1f, 0.01f);
    engine::Object& wall = world->CreateObject("Wall");
    engine::Object& person = world->CreateObject("Arm", &Master().GetObject());
    person.AddComponent<LevelCharacterPartSelfHealth>();
    // The sparks one contact makes.
    auto hit = [&](engine::Object& other, float height) {
        engine::ContactInfo contact;
        contact.point = {0, bottom + height, 2};
        engine::Collision c;
        c.gameObject = &other;
        c.contacts = std::span(&contact, 1);
        const int before = Count<engine::Component>("Spark");
        spark->OnCollisionEnter(c);
        return Count<engine::Component>("Spark") - before;
    };
    // Nobody in the seat: nothing.
    EXPECT_EQ(hit(wall, 1), 0);
    seat->Sit();
    EXPECT_EQ(hit(wall, 0.4f), 0);
    EXPECT_EQ(hit(wall, 0.6f), 1);
    EXPECT_TRUE(Source(car, "CarMetalSliding")->IsPlaying());
    // A character's limb gives none, and none against walls for the next 3 s.
    EXPECT_EQ(hit(person, 1), 0);
    Frames(170);
    EXPECT_EQ(hit(wall, 1), 0);
    Frames(15);
    EXPECT_EQ(hit(wall, 1), 1);
    // Switched off by the AI's engine: nothing; each spark goes once it has played.
    spark->SetEnabled(false);
    EXPECT_EQ(hit(wall, 1), 0);
    Frames(130);
    EXPECT_EQ(Count<engine::Component>("Spark"), 0);
}
