// The police in the town, played: the player's kill of a bystander lights a star, more kills climb the stars,
// officers come from out of sight, a helicopter drops more on parachutes, standing by an officer ends in an
// arrest at the station, and hiding or dying ends the alarm. Pictures of the stars, the drop, the busted panel and
// the station are written for looking at when TERVANSK_SHOTS names a folder.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "framework/common/Layers.h"
#include "framework/events/Messages.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/behaviours/CharacterAiBehaviourPolice.h"
#include "game/ai/police/LevelPoliceHelicopter.h"
#include "game/ai/police/LevelUiPolice.h"
#include "game/ai/police/PoliceController.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/DeathScreen.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/level/LevelMessages.h"
#include "game/level/activation/LevelUiScreenPointer.h"
#include "game/level/items/LevelItemEquip.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/props/Explosives.h"
#include "game/vehicles/LevelItemCar.h"
#include "game/vehicles/ai/AiPathInputFallowTarget.h"
#include "tools/playtest/QuietTown.h"

namespace {

using engine::Vec3;

class PolicePlayTest : public playtest::PlayTest {
protected:
    void Start(int fps = 60, uint64_t seed = 1, engine::PlatformKind platform = engine::PlatformKind::Desktop) {
        playtest::DriverOptions options;
        options.dataDir = dataDir.string();
        options.scene = "Tervansk";
        options.fps = fps;
        options.seed = seed;
        options.platform = platform;
        driver = std::make_unique<playtest::PlayDriver>(options);
        Wait(1.5);
        playtest::QuietTown(driver->World());
        // The square's own people go too: a stray shot that found one of them would be a kill the test did not
        // count, and the square's officer would shoot what it stages.
        std::vector<LevelItemCharacter*> people;
        driver->World().FindAll(people, true);
        for (LevelItemCharacter* c : people)
            if (glm::distance(c->GetObject().Position(), Feet()) < 80) c->DestroyItem();
        Wait(0.2);
    }
    void Shot(const std::string& name) {
        if (const char* dir = std::getenv("TERVANSK_SHOTS"))
            Ask({{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
    }
    PoliceController& Police() { return *One<PoliceController>(); }
    LevelItemPlayer& Player() { return *One<LevelItemPlayer>(); }
    LevelMasterWrapper& Master() { return *One<LevelMasterWrapper>(); }
    Vec3 Feet() { return Player().GetObject().Position(); }
    // Metres ahead of the view on the ground plane, from the player's feet.
    Vec3 Ahead(float metres) {
        const Vec3 f = One<FPC::CameraRayCast>()->GetObject().Forward();
        return Feet() + glm::normalize(Vec3(f.x, 0, f.z)) * metres;
    }
    LevelItemCharacter& Character(const std::string& kind, Vec3 at) {
        engine::Object* o =
            driver->World().Instantiate("Game/Prefabs/Level/Items/Characters/" + kind, Vec3(at.x, 0.17f, at.z),
                                        engine::math::Euler({0, 180, 0}), Master().Field());
        auto& c = *o->GetComponent<LevelItemCharacter>();
        c.SetSpawnedFromUi();
        c.Spawned();
        return c;
    }
    // Moves the mouse a little each frame until the view meets the condition; false when it never does.
    bool LookUntil(float dy, const std::function<bool()>& done) {
        for (int i = 0; i < 240; ++i) {
            if (done()) return true;
            Ask({{"do", "mouse"}, {"by", {0, dy}}});
            Ask({{"do", "wait"}, {"frames", 1}});
        }
        return done();
    }
    // A gun laid at the player's feet and taken with the interact key, the view level again afterwards.
    void TakeGun(const std::string& kind = "Pistol") {
        gunKind = kind;
        FPC::CameraRayCast* ray = One<FPC::CameraRayCast>();
        engine::Object* gun =
            driver->World().Instantiate("Game/Prefabs/Level/Items/Weapons/" + kind, Ahead(1.8f) + Vec3(0, 0.3f, 0),
                                        engine::math::Euler({0, 90, 90}), Master().Field());
        gun->GetComponent<LevelItemEquip>()->SetSpawnedFromUi();
        Wait(0.5);
        ASSERT_TRUE(
            LookUntil(6, [&] { return ray->InteractableObjTransform.Get() == gun && ray->Interactable.Exists(); }))
            << "the " << kind << " is never offered";
        Key("F");
        Wait(0.7);
        ASSERT_NE(dynamic_cast<FPC::LevelGun*>(One<FPC::ItemManager>()->CurrentLevelItem()), nullptr);
        ASSERT_TRUE(LookUntil(-6, [&] { return ray->GetObject().Forward().y > -0.05f; }));
    }
    // Aims at the character's body and pulls the trigger until it is dead, reloading as a player would; false when
    // the gun never kills it.
    bool ShootDead(LevelItemCharacter& target) {
        engine::Ref<LevelItemCharacter> victim(target);
        for (int shot = 0; shot < 40; ++shot) {
            if (!victim.Get() || victim->IsDead) return true;
            HoldOfficers();
            // An emptied gun is thrown away: another of the kind is taken.
            if (Rounds() <= 0) TakeGun(gunKind);
            const Vec3 at = victim->Body.Get() ? victim->Body->GetObject().Position() : victim->GetObject().Position();
            Ask({{"do", "aim"}, {"at", {at.x, at.y + 0.25f, at.z}}});
            Ask({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
            Ask({{"do", "wait"}, {"frames", 2}});
            Ask({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
            Wait(0.2);
            auto* gun = dynamic_cast<FPC::LevelGun*>(One<FPC::ItemManager>()->CurrentLevelItem());
            if (gun && gun->AmmunitionCount() == 0) {
                Key("R");
                Wait(1.5);
            }
        }
        return !victim.Get() || victim->IsDead;
    }
    int Rounds() {
        auto* gun = dynamic_cast<FPC::LevelGun*>(One<FPC::ItemManager>()->CurrentLevelItem());
        return gun ? gun->AmmunitionCount() + gun->TotalAmmunition() : -1;
    }
    // A bystander that stands still for the shot, a few metres ahead and to the side by turns.
    LevelItemCharacter& Target(int i, float metres = 7) {
        if (front == Vec3(0)) front = glm::normalize(Ahead(1) - Feet());
        const Vec3 ahead = front;
        const Vec3 right(ahead.z, 0, -ahead.x);
        static constexpr const char* Kinds[] = {"BystanderA", "BystanderB", "BystanderC"};
        LevelItemCharacter& c =
            Character(Kinds[i % 3], Feet() + ahead * metres + right * (static_cast<float>(i % 5) - 2.0f) * 1.5f);
        dynamic_cast<CharacterAi*>(c.AiHost())->SetEnable(false);
        return c;
    }
    // A death as the level's bus tells of it.
    void Death(LevelEntity* owner, LevelEntity* from) {
        LevelCharacterDeadEvent e(&Master());
        e.Owner = engine::Ref<LevelEntity>(owner);
        e.From = engine::Ref<LevelEntity>(from);
        Master().EventManager().Publish(e);
    }
    // While holding is on, officers stand where they appear, checked before every shot: held only between kills,
    // those that came during one could crowd round the player while he takes a gun.
    void HoldOfficers() {
        if (!holdOfficers) return;
        for (LevelItemCharacter* c : Officers()) dynamic_cast<CharacterAi*>(c->AiHost())->SetEnable(false);
    }
    // Every officer of the level, of the alarm's own, dropped or placed in the scene.
    std::vector<LevelItemCharacter*> Officers() {
        std::vector<LevelItemCharacter*> all, out;
        driver->World().FindAll(all, false);
        for (LevelItemCharacter* c : all)
            if (auto* ai = dynamic_cast<CharacterAi*>(c->AiHost());
                ai && dynamic_cast<CharacterAiBehaviourPolice*>(ai->Behaviour()))
                out.push_back(c);
        return out;
    }
    // An editor value of the map's police, set as the map's data sets it.
    void SetField(const char* name, const Json& value) {
        PoliceController& p = Police();
        engine::LoadContext context("test", &p.GetObject());
        engine::Types::Global().Of<PoliceController>()->FindField(name)->read(&p, value, context);
        context.ResolveDeferred();
    }
    // Runs frames without checking for logged errors; returns those logged meanwhile.
    Json WaitLogging(double seconds) {
        return Json::parse(driver->HandleLine(Json({{"do", "wait"}, {"seconds", seconds}}).dump()))["errors"];
    }
    void Immortal(bool on) { Player().healthManager->SetImmortal(on); }
    bool Lit(int star) {
        auto* hud = One<LevelUiPolice>();
        engine::Object* o = hud->GetObject().Find("Root/Arrest/Stars/Star" + std::to_string(star));
        return o && o->GetComponent<engine::Graphic>()->GetColor().a == 1;
    }
    bool HudShown() { return One<LevelUiPolice>()->GetObject().Find("Root")->ActiveSelf(); }
    // Whether a press at the middle of `under` would land on `over` (or inside it).
    bool Covers(const engine::Object& over, const engine::Object& under) {
        const auto* rect = under.GetComponent<engine::RectTransform>();
        const engine::UiRect r = rect->CanvasBounds();
        auto* ui = driver->World().GetSystem<engine::UiSystem>();
        ui->UpdateLayout();
        const engine::Object* front = ui->FrontMost((r.min + r.max) * 0.5f * rect->GetCanvas()->ScaleFactor());
        for (; front; front = front->Parent())
            if (front == &over) return true;
        return false;
    }
    // A screen pointer to a bystander far ahead, as the airdrop chest asks for one.
    LevelUiScreenPointerControllerItem& PointerFarAhead() {
        auto* pointer =
            Master().GetController<LevelUiScreenPointerController>()->CreatePointer(Target(1, 30).GetObject());
        Wait(0.2);
        EXPECT_TRUE(pointer->GetObject().Find("Root")->ActiveSelf());
        return *pointer;
    }
    // A pointer draws under the object: its canvas comes before the object's canvas.
    static bool DrawsUnder(const LevelUiScreenPointerControllerItem& pointer, const engine::Object& over) {
        return pointer.Canvas()->SortingOrder() <
               over.GetComponent<engine::RectTransform>()->GetCanvas()->SortingOrder();
    }
    // The control a press would reach now whose label starts with the text, or null.
    Json ControlStarting(const std::string& label) {
        const Json controls = Ask({{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["label"].get<std::string>().starts_with(label)) return c;
        return nullptr;
    }
    bool HasControlStarting(const std::string& label) { return !ControlStarting(label).is_null(); }
    // The player stands still and lets the officers come to him; true once the busted panel shows.
    bool StandStillUntilBusted(float& fill) {
        for (int i = 0; i < 400; ++i) {
            Wait(0.5);
            fill = std::max(fill, Police().ArrestFill);
            if (One<LevelUiPolice>()->GetObject().Find("Root/Busted")->ActiveSelf()) return true;
        }
        return false;
    }

    // A hatchback set down beside the player and taken with the interact key, tried again while an officer stands
    // in the way; set down beside him again when the fight has pushed him away from it.
    LevelItemCar& TakeCarBeside() {
        LevelItemCar* car = nullptr;
        for (int i = 0; i < 10 && !(car && car->DriverIsPlayer()); ++i) {
            if (!car || glm::distance(car->GetObject().Position(), Feet()) > 4) {
                if (car) car->DestroyItem();
                const Vec3 ahead = glm::normalize(Ahead(1) - Feet());
                const Vec3 right(ahead.z, 0, -ahead.x);
                engine::Object* o = driver->World().Instantiate(
                    "Game/Prefabs/Level/Items/Vehicles/Hatchback", Feet() + right * 2.8f + Vec3(0, 0.3f, 0),
                    engine::math::LookRotation(ahead), &Master().GetObject());
                car = o->GetComponent<LevelItemCar>();
                Wait(1);
            }
            Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(car->GetObject())}});
            Key("F");
            Wait(1);
        }
        return *car;
    }
    // On a seed whose first police car starts well beyond the 40 m at which its crew gets out: the player, kept
    // whole, in the car he took after the kills that brought it, and the police car with its officer at the wheel.
    void BeginChase(engine::Ref<LevelItemCar>& mine, engine::Ref<LevelItemCar>& police, uint64_t seed) {
        Start(60, seed);
        Immortal(true);
        // Three quick kills on foot, before the first officers are near: the second level, which brings a car.
        TakeGun("Shotgun");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(ShootDead(Target(i, 4)));
        ASSERT_EQ(Police().Stars(), 1);
        mine = engine::Ref<LevelItemCar>(TakeCarBeside());
        ASSERT_TRUE(mine->DriverIsPlayer());
        EXPECT_EQ(Police().Player(), mine.Get()) << "the police go after the car he drives";
        // The officers' shots would set the cars on fire: they are kept whole, as the player is.
        for (int i = 0; i < 600 && !police.Get(); ++i) {
            ASSERT_NE(mine.Get(), nullptr) << "his car is gone";
            mine->RestoreHealth();
            Wait(0.1);
            for (const auto& c : Police().PoliceCars())
                if (c.Get()) police = c;
        }
        ASSERT_NE(police.Get(), nullptr) << "no police car came";
        ASSERT_TRUE(police->AiIsEnable) << "the police car stands with its crew out";
        auto* officer = dynamic_cast<LevelItemCharacter*>(police->Driver());
        ASSERT_NE(officer, nullptr);
        ASSERT_EQ(officer->Vehicle.Get(), police.Get()) << "the officer is not in the seat";
    }
    // Turns the car camera to the car by dragging the view round, as a player would, for its picture.
    bool LookBackAt(const LevelItemCar& car) {
        engine::Object& view = engine::Camera::Main(driver->World())->GetObject();
        Ask({{"do", "mouse"}, {"at", {640, 360}}});
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
        Ask({{"do", "wait"}, {"frames", 1}});
        const Vec3 to = glm::normalize(car.GetObject().Position() - view.Position());
        const float turn = glm::degrees(std::atan2(to.x, to.z) - std::atan2(view.Forward().x, view.Forward().z));
        Ask({{"do", "mouse"}, {"at", {640 + std::remainder(turn, 360.0f) / 2, 360}}});
        Wait(0.2);
        Shot("police-car-chase");
        Ask({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
        return true;
    }
    // Nothing solid stands between the eye and the car's roof.
    bool InSight(Vec3 eye, const LevelItemCar& car) {
        const Vec3 at = car.GetObject().Position() + Vec3(0, 1, 0);
        const float distance = glm::distance(eye, at);
        auto hit = engine::PhysicsSystem::Of(driver->World())
                       .Raycast(eye, (at - eye) / distance, distance, Vexmor::Layers::GetRoughLayersWithoutItems());
        return !hit || glm::distance(hit->point, at) < 3;
    }
    // The player's kill of a bystander raises an alarm that ends after the given seconds unseen; `faded` is set when
    // it begins to fade, and `kill` is when it started. The test unsubscribes `onFade`.
    void RaiseAlarmToFadeIn(float timeOut) {
        Police().PoliceTimeOut = timeOut;
        TakeGun();
        ASSERT_TRUE(ShootDead(Target(0)));
        ASSERT_TRUE(Police().IsAlarm());
        kill = driver->World().Time().Time();
        Master().EventManager().Subscribe(onFade);
    }
    double kill = 0;
    bool faded = false;
    const Vexmor::EventHandler<Vexmor::LevelPoliceFadeAlarm> onFade{
        [this](Vexmor::LevelPoliceFadeAlarm&) { faded = true; }};
    std::string gunKind;
    bool holdOfficers = false;
    // Where the shot bystanders stand, fixed by the first of them.
    Vec3 front{0};
};

TEST(PoliceHud, ThePercentageCutsTheFractionOff) {
    for (auto [fill, text] : {std::pair{0.0f, "0%"}, {0.999f, "99%"}, {0.5f, "50%"}, {1.0f, "100%"}})
        EXPECT_EQ(LevelUiPolice::PercentText(fill), text) << fill;
}

TEST_F(PolicePlayTest, ThePlayersKillOfABystanderLightsTheFirstStar) {
    Start();
    EXPECT_FALSE(Police().IsAlarm());
    EXPECT_FALSE(HudShown());
    playtest::IgnorePickUpAreas(driver->World(), Feet(), 80);
    Immortal(true);
    // The alarm's officers stay where they appear: one that walked into the second shot would be a third kill.
    holdOfficers = true;
    TakeGun();
    int changes = 0;
    Police().OnStarChangeEvent.AddCallback(Player(), [&changes] { ++changes; });
    // A passer-by going about his business, shot by the player until he falls.
    LevelItemCharacter& victim = Character("BystanderA", Ahead(6));
    Wait(0.5);
    ASSERT_TRUE(ShootDead(victim)) << "the pistol never killed him";
    Wait(0.6);
    ASSERT_TRUE(Police().IsAlarm());
    EXPECT_EQ(Police().Stars(), 0);
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(Lit(0));
    EXPECT_FALSE(Lit(1));
    Shot("police-one-star");
    // The second kill is still the first level's, and the alarm does not start again.
    ASSERT_TRUE(ShootDead(Target(1)));
    Wait(0.6);
    EXPECT_EQ(Police().Stars(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(PolicePlayTest, OnlyThePlayersKillsOfFairGameCountAndTheStarsClimbByTheCrimeRate) {
    Start();
    Immortal(true);
    // A pull of the shotgun's pellets fells a passer-by at a few metres: enough rounds for all the kills below.
    TakeGun("Shotgun");
    // The aggressive and the rage kinds are fair game: the player's shots that kill them raise nothing.
    for (const char* kind : {"Kachok", "Skromnik"}) {
        LevelItemCharacter& c = Character(kind, Ahead(6));
        Wait(0.3);
        ASSERT_TRUE(ShootDead(c)) << kind;
        Wait(0.6);
        EXPECT_FALSE(Police().IsAlarm()) << "the death of a " << kind << " counted";
    }
    // Deaths that are not the player's doing: nobody's, or another character's. Nothing in the town kills on cue,
    // so these come over the level's bus as the dying tell of them.
    LevelItemCharacter& bystander = Character("BystanderB", Ahead(40));
    LevelItemCharacter& brute = Character("Kachok", Ahead(44));
    Wait(0.3);
    Death(&bystander, nullptr);
    Death(&bystander, &brute);
    EXPECT_FALSE(Police().IsAlarm()) << "a death not by the player counted";
    // The brute would fight the officers to come, and their deaths by him or by a stray pellet are no part of the
    // climb: he goes, and they are held where they appear.
    brute.DestroyItem();
    bystander.DestroyItem();
    holdOfficers = true;
    // A round that misses may set off a barrel beyond the targets, whose blast kills in its own name, not the
    // player's: the town's barrels near the line of fire go first.
    std::vector<LevelBarrel*> barrels;
    driver->World().FindAll(barrels, false);
    for (LevelBarrel* barrel : barrels)
        if (glm::distance(barrel->GetObject().Position(), Feet()) < 60) barrel->DestroyItem();
    // The levels' rates are 2, 3, 4 and 5: each level rises on the kill after its rate; past the top nothing moves.
    struct Step {
        int kills;
        int stars;
    };
    int done = 0;
    for (Step s : {Step{1, 0}, {3, 1}, {7, 2}, {12, 3}, {18, 4}, {19, 4}}) {
        for (; done < s.kills; ++done) {
            ASSERT_TRUE(ShootDead(Target(done, 4))) << "kill " << done + 1 << ", rounds left " << Rounds();
        }
        EXPECT_EQ(Police().Stars(), s.stars) << s.kills << " kills";
        if (s.kills == 7) {
            Wait(0.2);
            Shot("police-three-stars");
        }
    }
    Wait(0.2);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Lit(i)) << i;
    Shot("police-full-stars");
}

TEST_F(PolicePlayTest, OnThePhoneTheWantedHudShowsBesideTheTouchControls) {
    Start(60, 1, engine::PlatformKind::Phone);
    LevelItemCharacter& bystander = Character("BystanderB", Ahead(40));
    for (int i = 0; i < 7; ++i) Death(&bystander, &Player());
    Wait(0.3);
    EXPECT_TRUE(HudShown());
    EXPECT_TRUE(Lit(2));
    EXPECT_FALSE(Lit(3));
    Shot("police-phone-three-stars");
}

TEST_F(PolicePlayTest, OfficersComeFromOutOfSightWithin120Metres) {
    Start();
    Immortal(true);
    TakeGun();
    ASSERT_TRUE(ShootDead(Target(0)));
    ASSERT_TRUE(Police().IsAlarm());
    std::vector<const LevelItemCharacter*> seen;
    for (int i = 0; i < 360 && seen.size() < 3; ++i) {
        Ask({{"do", "wait"}, {"frames", 5}});
        for (const auto& ref : Police().Officers()) {
            const LevelItemCharacter* c = ref.Get();
            if (!c || std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
            seen.push_back(c);
            const Vec3 at = c->GetObject().Position();
            const float distance = glm::distance(Vec3(at.x, 0, at.z), Vec3(Feet().x, 0, Feet().z));
            EXPECT_LE(distance, 122.0f);
            engine::Camera* eye = engine::Camera::Main(driver->World());
            const Vec3 to = glm::normalize(at - eye->GetObject().Position());
            EXPECT_LE(glm::dot(eye->GetObject().Forward(), to), 0.35f) << "spawned in sight";
            EXPECT_NE(c->Equip.Get(), nullptr) << "an officer came unarmed";
        }
    }
    EXPECT_EQ(seen.size(), 3u) << "the first level's three officers did not all come";
    // They come for the player.
    bool attacking = false;
    for (int i = 0; i < 40 && !attacking; ++i) {
        Wait(0.5);
        for (const auto& ref : Police().Officers())
            if (const LevelItemCharacter* c = ref.Get())
                attacking = attacking || dynamic_cast<CharacterAi*>(c->AiHost())->Target() == &Player();
    }
    EXPECT_TRUE(attacking);
}

TEST_F(PolicePlayTest, AHelicopterFliesInAndDropsItsOfficersOnParachutes) {
    Start();
    Immortal(true);
    TakeGun();
    ASSERT_TRUE(ShootDead(Target(0)));
    LevelPoliceHelicopter* dropping = nullptr;
    for (int i = 0; i < 60 && !dropping; ++i) {
        Wait(0.5);
        for (const auto& h : Police().Helicopters())
            if (h.Get() && h->Spawned() > 0) dropping = h.Get();
    }
    ASSERT_NE(dropping, nullptr) << "no helicopter dropped anybody";
    EXPECT_EQ(Police().HelicopterCount(), 2);
    Wait(0.8);
    Ask({{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(dropping->GetObject())}});
    Ask({{"do", "mouse"}, {"by", {0, 60}}});
    Wait(0.1);
    Shot("police-helicopter-drop");
    engine::Ref<LevelPoliceHelicopter> helicopter(*dropping);
    for (int i = 0; i < 40 && helicopter.Get() && !helicopter->IsReturning(); ++i) Wait(0.5);
    EXPECT_EQ(helicopter->Spawned(), 3);
    // The dropped officers land, with their AI on, and are not the alarm's own.
    Wait(3.5);
    int landed = 0;
    for (LevelItemCharacter* c : Officers())
        if (c->GetObject().Find("Parachute") == nullptr && dynamic_cast<CharacterAi*>(c->AiHost())->IsActivate() &&
            glm::distance(c->GetObject().Position(), Feet()) < 40)
            ++landed;
    EXPECT_GE(landed, 3);
    for (int i = 0; i < 80 && helicopter.Get(); ++i) Wait(0.5);
    EXPECT_EQ(helicopter.Get(), nullptr) << "it never flew home";
}

TEST_F(PolicePlayTest, StandingByTheOfficersEndsInAnArrestAtTheStationAndTheNextAlarmStartsEmpty) {
    // At ten frames a second the bar fills in 25 s of game time with an officer at hand. On this seed officers
    // from the helicopter stand round him at the arrest: were they not called off with the alarm, they would beat
    // him down once he is back from the station, before the second alarm's shot.
    Start(10, 15);
    Immortal(true);
    TakeGun();
    ASSERT_TRUE(ShootDead(Target(0)));
    const LevelUiScreenPointerControllerItem& pointer = PointerFarAhead();
    float fill = 0;
    ASSERT_TRUE(StandStillUntilBusted(fill)) << "the bar reached " << fill;
    EXPECT_FALSE(Police().IsAlarm());
    EXPECT_EQ(Police().ArrestFill, 0);
    EXPECT_TRUE(Player().IsUnControlled);
    EXPECT_TRUE(DrawsUnder(pointer, *One<LevelUiPolice>()->GetObject().Find("Root/Busted")));
    Shot("police-busted");
    const Vec3 before = Feet();
    // The busted panel and the station view each last 2 s of frame time counted once a tick: 10 s here.
    engine::Object* station = Police().StationPoint();
    for (int i = 0; i < 30 && !station->ActiveSelf(); ++i) Wait(0.5);
    ASSERT_TRUE(station->ActiveSelf()) << "no station view";
    EXPECT_TRUE(Player().IsUnControlled);
    Wait(0.2);
    Shot("police-station");
    for (int i = 0; i < 30 && station->ActiveSelf(); ++i) Wait(0.5);
    ASSERT_FALSE(station->ActiveSelf());
    Wait(0.5);
    EXPECT_FALSE(Player().IsUnControlled);
    EXPECT_FALSE(Player().healthManager->_isImmortal);
    EXPECT_TRUE(Player().Camera()->GetObject().ActiveInHierarchy());
    const Vec3 at = station->Position();
    EXPECT_LT(glm::distance(Vec3(Feet().x, 0, Feet().z), Vec3(at.x, 0, at.z)), 1.5f)
        << "from " << before.x << " " << before.z;
    EXPECT_FALSE(HudShown());
    // The next alarm's bar starts empty.
    front = Vec3(0);
    ASSERT_TRUE(ShootDead(Target(0))) << "dead: " << Player().IsDead();
    Wait(0.6);
    EXPECT_TRUE(Police().IsAlarm());
    EXPECT_EQ(Police().ArrestFill, 0);
}

TEST_F(PolicePlayTest, UnseenTheAlarmFadesAndEnds) {
    Start();
    RaiseAlarmToFadeIn(11);
    // The police are kept blind: every officer goes before he can see the player.
    double fading = 0, ended = 0;
    for (int i = 0; i < 80 && !ended; ++i) {
        for (LevelItemCharacter* c : Officers()) c->DestroyItem();
        Wait(0.25);
        if (faded && !fading) fading = driver->World().Time().Time() - kill;
        if (!Police().IsAlarm()) ended = driver->World().Time().Time() - kill;
    }
    Master().EventManager().Unsubscribe(onFade);
    ASSERT_GT(ended, 0) << "the alarm never ended";
    EXPECT_GE(fading, 0.5) << "it faded before the last sighting was a second old";
    EXPECT_LT(fading, ended);
    EXPECT_GE(ended, 10.5);
    EXPECT_FALSE(HudShown());
}

TEST_F(PolicePlayTest, AFreeRespawnAfterDeathEndsTheAlarmAtTheStation) {
    Start();
    TakeGun();
    ASSERT_TRUE(ShootDead(Target(0)));
    ASSERT_TRUE(Police().IsAlarm());
    Key("M");  // the desktop key that kills the player
    Wait(3.5);
    Click("RESPAWN");
    Wait(0.5);
    EXPECT_FALSE(Police().IsAlarm());
    EXPECT_FALSE(Player().IsDead());
    EXPECT_EQ(Police().PoliceCarCount(), 0);
    const Vec3 station = Police().StationPoint()->Position();
    EXPECT_LT(glm::distance(Vec3(Feet().x, 0, Feet().z), Vec3(station.x, 0, station.z)), 1.5f);
    EXPECT_FALSE(Player().IsUnControlled);
}

TEST_F(PolicePlayTest, TheDeathScreenCoversTheWantedHudTheModeButtonsAndTheScreenPointers) {
    Start();
    TakeGun();
    ASSERT_TRUE(ShootDead(Target(0)));
    const LevelUiScreenPointerControllerItem& pointer = PointerFarAhead();
    // In play the mouse reaches the HUD's buttons once Shift frees the cursor; the death screen frees it itself.
    FreeCursor(true);
    const Json edit = ControlStarting("Edit");
    ASSERT_FALSE(edit.is_null());
    ASSERT_TRUE(HasControlStarting("Slow"));
    FreeCursor(false);
    Key("M");  // the desktop key that kills the player
    Wait(0.5);
    engine::Object& screen = *One<FPC::PlayerDeathUI>()->GetObject().Find("Screen");
    ASSERT_TRUE(screen.ActiveSelf());
    EXPECT_FALSE(HasControlStarting("Edit")) << "the mode button is under the death screen";
    EXPECT_FALSE(HasControlStarting("Slow"));
    EXPECT_TRUE(HasControlStarting("RESPAWN HERE"));
    EXPECT_TRUE(Covers(screen, *One<LevelUiPolice>()->GetObject().Find("Root/Arrest/Stars/Star0")));
    EXPECT_TRUE(Covers(screen, *One<LevelUiPolice>()->GetObject().Find("Root/Arrest/Bar")));
    EXPECT_TRUE(DrawsUnder(pointer, screen));
    Shot("death-screen");
    // A click where the Edit button shows in play reaches nothing behind the screen.
    const Json& r = edit["rect"];
    Ask({{"do", "mouse"},
         {"at", {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2}}});
    Ask({{"do", "mouse"}, {"button", 0}, {"state", "down"}});
    Ask({{"do", "wait"}, {"frames", 1}});
    Ask({{"do", "mouse"}, {"button", 0}, {"state", "up"}});
    Wait(0.2);
    EXPECT_EQ(Ask({{"do", "status"}})["mode"], "Play");
    EXPECT_TRUE(Player().IsDead());
}

TEST_F(PolicePlayTest, OfficersStandingOverThePlayersBodyArrestNobody) {
    // At ten frames a second the bar would fill in 25 s of game time with an officer at hand.
    Start(10);
    int busted = 0;
    Police().OnBustedEvent.AddCallback(Player(), [&busted] { ++busted; });
    Immortal(true);
    TakeGun();
    ASSERT_TRUE(ShootDead(Target(0)));
    engine::Ref<LevelItemCharacter> officer(Character("Police", Ahead(1.2f)));
    auto keepBy = [&] {
        ASSERT_TRUE(officer) << "the officer is gone";
        if (glm::distance(officer->GetObject().Position(), Feet()) > 1.5f)
            officer->GetObject().SetPosition(Ahead(1.2f));
    };
    for (int i = 0; i < 40 && Police().ArrestFill < 0.2f; ++i) {
        keepBy();
        Wait(0.5);
    }
    const float alive = Police().ArrestFill;
    ASSERT_GE(alive, 0.2f) << "the bar does not fill beside the officer";
    Immortal(false);
    Key("M");  // the desktop key that kills the player
    Wait(0.2);
    ASSERT_TRUE(Player().IsDead());
    // Long enough for the bar to fill from where it stood, had the body counted.
    for (int i = 0; i < 50; ++i) {
        keepBy();
        Wait(0.5);
        ASSERT_LE(Police().ArrestFill, alive + 0.001f) << "the bar fills over the body";
    }
    EXPECT_EQ(Police().ArrestFill, 0);
    EXPECT_EQ(busted, 0);
    EXPECT_FALSE(One<LevelUiPolice>()->GetObject().Find("Root/Busted")->ActiveSelf());
    EXPECT_TRUE(Police().IsAlarm()) << "only the respawn ends the alarm";
}

TEST_F(PolicePlayTest, DrivingAwayUnseenTheAlarmFadesAndEndsAndLeavesThePlayerHisCar) {
    Start();
    Immortal(true);
    RaiseAlarmToFadeIn(15);
    engine::Ref<LevelItemCar> mine(TakeCarBeside());
    ASSERT_TRUE(mine->DriverIsPlayer());
    const Vec3 from = mine->GetObject().Position();
    // Off down the street, and he keeps his head down in the car: nobody sees him on foot again.
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    double ended = 0;
    float farthest = 0;
    for (int i = 0; i < 200 && !ended; ++i) {
        // The officers' shots would set the car on fire: it is kept whole, as the player is.
        ASSERT_NE(mine.Get(), nullptr) << "his car is gone";
        mine->RestoreHealth();
        Wait(0.25);
        if (i == 10) Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
        farthest = std::max(farthest, glm::distance(mine->GetObject().Position(), from));
        if (!Police().IsAlarm()) ended = driver->World().Time().Time() - kill;
    }
    Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
    Master().EventManager().Unsubscribe(onFade);
    ASSERT_GT(ended, 0) << "the alarm never ended";
    EXPECT_GE(ended, 15);
    EXPECT_TRUE(faded);
    EXPECT_GT(farthest, 15) << "he never drove off";
    ASSERT_NE(mine.Get(), nullptr);
    EXPECT_TRUE(mine->DriverIsPlayer()) << "the alarm's end took his car";
    EXPECT_EQ(Police().PoliceCarCount(), 0);
    Wait(0.2);
    EXPECT_FALSE(HudShown());
}

TEST_F(PolicePlayTest, APoliceCarChasesThePlayersCarAndItsCrewGetsOutNearHim) {
    engine::Ref<LevelItemCar> mine, police;
    BeginChase(mine, police, 10);
    if (HasFatalFailure()) return;
    // The officers' shots would set the cars on fire: they are kept whole, as the player is, for the chase to be
    // seen.
    auto whole = [&] {
        ASSERT_NE(mine.Get(), nullptr) << "his car is gone";
        mine->RestoreHealth();
        if (police.Get()) police->RestoreHealth();
    };
    engine::Ref<LevelItemCharacter> officer(dynamic_cast<LevelItemCharacter*>(police->Driver()));
    const float start = glm::distance(police->GetObject().Position(), mine->GetObject().Position());
    bool shot = false;
    float nearest = start;
    // He drives off, and it comes after him.
    Ask({{"do", "key"}, {"key", "W"}, {"state", "down"}});
    for (int i = 0; i < 120 && police.Get() && police->AiIsEnable; ++i) {
        whole();
        Wait(0.25);
        if (i == 8) Ask({{"do", "key"}, {"key", "W"}, {"state", "up"}});
        engine::Object& view = engine::Camera::Main(driver->World())->GetObject();
        if (!police.Get()) break;
        const Vec3 at = police->GetObject().Position();
        nearest = std::min(nearest, glm::distance(at, mine->GetObject().Position()));
        if (!shot && glm::distance(at, mine->GetObject().Position()) < 55 && InSight(view.Position(), *police))
            shot = LookBackAt(*police);
    }
    ASSERT_NE(police.Get(), nullptr) << "alarm " << Police().IsAlarm() << " nearest " << nearest << " from " << start;
    if (!shot) LookBackAt(*police);
    EXPECT_LT(nearest, std::min(start - 5, 40.0f)) << "it never closed in from " << start;
    EXPECT_FALSE(police->AiIsEnable) << "its AI stays on near the player";
    ASSERT_NE(officer.Get(), nullptr);
    EXPECT_EQ(officer->Vehicle.Get(), nullptr) << "the crew stayed in";
    whole();
    Wait(1);
    ASSERT_NE(officer.Get(), nullptr);
    LevelEntity* target = dynamic_cast<CharacterAi*>(officer->AiHost())->Target();
    EXPECT_TRUE(target == mine.Get() || target == &Player()) << "the crew does not go for the player";
    // Out once: the next ticks do not put him out again, which would renew his short immortality.
    whole();
    Wait(2);
    ASSERT_NE(officer.Get(), nullptr);
    EXPECT_FALSE(officer->IsImmortal());
    whole();
    // The police car the player takes is his: the alarm's end leaves it to him.
    mine->BringOutDriver();
    police->InjectDriver(&Player());
    ASSERT_TRUE(police->DriverIsPlayer());
    Police().DestroyPoliceCars();
    Wait(0.5);
    EXPECT_NE(police.Get(), nullptr) << "the car under the player was destroyed";
}

// The player's body stays where he got into his car and his car where he left it: the chase goes after what he is
// now.
TEST_F(PolicePlayTest, APoliceCarGoesAfterThePlayerOnFootOnceHeLeavesHisCar) {
    engine::Ref<LevelItemCar> mine, police;
    BeginChase(mine, police, 21);
    if (HasFatalFailure()) return;
    auto* input = police->GetObject().GetComponent<AiCar::AiPathInputFallowTarget>();
    ASSERT_NE(input, nullptr) << "the police car does not chase";
    engine::Ref<AiCar::AiPathInputFallowTarget> chase(*input);
    // It set off while he was on foot, before he took the car.
    Wait(0.6);
    ASSERT_NE(chase.Get(), nullptr) << "the police car came up meanwhile";
    EXPECT_EQ(chase->Target(), &mine->GetObject()) << "it goes after the place he got in";
    Key("E");
    Wait(0.6);
    ASSERT_FALSE(mine->DriverIsPlayer());
    ASSERT_NE(chase.Get(), nullptr) << "the police car came up meanwhile";
    EXPECT_EQ(chase->Target(), &Player().GetObject()) << "it goes after the car he left";
}

TEST_F(PolicePlayTest, AMapWithoutWantedLevelsOrOfficersLogsItOnceAndRaisesNoAlarm) {
    Start();
    LevelItemCharacter& bystander = Character("BystanderA", Ahead(40));
    SetField("_stars", Json::array());
    Death(&bystander, &Player());
    Death(&bystander, &Player());
    EXPECT_FALSE(Police().IsAlarm());
    Json errors = WaitLogging(1);
    ASSERT_EQ(errors.size(), 1u) << errors.dump();
    EXPECT_NE(errors[0].get<std::string>().find("no wanted levels"), std::string::npos);
    // A level without officers: the alarm runs, and nobody comes.
    SetField("_stars", Json::array({{{"Number", 0}, {"MaxPolice", 3}, {"CrimeRateForNext", 2}}}));
    Death(&bystander, &Player());
    ASSERT_TRUE(Police().IsAlarm());
    errors = WaitLogging(3);
    ASSERT_EQ(errors.size(), 1u) << errors.dump();
    EXPECT_NE(errors[0].get<std::string>().find("no officers"), std::string::npos);
    EXPECT_EQ(Police().PoliceCount(), 0);
}

TEST_F(PolicePlayTest, WithoutAStationTheArrestedPlayerIsLetGoWhereHeStandsOnce) {
    Start(10);
    // Held by reference: the town may take either away while the test waits.
    engine::Ref<engine::Object> station(*Police().StationPoint());
    SetField("_policeStationPlayerResPoint", nullptr);
    ASSERT_EQ(Police().StationPoint(), nullptr);
    int moved = 0;
    Police().OnMovedToPoliceStationEvent.AddCallback(Player(), [&moved] { ++moved; });
    Immortal(true);
    TakeGun();
    ASSERT_TRUE(ShootDead(Target(0)));
    engine::Ref<LevelItemCharacter> officer(Character("Police", Ahead(1.2f)));
    bool busted = false;
    for (int i = 0; i < 120 && !busted; ++i) {
        Wait(0.5);
        busted = Player().IsUnControlled;
        if (busted) break;
        ASSERT_TRUE(officer) << "the officer is gone before the arrest";
        if (glm::distance(officer->GetObject().Position(), Feet()) > 1.5f)
            officer->GetObject().SetPosition(Ahead(1.2f));
    }
    ASSERT_TRUE(busted);
    for (int i = 0; i < 40 && Player().IsUnControlled; ++i) Wait(0.5);
    EXPECT_FALSE(Player().IsUnControlled) << "held for good";
    EXPECT_FALSE(Player().healthManager->_isImmortal) << "immortal for good";
    ASSERT_TRUE(station);
    EXPECT_GT(glm::distance(Feet(), station->Position()), 50.0f) << "taken to the station all the same";
    EXPECT_FALSE(station->ActiveSelf());
    Wait(12);
    EXPECT_EQ(moved, 1);
}

}  // namespace
