// The gun in the player's hands: pellets per pull, the fire rate and reload on real time, an empty gun, and its
// trail lines.

#include "engine/input/InputEvent.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "game/firstperson/items/Gun.h"
#include "game/firstperson/projectiles/Projectile.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// Builds a gun from data files, puts it in the player's hands with its view under the camera, and
// fires it by real mouse and key events. Open does all the wiring, and its magazine of 5, 0.1 s
// between shots and 1 s reload are the numbers the tests count with. LevelGun holds the ammunition
// and Gun is the view that reacts to input, so most checks act on the view and read the rounds
// from the gun.
class GunViewTest : public fptest::FirstPersonTest {
protected:
    // pellets is the number of projectiles for one pull, not the number of rounds it costs. The
    // data files are written before StartGame, so that the game finds the gun's record when it
    // starts.
    void Open(int pellets, bool flash = false) {
        Write("Game/Prefabs/Shots/Bullet.json", R"({"components": {"Projectile": {}}})");
        Write("Game/Prefabs/Shots/Look.json", R"({})");
        Write("Game/Data/Weapons/Gun.json",
              R"({"Type": "Shotgun", "weaponDamage": 10, "ShotsOnMagazine": 5, "ShotsTotalQuantity": 10,
                  "ShotsQuantityOnFire": )" +
                  std::to_string(pellets) + R"(, "timeBetweenShots": 0.1, "reloadDuration": 1, "BaseRentTime": 0,
                  "projectileLogicPrefab": "Game/Prefabs/Shots/Bullet",
                  "projectileVisualPrefab": "Game/Prefabs/Shots/Look"})");
        Write("Game/Data/Items/Gun.json", R"({"_name": "Gun", "_category": "Weapons"})");
        Write("Game/Prefabs/Level/Items/Weapons/Gun.json",
              R"({"components": {"LevelGun": {"_data": "Gun", "WeaponObject": "Game/Data/Weapons/Gun"}}})");
        StartGame();
        OpenPlay();
        // The cast to a reference throws if the prefab gives something other than a LevelGun, so
        // gun is never null after Open.
        gun = &dynamic_cast<FPC::LevelGun&>(Place("Gun", {0, 1, 0}));
        gun->Equip(&Player(), true);
        engine::Object& o = world->CreateObject("GunView", &Look().GetObject());
        // Kept inactive while it is being wired. It is switched on only after Init and SetItem, so
        // no frame sees a view without a player or a gun.
        o.SetActive(false);
        view = &o.AddComponent<FPC::Gun>();
        if (flash) {
            engine::Object& muzzle = world->CreateObject("Muzzle", &o);
            // Two systems under one muzzle, to show that the speed reaches each of them and not
            // just the first.
            for (const char* name : {"Flash", "Sparks"})
                flashes.push_back(&world->CreateObject(name, &muzzle).AddComponent<engine::ParticleSystem>());
            view->MuzzleFlash = engine::Ref<engine::Object>(muzzle);
        }
        view->Init(&Player());
        view->SetItem(gun);
        o.SetActive(true);
        Step(2);
    }
    // Counts the projectiles still in flight. Those already destroyed may still be found in the
    // world, so they are left out.
    int Flying() {
        std::vector<FPC::Projectile*> all;
        world->FindAll(all, false);
        int n = 0;
        for (auto* p : all) n += !p->IsDestroyed();
        return n;
    }
    void Mouse(bool down) { world->Input().Push(engine::InputEvent::MouseButton(0, down, engine::Vec2{10, 10})); }
    FPC::LevelGun* gun = nullptr;
    FPC::Gun* view = nullptr;
    std::vector<engine::ParticleSystem*> flashes;
};

TEST_F(GunViewTest, TheMuzzleFlashRunsFourTimesFasterInSlowMotion) {
    Open(1, true);
    // Slow motion comes first, so the second round also proves that the speed goes back from 4 to
    // 1.
    for (float scale : {0.1f, 1.0f}) {
        world->Time().SetTimeScale(scale);
        Mouse(true);
        Step(1);
        Mouse(false);
        // 12 frames are 0.2 real seconds, twice the time between shots, so the next pull is not
        // held back by the fire rate.
        Step(12);
        for (engine::ParticleSystem* f : flashes) EXPECT_EQ(f->SimulationSpeed(), scale == 1 ? 1.0f : 4.0f) << scale;
    }
    EXPECT_EQ(gun->AmmunitionCount(), 3);
}

TEST_F(GunViewTest, AShotgunPullFiresEveryPelletForOneRound) {
    Open(8);
    Mouse(true);
    Step(1);
    Mouse(false);
    // Counted straight after the frame of the shot, while all the pellets are still under way.
    EXPECT_EQ(Flying(), 8);
    EXPECT_EQ(gun->AmmunitionCount(), 4);
}

TEST_F(GunViewTest, SlowMotionKeepsTheFireRateAndPauseHoldsItWhileAReloadRunsOn) {
    Open(1);
    world->Time().SetTimeScale(0.1f);
    Mouse(true);
    // A third of a real second at 0.1 s a shot: three or four shots, not the one of game time.
    Step(20);
    Mouse(false);
    Step(1);
    const int left = gun->AmmunitionCount();
    // Three or four shots out of 5 leave 2 or 1. Which of them it is depends on how the frames
    // fall against the 0.1 s, so both are allowed.
    EXPECT_GE(left, 1);
    EXPECT_LE(left, 2);
    // Game time stands still from here on, so a reload that finishes can have run only on real
    // time.
    world->Time().SetTimeScale(0);
    Key("R", true);
    Step(1);
    Key("R", false);
    EXPECT_TRUE(view->reload);
    // With the frame before it, 62 frames or just over 1 s, enough for the reload duration of 1.
    Step(61);
    EXPECT_FALSE(view->reload);
    // Only the missing rounds are taken from the reserve of 5. With 2 left in the magazine, 3 move
    // over and 2 remain in reserve.
    EXPECT_EQ(gun->AmmunitionCount(), 5);
    // The new gun filled its magazine from the reserve of 10.
    EXPECT_EQ(gun->TotalAmmunition(), 5 - (5 - left));
}

TEST_F(GunViewTest, AHeldTriggerCountsAsShootingTimeAlsoWhileTheGunWaitsForItsNextRound) {
    Open(1);
    auto* activity = Manager().GetController<AnalyticsCollector>()->PlayerActivity();
    ASSERT_NE(activity, nullptr);
    // Empties what was collected while opening, so the later Collect reports this test's time
    // alone.
    activity->Collect(0);
    // A wait far longer than the test, so the trigger is held for the whole time without a shot.
    // The 70 frames are about 1.17 s, reported as 1 whole second.
    gun->CurrentFireTimer = 100;
    Mouse(true);
    Step(70);
    Mouse(false);
    EXPECT_EQ(activity->Collect(1).ShootingTime, 1u);
}

TEST_F(GunViewTest, AFullMagazineIsNotReloadedAndAnEmptyGunIsThrownAway) {
    Open(1);
    view->ReloadWeapon();
    EXPECT_FALSE(view->reload);
    // Both counts must be 0 for the gun to be empty for good. With a reserve left it could still
    // be reloaded.
    gun->SetAmmunitionCount(0);
    gun->SetTotalAmmunition(0);
    Step(1);
    EXPECT_EQ(view->AnimationState(), 5);
    Mouse(true);
    Step(1);
    EXPECT_TRUE(view->ThrownAway());
    EXPECT_FALSE(view->GetObject().ActiveSelf());
    // The pull on the empty gun was used up by the throw and sent out no projectile.
    EXPECT_EQ(Flying(), 0);
}

TEST_F(GunViewTest, EachTrailTakesTheNextLineAndFadesOutByItself) {
    Open(1);
    std::vector<engine::LineRenderer*> lines;
    std::vector<FPC::TrailFaide*> fades;
    for (const char* name : {"TrailA", "TrailB"}) {
        engine::Object& o = world->CreateObject(name);
        lines.push_back(&o.AddComponent<engine::LineRenderer>());
        lines.back()->SetColors({1, 0.8f, 0.2f, 1}, {1, 0.8f, 0.2f, 1});
        fades.push_back(&o.AddComponent<FPC::TrailFaide>());
        // Lines and fades belong together by index, so both lists are filled in the same order.
        view->lineRenderers.emplace_back(lines.back());
        view->trailsFade.emplace_back(fades.back());
    }
    Step(1);
    EXPECT_FLOAT_EQ(fades[0]->Alpha(), 0) << "a line starts invisible";
    // Fading touches only the alpha, and the line keeps its own colour.
    EXPECT_FLOAT_EQ(lines[0]->StartColor().g, 0.8f);
    for (int shot = 0; shot < 3; ++shot) view->ShowBulletTrail();
    // Three trails on two lines: the first line is drawn again.
    const engine::Vec3 from = view->GetObject().Position();
    // Each trail is a line of two points, and the second lies 30 units straight ahead of the view.
    ASSERT_EQ(lines[0]->PositionCount(), 2);
    EXPECT_NEAR(glm::distance(lines[0]->GetPosition(1), from + view->GetObject().Forward() * 30.0f), 0, 1e-4);
    EXPECT_FLOAT_EQ(fades[1]->Alpha(), 1);
    // At 45 a second and 60 frames a second, each frame keeps a quarter.
    Step(1);
    // 45 / 60 = 0.75 is lost in one frame, which leaves 1 - 0.75 = 0.25. The next frame would
    // bring it down to 0.
    EXPECT_NEAR(fades[1]->Alpha(), 0.25f, 1e-5);
    EXPECT_NEAR(lines[1]->StartColor().a, 0.25f, 1e-5);
}

}  // namespace
