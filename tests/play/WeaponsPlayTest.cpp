// Weapons in the real game by keys and mouse: walk up to the yard's pistol, take it and shoot a character; every
// gun fires, reloads and hits, kicks when it fires and moves when it reloads; aiming brings the gun up and stills
// its sway; a rented gun stops firing once its rent runs out, and a gun bought on its area offers its rent again
// when the time is up. Pictures of every gun held, aimed, firing, at rest, mid-recoil and mid-reload are written
// for looking at when TERVANSK_SHOTS names a folder.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/managers/GameManager.h"
#include "framework/windows/WindowController.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/combat/CharacterCombat.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/deaths/CharacterDeathBottleMelon.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/health/DeathScreen.h"
#include "game/firstperson/health/HealthManager.h"
#include "game/firstperson/interaction/AimAssist.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/inventory/InventoryViews.h"
#include "game/firstperson/items/FirstPersonAim.h"
#include "game/firstperson/items/Gun.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"
#include "game/firstperson/items/Melee.h"
#include "game/firstperson/items/ReconstructionTool.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "game/firstperson/projectiles/Projectile.h"
#include "game/firstperson/projectiles/ShotRecords.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/level/data/GameData.h"
#include "game/level/flow/WindowLoading.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/level/pickup/ItemPickUpArea.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/windows/AdWindows.h"
#include "game/meta/windows/ShopWindows.h"
#include "game/meta/windows/WindowGift.h"
#include "game/meta/windows/WindowGunOffer.h"
#include "game/tools/LevelSlowMoButton.h"
#include "game/tools/LevelUiController.h"
#include "tools/playtest/PlayDriver.h"

namespace {

using engine::Json;

Json Ask(playtest::PlayDriver& d, const Json& request) {
    Json a = d.Handle(request);
    EXPECT_TRUE(a.value("ok", false)) << request.dump() << " -> " << a.dump();
    return a;
}

void Frames(playtest::PlayDriver& d, int n) { Ask(d, {{"do", "wait"}, {"frames", n}}); }

void Shot(playtest::PlayDriver& d, const std::string& name) {
    const char* dir = std::getenv("TERVANSK_SHOTS");
    if (dir) Ask(d, {{"do", "shot"}, {"file", std::string(dir) + "/" + name + ".png"}});
}

template <class T>
T* First(playtest::PlayDriver& d) {
    std::vector<T*> all;
    d.World().FindAll(all, false);
    return all.empty() ? nullptr : all.front();
}

// The crosshair's hit markers on show, as the driver reads the on-screen controls: the colour of each and the two
// they are drawn in, all without alpha (a marker fades); null while none is shown.
engine::Json ShownMarkers(playtest::PlayDriver& d) {
    auto rgb = [](const engine::Json& c) { return engine::Json::array({c[0], c[1], c[2]}); };
    engine::Json shown = nullptr;
    engine::Json drawings = Ask(d, {{"do", "find"}, {"type", "CrosshairDrawing"}})["objects"];
    const engine::Json found = Ask(d, {{"do", "find"}, {"type", "CrosshairEffect"}})["objects"];
    for (const engine::Json& effect : found) {
        if (!effect["active"].get<bool>()) continue;
        engine::Json fields = Ask(d, {{"do", "get"}, {"id", effect["id"]}, {"type", "CrosshairEffect"}})["fields"];
        if (!fields["Running"].get<bool>()) continue;
        const std::string mark = effect["path"].get<std::string>() + "/Mark";
        for (const engine::Json& drawing : drawings) {
            if (drawing["path"] != mark) continue;
            if (shown.is_null())
                shown = {{"colors", engine::Json::array()},
                         {"hit", rgb(fields["_hitColor"])},
                         {"kill", rgb(fields["_killColor"])}};
            shown["colors"].push_back(
                rgb(Ask(d, {{"do", "get"}, {"id", drawing["id"]}, {"type", "CrosshairDrawing"}})["fields"]["_color"]));
        }
    }
    return shown;
}

bool Shows(const engine::Json& markers, const char* kind) {
    if (markers.is_null()) return false;
    for (const engine::Json& c : markers["colors"])
        if (c == markers[kind]) return true;
    return false;
}

struct Yard {
    Yard() : driver(Options()) {
        Frames(driver, 60);
        hand = First<FPC::ItemManager>(driver);
        ray = First<FPC::CameraRayCast>(driver);
        // Places below are given from where the player stands, on the ground.
        if (auto* player = First<LevelItemPlayer>(driver)) {
            const engine::Vec3 p = player->GetObject().Position();
            origin = {p.x, 0, p.z};
        }
    }
    static playtest::DriverOptions Options() {
        playtest::DriverOptions o;
        o.scene = "Yard";
        return o;
    }
    // Moves the mouse a little each frame until the view meets the condition; false when it never does.
    bool LookUntil(float dy, const std::function<bool()>& done, float dx = 0, int frames = 240) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Ask(driver, {{"do", "mouse"}, {"by", {dx, dy}}});
            Frames(driver, 1);
        }
        return done();
    }
    // The yard's rifle on its pick-up area.
    engine::Object* OfferArea() {
        std::vector<ItemPickUpArea*> areas;
        driver.World().FindAll(areas, true);
        for (ItemPickUpArea* a : areas)
            if (a->GetObject().Name() == "AK47Tickeck") return &a->GetObject();
        return nullptr;
    }
    // Turns to the area and walks into it; true once a gun is in hand. Through it, the player walks on and out of
    // it, so that it sells nothing more when it comes back; else he stops inside.
    bool WalkThrough(const engine::Object& area, bool through = true) {
        auto facing = [&] {
            const engine::Vec3 to = area.Position() - ray->GetObject().Position();
            const engine::Vec3 f = ray->GetObject().Forward();
            return glm::dot(glm::normalize(engine::Vec2(to.x, to.z)), glm::normalize(engine::Vec2(f.x, f.z))) > 0.995f;
        };
        if (!LookUntil(0, facing, 4) && !LookUntil(0, facing, -4)) return false;
        Frames(driver, 10);
        Shot(driver, "pickup-area-rifle");
        Ask(driver, {{"do", "key"}, {"key", "W"}, {"state", "down"}});
        for (int i = 0; i < 300 && !Held() && !Covered(); ++i) Frames(driver, 1);
        if (through) Ask(driver, {{"do", "wait"}, {"seconds", 1}});
        Ask(driver, {{"do", "key"}, {"key", "W"}, {"state", "up"}});
        return Held() != nullptr;
    }
    // An ad card covers the screen.
    bool Covered() {
        auto* windows = Vexmor::GameManager::Of(driver.World())->GetController<Vexmor::WindowController>();
        return windows->IsOpen<WindowAdCard>();
    }
    bool Offered(const engine::Object& o) const {
        return ray && ray->InteractableObjTransform.Get() == &o && ray->Interactable.Exists();
    }
    bool Aimed(const LevelItemCharacter& c) const {
        if (!ray || !ray->NearestHit.collider) return false;
        for (const engine::Object* o = &ray->NearestHit.collider->GetObject(); o; o = o->Parent())
            if (o == &c.GetObject()) return true;
        return false;
    }
    void Key(const std::string& key) { Ask(driver, {{"do", "key"}, {"key", key}, {"state", "tap"}}); }
    void Fire(bool down) { Ask(driver, {{"do", "mouse"}, {"button", 0}, {"state", down ? "down" : "up"}}); }
    // A click of the left button, held for three frames, and the frames after it that a shot takes to tell.
    void Click() {
        Fire(true);
        Frames(driver, 3);
        Fire(false);
        Frames(driver, 10);
    }
    FPC::LevelGun* Held() const { return hand ? dynamic_cast<FPC::LevelGun*>(hand->CurrentLevelItem()) : nullptr; }
    // The limb of c whose centre lies nearest the point under the crosshair, whether the ray struck the limb itself
    // or the standing body's receiver.
    LevelCharacterPart* AimedLimb(LevelItemCharacter& c) const {
        if (!Aimed(c)) return nullptr;
        engine::Object* visual = c.GetClosesPartOnBody(ray->NearestHit.point);
        for (auto& l : c.Limbs())
            if (LevelCharacterPart* p = l.Get(); p && visual && p->VisualTarget() == visual) return p;
        return nullptr;
    }
    LevelItemCharacter& Character(engine::Vec3 at, const std::string& kind = "BystanderA") {
        auto* master = First<LevelMasterWrapper>(driver);
        engine::Object* o = driver.World().Instantiate("Game/Prefabs/Level/Items/Characters/" + kind, origin + at,
                                                       engine::math::Euler({0, 180, 0}), master->Field());
        auto& c = *o->GetComponent<LevelItemCharacter>();
        c.SetSpawnedFromUi();
        c.Spawned();
        HoldStill(c);
        return c;
    }
    // A target that holds still: with its AI on it would flee the shots, answer them, or turn to a staring player.
    static void HoldStill(LevelItemCharacter& c) { dynamic_cast<CharacterAi*>(c.AiHost())->SetEnable(false); }
    // Lays a gun on the ground ahead, as the catalogue would.
    engine::Object& Lay(const std::string& name, engine::Vec3 at) {
        auto* master = First<LevelMasterWrapper>(driver);
        engine::Object* o = driver.World().Instantiate("Game/Prefabs/Level/Items/Weapons/" + name, origin + at,
                                                       engine::math::Euler({0, 90, 90}), master->Field());
        EXPECT_NE(o, nullptr) << name;
        o->GetComponent<LevelItemEquip>()->SetSpawnedFromUi();
        return *o;
    }
    // Lays the gun ahead and takes it with the interact key, as a player would.
    FPC::LevelGun* Take(const std::string& name) {
        engine::Object& gun = Lay(name, {0, 0.3f, 1.8f});
        Frames(driver, 30);
        if (!LookUntil(6, [&] { return Offered(gun); })) return nullptr;
        Key("F");
        switchTilt = 0;
        for (int i = 0; i < 40; ++i) {
            Frames(driver, 1);
            switchTilt = std::max(switchTilt, glm::degrees(glm::angle(hand->GetObject().LocalRotation())));
        }
        return Held();
    }
    // The most the hands tipped while the last gun was taken into them.
    float switchTilt = 0;
    // On a cleared range with the pistol in the hand.
    FPC::LevelGun* TakePistolOnClearRange() {
        ClearRange();
        return Take("Pistol");
    }
    void ClearRange() {
        // The yard's barrels and mine would go up with a rocket and take the player with them.
        std::vector<LevelItem*> items;
        driver.World().FindAll(items, true);
        for (LevelItem* item : items)
            if (item->GetObject().Name() == "ExplosiveBarrel" || item->GetObject().Name() == "Mine")
                driver.World().Destroy(item->GetObject());
        Frames(driver, 1);
    }
    playtest::PlayDriver driver;
    engine::Vec3 origin{0};
    FPC::ItemManager* hand = nullptr;
    FPC::CameraRayCast* ray = nullptr;
};

float Degrees(const engine::Object& o) { return glm::degrees(glm::angle(o.LocalRotation())); }

TEST(WeaponsPlay, TwoHandsTeachSlowMotionUntilThePlayerHasTriedItAndJumped) {
    Yard y;
    auto* button = First<LevelSlowMoButton>(y.driver);
    ASSERT_NE(button, nullptr);
    engine::Object* hand = button->GetObject().Find("Hand");
    engine::Object* jump = button->GetObject().Find("JumpHint");
    ASSERT_TRUE(hand && jump);
    EXPECT_FALSE(hand->ActiveSelf()) << "pointing before anything is held";
    ASSERT_NE(y.Take("Pistol"), nullptr);
    EXPECT_TRUE(hand->ActiveSelf()) << "no hand points at the button while a gun is held";
    EXPECT_FALSE(jump->ActiveSelf());
    Shot(y.driver, "slow-motion-hand");
    y.Key("Q");
    Frames(y.driver, 2);
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_TRUE(jump->ActiveSelf()) << "slow motion tried: the next hint shows";
    engine::Ref<engine::Object> hint(*jump);
    y.Key("Space");
    Frames(y.driver, 20);
    EXPECT_TRUE(!hint.Get() || hint->IsDestroying()) << "the jump does not end the tutorial";
    auto* profile = Vexmor::GameManager::Of(y.driver.World())->GetController<ProfileControllerWrapper>();
    EXPECT_TRUE(profile->Get(ProfileControllerWrapper::Key::SlowMoTutor, false));
    EXPECT_TRUE(button->IsTutorComplete());
}

TEST(WeaponsPlay, WalkUpToThePistolTakeItAndShootACharacter) {
    Yard y;
    ASSERT_NE(y.hand, nullptr);
    ASSERT_NE(y.ray, nullptr);
    std::vector<FPC::LevelGun*> guns;
    y.driver.World().FindAll(guns, false);
    engine::Object* pistol = nullptr;
    for (auto* g : guns)
        if (g->GetObject().Name() == "Pistol") pistol = &g->GetObject();
    ASSERT_NE(pistol, nullptr);
    Ask(y.driver, {{"do", "key"}, {"key", "W"}, {"state", "down"}});
    Ask(y.driver, {{"do", "wait"}, {"seconds", 0.1}});
    Ask(y.driver, {{"do", "key"}, {"key", "W"}, {"state", "up"}});
    Frames(y.driver, 20);
    ASSERT_TRUE(y.LookUntil(6, [&] { return y.Offered(*pistol); })) << "the pistol is never offered";
    y.Key("F");
    Frames(y.driver, 30);
    ASSERT_NE(y.Held(), nullptr);
    EXPECT_EQ(y.Held()->ItemID(), FPC::ItemObject::ItemType::Pistol);
    Shot(y.driver, "pistol-held");

    LevelItemCharacter& target = y.Character({0, 0, 9});
    Frames(y.driver, 30);
    ASSERT_TRUE(y.LookUntil(-6, [&] { return y.Aimed(target); })) << "the character is never in the crosshair";
    Frames(y.driver, 2);
    ASSERT_NE(y.hand->aimAssist, nullptr);
    EXPECT_TRUE(y.hand->aimAssist->TargetDetected()) << "the assist does not see the character under the crosshair";
    {
        // With no weapon's strength behind it the assist looks for nothing, and finds it again once it has one.
        const float strength = y.hand->aimAssist->strength;
        y.hand->aimAssist->strength = 0;
        Frames(y.driver, 2);
        EXPECT_FALSE(y.hand->aimAssist->TargetDetected()) << "an assist without strength still finds a target";
        y.hand->aimAssist->strength = strength;
        Frames(y.driver, 2);
        EXPECT_TRUE(y.hand->aimAssist->TargetDetected());
    }
    const int before = y.Held()->AmmunitionCount();
    y.Fire(true);
    Frames(y.driver, 1);
    Shot(y.driver, "pistol-firing");
    y.Fire(false);
    // The hit shows its marker over the crosshair within the marker's 0.3 s.
    engine::Json markers;
    for (int i = 0; i < 15 && markers.is_null(); ++i) {
        Frames(y.driver, 1);
        markers = ShownMarkers(y.driver);
    }
    ASSERT_FALSE(markers.is_null()) << "no hit marker is shown";
    Shot(y.driver, "pistol-hit-marker");
    EXPECT_TRUE(Shows(markers, "hit")) << markers.dump();
    EXPECT_NE(markers["hit"], markers["kill"]);
    EXPECT_LT(y.Held()->AmmunitionCount(), before);
    EXPECT_LT(target.TotalHealthPercent(), 1.0f);
    {
        // The shot left its hole on the body, where it follows the limb it struck.
        auto& holes = FPC::ShotRecords::Of(y.driver.World()).HolesOf(*First<LevelItemPlayer>(y.driver));
        ASSERT_FALSE(holes.empty()) << "the hit left no hole";
        bool onBody = false;
        for (const engine::Object* o = holes.back().Get(); o && !onBody; o = o->Parent())
            onBody = o == &target.GetObject();
        EXPECT_TRUE(onBody) << "the hole does not stick to the character";
        Shot(y.driver, "pistol-hole-on-body");
    }
    // The player's hit rises from the character as a floating number.
    auto* hud = First<LevelUiController>(y.driver);
    ASSERT_NE(hud, nullptr);
    ASSERT_FALSE(hud->BattleTexts().empty()) << "the hit shows no floating number";
    Shot(y.driver, "pistol-hit-number");
    {
        // It rises from where the shot landed, not from elsewhere on the screen.
        auto* rect = hud->BattleTexts().back()->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // Undrawn frames lay nothing out.
        if (auto* ui = y.driver.World().GetSystem<engine::UiSystem>()) ui->UpdateLayout();
        engine::UiRect bounds = rect->CanvasBounds();
        engine::Vec2 number = (bounds.min + bounds.max) * 0.5f * rect->GetCanvas()->ScaleFactor();
        engine::Vec3 hit = engine::Camera::Main(y.driver.World())->WorldToScreenPoint(y.ray->NearestHit.point);
        EXPECT_LT(std::abs(number.x - hit.x), 100.0f) << number.x << " " << hit.x;
        EXPECT_GT(number.y, hit.y - 20.0f) << number.y << " " << hit.y;
        EXPECT_LT(number.y, hit.y + 200.0f) << number.y << " " << hit.y;
    }

    // Shot on until it dies: the killing hit's marker is red.
    engine::Object& chest = *target.GetObject().Find("Ragdoll/Chest");
    for (int shot = 0; shot < 12 && !target.IsDead; ++shot) {
        if (y.Held()->AmmunitionCount() == 0) {
            y.Key("R");
            Ask(y.driver, {{"do", "wait"}, {"seconds", y.Held()->Weapon()->reloadDuration + 0.5f}});
        }
        Ask(y.driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(chest)}});
        y.Fire(true);
        Frames(y.driver, 1);
        y.Fire(false);
        for (int i = 0; i < 15 && !target.IsDead; ++i) Frames(y.driver, 1);
    }
    ASSERT_TRUE(target.IsDead) << "twelve pistol shots at the chest do not kill";
    markers = ShownMarkers(y.driver);
    Shot(y.driver, "pistol-kill-marker");
    EXPECT_TRUE(Shows(markers, "kill")) << "no marker in the kill's colour: " << markers.dump();
    EXPECT_TRUE(Ask(y.driver, {{"do", "status"}})["errors"].empty());
}

// A pistol on the ground is a small mark: the Take prompt holds while the crosshair rests just beside it.
TEST(WeaponsPlay, ThePistolIsOfferedWithTheCrosshairJustBesideItAndNotFarOff) {
    Yard y;
    y.ClearRange();
    engine::Object& gun = y.Lay("Pistol", {0, 0.3f, 1.8f});
    Frames(y.driver, 30);
    ASSERT_TRUE(y.LookUntil(6, [&] { return y.Offered(gun); })) << "never offered";
    auto onGun = [&] {
        for (const engine::Object* o = y.ray->NearestHit.collider ? &y.ray->NearestHit.collider->GetObject() : nullptr;
             o; o = o->Parent())
            if (o == &gun) return true;
        return false;
    };
    // Looking aside a pixel at a time, the view settling after each, until the ray has passed the gun by and
    // rests on the ground beside it.
    auto aside = [&] {
        Ask(y.driver, {{"do", "mouse"}, {"by", {1, 0}}});
        Frames(y.driver, 8);
    };
    int off = 0;
    for (int i = 0; i < 60 && off < 2; ++i) {
        aside();
        off = onGun() ? 0 : off + 1;
    }
    ASSERT_EQ(off, 2) << "the ray never leaves the gun";
    ASSERT_NE(y.ray->NearestHit.collider.Get(), nullptr);
    EXPECT_TRUE(y.Offered(gun)) << "the crosshair a few centimetres off the pistol loses the prompt";
    Ask(y.driver, {{"do", "mouse"}, {"by", {60, 0}}});
    Frames(y.driver, 20);
    EXPECT_FALSE(y.Offered(gun)) << "the pistol is offered with the crosshair far from it";
}

TEST(WeaponsPlay, AClickQuickerThanAFrameFiresOneShotAndFreesTheTrigger) {
    Yard y;
    ASSERT_NE(y.hand, nullptr);
    FPC::LevelGun* held = y.TakePistolOnClearRange();
    ASSERT_NE(held, nullptr) << "never offered";
    // A quick click's press and release both arrive before one frame, as they do at a low frame rate.
    for (int click = 1; click <= 2; ++click) {
        const int before = held->AmmunitionCount();
        y.Fire(true);
        y.Fire(false);
        Frames(y.driver, 20);
        EXPECT_EQ(held->AmmunitionCount(), before - 1) << "click " << click;
    }
}

TEST(WeaponsPlay, ThePauseWindowFreesTheCursorAndAClickOnItFiresNothing) {
    Yard y;
    ASSERT_NE(y.hand, nullptr);
    FPC::LevelGun* held = y.TakePistolOnClearRange();
    ASSERT_NE(held, nullptr) << "never offered";
    const engine::Input& input = y.driver.World().Input();
    ASSERT_TRUE(input.CursorLocked());
    const int before = held->AmmunitionCount();
    y.Key("Backspace");
    Frames(y.driver, 5);
    EXPECT_FALSE(input.CursorLocked()) << "the pause window's buttons cannot be reached";
    y.Click();
    EXPECT_EQ(held->AmmunitionCount(), before) << "a click on the pause window fired the gun";
    y.Key("Escape");
    Frames(y.driver, 10);
    EXPECT_TRUE(input.CursorLocked()) << "resuming leaves the look without its cursor lock";
    y.Click();
    EXPECT_EQ(held->AmmunitionCount(), before - 1);
}

// The rent offer of a gun whose time is up, and the ad card it opens over itself when the tickets fall short, are
// pressed with the mouse: the cursor is free from the first window's opening to the last one's closing, and then
// locked for looking again. A notice with nothing to press leaves it locked.
TEST(WeaponsPlay, WindowsWithButtonsFreeTheCursorUntilTheLastOfThemCloses) {
    Yard y;
    auto* manager = Vexmor::GameManager::Of(y.driver.World());
    auto& profile = *manager->GetController<ProfileControllerWrapper>();
    auto& windows = *manager->GetController<Vexmor::WindowController>();
    const engine::Input& input = y.driver.World().Input();
    auto click = [&](Vexmor::WindowControllerWindow& w, const char* path) {
        Ask(y.driver, {{"do", "click"}, {"id", playtest::PlayDriver::IdOf(*w.GetObject().Find(path))}});
        Frames(y.driver, 10);
    };
    windows.Show<WindowNetworkNotReachable>();
    Frames(y.driver, 5);
    EXPECT_TRUE(input.CursorLocked()) << "a notice with nothing to press took the look's cursor";
    profile.AddAdsCurrency(3);
    engine::Object* area = y.OfferArea();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(y.WalkThrough(*area)) << "walking in gave no gun";
    FPC::LevelGun* held = y.Held();
    ASSERT_EQ(profile.GetAdsCurrency(), 0);
    ASSERT_TRUE(input.CursorLocked());
    Ask(y.driver, {{"do", "wait"}, {"seconds", held->RentTime() + 1.5}});
    ASSERT_TRUE(windows.IsOpen<WindowGunOffer>()) << "the expired rent offers nothing";
    EXPECT_FALSE(input.CursorLocked()) << "the offer's buttons cannot be reached";
    EXPECT_TRUE(input.CursorVisible());
    WindowGunOffer& offer = *windows.Get<WindowGunOffer>();
    // It shows the gun, as the inventory's slot does.
    const engine::Object* picture = offer.GetObject().Find("Panel/Preview/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->ActiveInHierarchy());
    EXPECT_EQ(picture->GetComponent<engine::Image>()->Picture(), held->Data()->Picture());
    EXPECT_FALSE(offer.GetObject().Find("Panel/Preview/Glyph")->ActiveSelf()) << "the mark for a gun without a picture";
    // The free cursor over the rent button lights it up.
    Ask(y.driver, {{"do", "wait"}, {"seconds", 0.5}});
    const engine::UiRect rent =
        offer.GetObject().Find("Panel/Rent")->GetComponent<engine::RectTransform>()->CanvasBounds();
    const float scale = offer.Canvases().front()->ScaleFactor();
    const engine::Vec2 centre = (rent.min + rent.max) * 0.5f * scale;
    Ask(y.driver, {{"do", "mouse"}, {"at", {centre.x, static_cast<float>(input.ScreenSize().y) - centre.y}}});
    Frames(y.driver, 2);
    Shot(y.driver, "rent-offer-cursor");
    click(offer, "Panel/Rent");
    ASSERT_TRUE(windows.IsOpen<WindowAdCard>()) << "no tickets offer no ad";
    EXPECT_FALSE(input.CursorLocked());
    // Closed before its countdown ends (once it has come in), the card pays nothing and the offer under it still
    // wants the mouse.
    Ask(y.driver, {{"do", "wait"}, {"seconds", 1}});
    click(*windows.Get<WindowAdCard>(), "Panel/Close");
    ASSERT_FALSE(windows.IsOpen<WindowAdCard>());
    ASSERT_TRUE(windows.IsOpen<WindowGunOffer>());
    EXPECT_FALSE(input.CursorLocked()) << "the card took the offer's cursor with it";
    profile.AddAdsCurrency(1);
    click(offer, "Panel/Rent");
    ASSERT_FALSE(windows.IsOpen<WindowGunOffer>());
    EXPECT_TRUE(input.CursorLocked()) << "play goes on without its cursor lock";
    EXPECT_FALSE(input.CursorVisible());
    const int before = held->AmmunitionCount();
    y.Click();
    EXPECT_EQ(held->AmmunitionCount(), before - 1) << "the renewed gun does not fire";
}

// I frees and locks the cursor from the cursor as it is: pressed while a window held the cursor free, it says how
// play wants the cursor once the window is gone, and the next presses go on from there.
TEST(WeaponsPlay, TheCursorKeyGoesOnFromTheCursorAWindowLeft) {
    Yard y;
    auto& windows = *Vexmor::GameManager::Of(y.driver.World())->GetController<Vexmor::WindowController>();
    const engine::Input& input = y.driver.World().Input();
    ASSERT_TRUE(input.CursorLocked());
    y.Key("I");
    Frames(y.driver, 2);
    EXPECT_FALSE(input.CursorLocked()) << "I did not free the cursor";
    y.Key("I");
    Frames(y.driver, 2);
    ASSERT_TRUE(input.CursorLocked()) << "I did not lock it again";
    auto gift = std::make_shared<WindowGift::WindowRewardSettings>();
    gift->Title = "A gift";
    WindowGift& window = windows.Show<WindowGift>(gift);
    Frames(y.driver, 5);
    ASSERT_FALSE(input.CursorLocked()) << "the gift's button cannot be reached";
    y.Key("I");
    Frames(y.driver, 5);
    EXPECT_FALSE(input.CursorLocked()) << "the window lost the cursor while it is up";
    windows.Close(&window);
    Frames(y.driver, 5);
    ASSERT_FALSE(windows.IsOpen<WindowGift>());
    EXPECT_TRUE(input.CursorLocked()) << "play wanted it locked once the window was gone";
    y.Key("I");
    Frames(y.driver, 2);
    EXPECT_FALSE(input.CursorLocked()) << "the press after the window did nothing";
    y.Key("I");
    Frames(y.driver, 2);
    EXPECT_TRUE(input.CursorLocked());
}

// While the cursor is locked for looking its hidden pointer presses nothing of the HUD, wherever it drifted: a click
// over the mode button fires the gun and leaves the game in Play. Held Shift frees the cursor, and then the HUD's
// buttons answer the mouse.
TEST(WeaponsPlay, ALockedCursorPressesNoHudButtonUntilShiftFreesIt) {
    Yard y;
    FPC::LevelGun* held = y.TakePistolOnClearRange();
    ASSERT_NE(held, nullptr) << "never offered";
    const engine::Input& input = y.driver.World().Input();
    ASSERT_TRUE(input.CursorLocked());
    auto mode = [&]() -> Json {
        const Json controls = Ask(y.driver, {{"do", "controls"}})["controls"];
        for (const Json& c : controls)
            if (c["path"] == "Level/Hud/Play/Mode") return c;
        return nullptr;
    };
    EXPECT_TRUE(mode().is_null()) << "a locked cursor reaches the HUD";
    Ask(y.driver, {{"do", "key"}, {"key", "Left Shift"}, {"state", "down"}});
    Frames(y.driver, 2);
    const Json button = mode();
    ASSERT_FALSE(button.is_null()) << "a free cursor does not reach the mode button";
    Ask(y.driver, {{"do", "key"}, {"key", "Left Shift"}, {"state", "up"}});
    Frames(y.driver, 2);
    ASSERT_TRUE(input.CursorLocked());
    const Json& r = button["rect"];
    const Json over = {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2};
    Ask(y.driver, {{"do", "mouse"}, {"at", over}});
    Frames(y.driver, 2);
    Shot(y.driver, "hud-under-locked-cursor");
    const int before = held->AmmunitionCount();
    y.Click();
    EXPECT_EQ(Ask(y.driver, {{"do", "status"}})["mode"], "Play") << "the hidden pointer pressed the mode button";
    EXPECT_EQ(held->AmmunitionCount(), before - 1);
    // Nor a slot of the inventory bar, which answers the mouse on its own: a locked one would ask for its price.
    Inventory::InventoryPlayModeSlot* locked = nullptr;
    std::vector<Inventory::InventoryPlayModeSlot*> slots;
    y.driver.World().FindAll(slots);
    for (auto* slot : slots)
        if (slot->_ticketsView && slot->_ticketsView->ActiveSelf()) locked = slot;
    ASSERT_NE(locked, nullptr) << "no locked slot on the bar";
    const auto* rect = locked->GetComponent<engine::RectTransform>();
    const engine::UiRect bounds = rect->CanvasBounds();
    const engine::Vec2 slot = (bounds.min + bounds.max) * 0.5f * rect->GetCanvas()->RootCanvas().ScaleFactor();
    Ask(y.driver, {{"do", "mouse"}, {"at", {slot.x, static_cast<float>(input.ScreenSize().y) - slot.y}}});
    y.Click();
    auto& windows = *Vexmor::GameManager::Of(y.driver.World())->GetController<Vexmor::WindowController>();
    EXPECT_FALSE(windows.IsOpen<WindowAdCard>()) << "the hidden pointer pressed a locked slot";
    EXPECT_EQ(held->AmmunitionCount(), before - 2);
    Ask(y.driver, {{"do", "key"}, {"key", "Left Shift"}, {"state", "down"}});
    Frames(y.driver, 2);
    Ask(y.driver, {{"do", "mouse"}, {"at", over}});
    Frames(y.driver, 2);
    Shot(y.driver, "hud-under-free-cursor");
    Ask(y.driver, {{"do", "click"}, {"id", button["id"]}});
    Frames(y.driver, 5);
    EXPECT_EQ(Ask(y.driver, {{"do", "status"}})["mode"], "Edit");
    Ask(y.driver, {{"do", "key"}, {"key", "Left Shift"}, {"state", "up"}});
}

// Bare hands hear the press itself rather than a held trigger: the press must not reach them while paused.
TEST(WeaponsPlay, AClickOnThePauseWindowStrikesNothingWithBareHands) {
    Yard y;
    std::vector<FPC::Melee*> all;
    y.driver.World().FindAll(all);
    ASSERT_FALSE(all.empty()) << "no hands in the hand";
    FPC::Melee& hands = *all.front();
    y.Key("Backspace");
    Frames(y.driver, 5);
    y.Fire(true);
    Frames(y.driver, 3);
    y.Fire(false);
    Frames(y.driver, 3);
    EXPECT_FALSE(hands.fireMelee) << "a click on the pause window struck";
}

// A window that leaves time running takes its clicks as well: the hands never hear them.
TEST(WeaponsPlay, AClickOnAnOpenWindowStrikesNothingWithBareHands) {
    Yard y;
    std::vector<FPC::Melee*> all;
    y.driver.World().FindAll(all);
    ASSERT_FALSE(all.empty()) << "no hands in the hand";
    FPC::Melee& hands = *all.front();
    Vexmor::GameManager::Of(y.driver.World())->GetController<Vexmor::WindowController>()->Show<WindowTickets>();
    Frames(y.driver, 5);
    ASSERT_NE(y.driver.World().Time().TimeScale(), 0);
    Ask(y.driver, {{"do", "mouse"}, {"at", {640, 360}}});
    y.Fire(true);
    Frames(y.driver, 3);
    y.Fire(false);
    Frames(y.driver, 3);
    EXPECT_FALSE(hands.fireMelee) << "a click on the window struck";
}

// The death screen's buttons answer their press and hide the screen before the hands read the mouse: the press is
// still the screen's, whichever respawn it asks for.
TEST(WeaponsPlay, ARespawnClickOnTheDeathScreenFiresNothing) {
    Yard y;
    Vexmor::GameManager::Of(y.driver.World())->GetController<ProfileControllerWrapper>()->AddAdsCurrency(3);
    FPC::LevelGun* held = y.TakePistolOnClearRange();
    ASSERT_NE(held, nullptr) << "never offered";
    auto* screen = First<FPC::PlayerDeathUI>(y.driver);
    ASSERT_NE(screen, nullptr);
    for (FPC::UIButton* button : {screen->respawnButton.Get(), screen->respawnButton2.Get()}) {
        ASSERT_NE(button, nullptr);
        const int before = held->AmmunitionCount();
        y.Key("M");  // the desktop's key that kills the player
        Ask(y.driver, {{"do", "wait"}, {"seconds", 3.5}});
        ASSERT_TRUE(screen->Shown());
        Ask(y.driver, {{"do", "click"}, {"id", playtest::PlayDriver::IdOf(button->GetObject())}});
        Frames(y.driver, 10);
        EXPECT_FALSE(screen->Shown()) << button->GetObject().Name();
        EXPECT_EQ(held->AmmunitionCount(), before) << "the click on " << button->GetObject().Name() << " fired";
    }
}

TEST(WeaponsPlay, EveryGunFiresReloadsAndHitsKickingAsItFiresAndMovingAsItReloads) {
    Yard y;
    ASSERT_NE(y.hand, nullptr);
    y.ClearRange();
    for (const char* gun : {"Pistol", "AK47", "Shotgun", "Sniper", "RicochetRevolver", "RailGun", "RocketLauncher"}) {
        const std::string name = gun;
        SCOPED_TRACE(name);
        FPC::LevelGun* held = y.Take(name);
        ASSERT_NE(held, nullptr) << "never offered";
        ASSERT_EQ(held->GetObject().Name(), name);
        engine::Object* motion = held->GetObject().Find("View/Sway/Motion");
        ASSERT_NE(motion, nullptr);
        engine::Object* arm = motion->Find("LeftArm");
        ASSERT_NE(arm, nullptr);
        const engine::Vec3 armRest = arm->LocalPosition();
        EXPECT_LT(glm::length(motion->LocalPosition()), 0.005f) << "not at rest";
        Shot(y.driver, name + "-held");
        LevelItemCharacter& target = y.Character({0, 0, 10});
        Frames(y.driver, 30);
        ASSERT_TRUE(y.LookUntil(
            -6, [&] { return y.Aimed(target); }, 0))
            << "the character is never aimed at";
        // The aim control, then fire; the sniper aims by itself.
        Ask(y.driver, {{"do", "mouse"}, {"button", 1}, {"state", "down"}});
        Frames(y.driver, 10);
        Shot(y.driver, name + "-aimed");
        const int before = held->AmmunitionCount();
        // The shot kicks the gun back and tips it up; the picture of the second frame is mid-recoil.
        float back = 0, lift = 0;
        auto kick = [&] {
            back = std::max(back, -motion->LocalPosition().z);
            lift = std::max(lift, Degrees(*motion));
        };
        y.Fire(true);
        Frames(y.driver, 1);
        kick();
        Shot(y.driver, name + "-firing");
        kick();
        y.Fire(false);
        for (int i = 0; i < 5; ++i) {
            Frames(y.driver, 1);
            kick();
        }
        EXPECT_GT(back, 0.015f) << "the shot does not push the gun back";
        EXPECT_GT(lift, 2.5f) << "the shot does not tip the gun up";
        Ask(y.driver, {{"do", "mouse"}, {"button", 1}, {"state", "up"}});
        EXPECT_EQ(held->AmmunitionCount(), before - 1);
        // The reload tips the gun over while the left hand goes for the magazine, then brings it back up. A gun
        // whose last round went may have begun it already, with the trigger still down.
        y.Key("R");
        const int frames = static_cast<int>(held->Weapon()->reloadDuration * 60);
        float tipped = 0, reached = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(y.driver, 1);
            if (i == frames * 2 / 5) Shot(y.driver, name + "-reload");
            tipped = std::max(tipped, Degrees(*motion));
            reached = std::max(reached, glm::length(arm->LocalPosition() - armRest));
        }
        EXPECT_GT(tipped, 20.0f) << "the reload does not tip the gun over";
        EXPECT_GT(reached, 0.1f) << "the left hand never goes for the magazine";
        Ask(y.driver, {{"do", "wait"}, {"seconds", 0.5}});
        EXPECT_EQ(held->AmmunitionCount(), held->Weapon()->ShotsOnMagazine) << "not reloaded";
        EXPECT_LT(Degrees(*motion), 2.0f) << "the gun does not come back up";
        EXPECT_LT(glm::length(arm->LocalPosition() - armRest), 0.005f);
        // A blast ten metres away leaves the player whole.
        EXPECT_EQ(First<LevelItemPlayer>(y.driver)->GetObject().GetComponent<FPC::HealthManager>()->Health(), 100);
        EXPECT_LT(target.TotalHealthPercent(), 1.0f);
        // The next gun's target stands where this one stood.
        y.driver.World().Destroy(target.GetObject());
    }
    EXPECT_TRUE(Ask(y.driver, {{"do", "status"}})["errors"].empty());
}

TEST(WeaponsPlay, ARentedGunStopsFiringWhenItsRentRunsOut) {
    Yard y;
    engine::Object& gun = y.Lay("AK47", {0, 0.3f, 1.8f});
    Frames(y.driver, 30);
    ASSERT_TRUE(y.LookUntil(6, [&] { return y.Offered(gun); }));
    y.Key("F");
    Frames(y.driver, 40);
    FPC::LevelGun* held = y.Held();
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->HasRentTime());
    // Taking the gun starts its whole rent.
    EXPECT_GT(held->RentTime(), 290);
    // Five minutes of rent are too long to wait for here: the clock is moved on, the rest is played.
    held->RentEndTime = y.driver.World().Time().Time() + 2;
    y.Fire(true);
    Frames(y.driver, 3);
    y.Fire(false);
    const int after = held->AmmunitionCount();
    EXPECT_LT(after, held->Weapon()->ShotsOnMagazine);
    Ask(y.driver, {{"do", "wait"}, {"seconds", 2.5}});
    EXPECT_TRUE(held->RentIsExpired());
    y.Fire(true);
    Frames(y.driver, 20);
    y.Fire(false);
    EXPECT_EQ(held->AmmunitionCount(), after);
}

TEST(WeaponsPlay, BareHandsAndTheKnifeStrikeACharacterInFront) {
    Yard y;
    LevelItemCharacter& target = y.Character({0, 0, 1.6f});
    Frames(y.driver, 30);
    ASSERT_EQ(y.hand->CurrentLevelItem(), nullptr);
    y.Fire(true);
    Frames(y.driver, 2);
    Shot(y.driver, "BareHands-striking");
    y.Fire(false);
    Frames(y.driver, 40);
    const float punched = target.TotalHealthPercent();
    EXPECT_LT(punched, 1.0f) << "the punch missed";
    y.driver.World().Destroy(target.GetObject());
    engine::Object& knife = y.Lay("Knife", {0, 0.3f, 1.6f});
    Frames(y.driver, 30);
    ASSERT_TRUE(y.LookUntil(6, [&] { return y.Offered(knife); })) << "the knife is never offered";
    y.Key("F");
    Frames(y.driver, 40);
    ASSERT_NE(y.hand->CurrentLevelItem(), nullptr);
    EXPECT_EQ(y.hand->CurrentLevelItem()->GetObject().Name(), "Knife");
    Shot(y.driver, "Knife-held");
    y.LookUntil(-6, [&] { return y.hand->cameraLook && y.hand->cameraLook->TargetPitch() < 5; });
    LevelItemCharacter& second = y.Character({0, 0, 1.6f});
    Frames(y.driver, 30);
    y.Fire(true);
    Frames(y.driver, 2);
    Shot(y.driver, "Knife-striking");
    y.Fire(false);
    Frames(y.driver, 40);
    EXPECT_LT(second.TotalHealthPercent(), 1.0f) << "the cut missed";
    EXPECT_TRUE(Ask(y.driver, {{"do", "status"}})["errors"].empty());
}

TEST(WeaponsPlay, KeyOneBringsOutTheReconstructionToolAndFireAppliesItOnce) {
    Yard y;
    y.Key("1");
    Frames(y.driver, 40);
    ASSERT_NE(y.hand->ShownView(), nullptr);
    EXPECT_EQ(y.hand->ShownView(), y.hand->ReconstructionToolInventoryItem.Get()) << "the tool is not in hand";
    auto* tool = First<FPC::ReconstructionTool>(y.driver);
    ASSERT_NE(tool, nullptr) << "the tool in hand has no animated model";
    engine::Animator* animator = tool->_animator.Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle"));
    Shot(y.driver, "tool-held");
    y.Fire(true);
    Frames(y.driver, 6);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Fire")) << animator->GetCurrentStateInfo(0).name;
    Shot(y.driver, "tool-applying");
    y.Fire(false);
    // Held fire applies it once; the animation plays out and the tool comes back to rest.
    Ask(y.driver, {{"do", "wait"}, {"seconds", 1}});
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Idle")) << animator->GetCurrentStateInfo(0).name;
    EXPECT_FALSE(tool->needApplyTool);
    EXPECT_TRUE(Ask(y.driver, {{"do", "status"}})["errors"].empty());
}

TEST(WeaponsPlay, AimingBringsTheGunUpAndStillsItsSway) {
    Yard y;
    FPC::LevelGun* held = y.Take("Pistol");
    ASSERT_NE(held, nullptr);
    engine::Object& view = *held->GetObject().Find("View");
    auto* aim = view.GetComponent<FPC::FirstPersonAim>();
    auto* sway = view.GetComponentInChildren<FPC::FirstPersonSway>(true);
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(sway, nullptr);
    const engine::Vec3 rest = view.LocalPosition();
    // The hands' own bob leaves the hand switch its tilt.
    EXPECT_GT(y.switchTilt, 20.0f);
    // The same flick of the mouse, turning right, tilts the gun the less the more it is aimed.
    auto flick = [&] {
        float most = 0;
        for (int i = 0; i < 8; ++i) {
            Ask(y.driver, {{"do", "mouse"}, {"by", {20, 0}}});
            Frames(y.driver, 1);
            most = std::max(most, Degrees(sway->GetObject()));
        }
        Frames(y.driver, 30);
        return most;
    };
    const float free = flick();
    EXPECT_GT(free, 2.0f) << "the gun does not sway against the look";
    Ask(y.driver, {{"do", "mouse"}, {"button", 1}, {"state", "down"}});
    Frames(y.driver, 20);
    EXPECT_TRUE(aim->isAiming);
    EXPECT_LT(glm::length(view.LocalPosition() - aim->aimPosition), 0.005f) << "the gun is not brought up";
    auto* crosshair = First<FPC::PlayerCrosshair>(y.driver);
    ASSERT_NE(crosshair, nullptr);
    ASSERT_NE(crosshair->_point.Get(), nullptr);
    EXPECT_FALSE(crosshair->_point->ActiveSelf()) << "the sights take the crosshair's point's place";
    Shot(y.driver, "Pistol-aimed-held");
    EXPECT_LT(flick(), 0.01f) << "the held aim still sways";
    // The aim control toggles: released, the gun stays aimed and sways only a little.
    Ask(y.driver, {{"do", "mouse"}, {"button", 1}, {"state", "up"}});
    Frames(y.driver, 2);
    EXPECT_TRUE(aim->isAiming);
    const float aimed = flick();
    EXPECT_GT(aimed, 0.0f);
    EXPECT_LT(aimed, free * 0.5f);
    Ask(y.driver, {{"do", "mouse"}, {"button", 1}, {"state", "tap"}});
    Frames(y.driver, 30);
    EXPECT_FALSE(aim->isAiming);
    EXPECT_LT(glm::length(view.LocalPosition() - rest), 0.005f) << "the gun does not go back down";
    EXPECT_TRUE(crosshair->_point->ActiveSelf());
    EXPECT_TRUE(Ask(y.driver, {{"do", "status"}})["errors"].empty());
}

}  // namespace

namespace {

// Raises the view from below until the crosshair rests on a limb of that bone; false when it never does.
bool AimAt(Yard& y, LevelItemCharacter& c, std::initializer_list<BoneType> bones) {
    return y.LookUntil(
        -1,
        [&] {
            LevelCharacterPart* p = y.AimedLimb(c);
            return p && std::find(bones.begin(), bones.end(), p->Bone) != bones.end();
        },
        0, 600);
}

// Lowers the view onto the character and on past its feet, from wherever the last aim left it: a crosshair that
// grazed the last one's cap may pass just over the next one's.
bool LowerBelow(Yard& y, LevelItemCharacter& c) {
    auto aimed = [&] { return y.Aimed(c); };
    // A view already below this one (a nearer melon stands lower in it) finds it looking up again.
    if (!y.LookUntil(6, aimed) && !y.LookUntil(-6, aimed)) return false;
    return y.LookUntil(6, [&] { return !y.Aimed(c); });
}

// From the lower edge of the limb in the crosshair, raises the view a step at a time, letting the look's smoothing
// come to rest after each, while the crosshair stays on that limb, then lowers it back by half as many: the middle
// of the limb as the crosshair sees it. The pistol's hip spread throws a shot up to two hundredths of a radian off
// the crosshair, so a point near the limb's edge may miss it.
bool CentreOn(Yard& y, LevelItemCharacter& c, BoneType bone) {
    auto on = [&] {
        const LevelCharacterPart* p = y.AimedLimb(c);
        return p && p->Bone == bone;
    };
    auto step = [&](float dy) {
        Ask(y.driver, {{"do", "mouse"}, {"by", {0, dy}}});
        Frames(y.driver, 12);
    };
    int steps = 0;
    for (; steps < 60 && on(); ++steps) step(-1);
    for (int i = 0; i < steps / 2; ++i) step(1);
    return steps > 1 && on();
}

void ShootOnce(Yard& y) {
    y.Fire(true);
    Frames(y.driver, 1);
    y.Fire(false);
}

template <class T>
int CountOn(engine::Object& o) {
    std::vector<T*> all;
    o.GetComponents(all);
    return static_cast<int>(all.size());
}

}  // namespace

// The player takes the pistol and shoots a bottle melon's arm off (it flies about alive), the next one's cap (its
// neck flies off as a rocket, the chest bursts 3 s later) and the last one's neck (the neck glass bursts).
TEST(WeaponsPlay, ThePlayerShootsBottleMelonsArmCapAndNeckOff) {
    using Fly = CharacterDeathBottleMelon::ReactiveFly;
    Yard y;
    engine::Object& gun = y.Lay("Pistol", {0, 0.3f, 1.8f});
    Frames(y.driver, 30);
    ASSERT_TRUE(y.LookUntil(6, [&] { return y.Offered(gun); })) << "never offered";
    y.Key("F");
    Frames(y.driver, 40);
    ASSERT_NE(y.Held(), nullptr);

    // Turned to face the player, the melon's right arm stands straight ahead, near enough that the hip spread
    // cannot carry a shot at its middle into the chest beside it.
    engine::Ref<LevelItemCharacter> armless(y.Character({0.23f, 0, 2.5f}, "BottleMelon"));
    Frames(y.driver, 30);
    ASSERT_TRUE(y.LookUntil(-6, [&] { return y.Aimed(*armless); })) << "the melon is never aimed at";
    y.LookUntil(6, [&] { return !y.Aimed(*armless); });
    ASSERT_TRUE(AimAt(y, *armless, {BoneType::RightLowerArm, BoneType::RightUpperArm})) << "the arm is never aimed at";
    ASSERT_TRUE(CentreOn(y, *armless, y.AimedLimb(*armless)->Bone)) << "the arm's middle";
    ShootOnce(y);
    Frames(y.driver, 6);
    Shot(y.driver, "bottlemelon-arm-off");
    ASSERT_TRUE(armless);
    EXPECT_FALSE(armless->IsDead) << "an arm alone does not kill";
    EXPECT_LT(armless->Limbs().size(), 12u) << "the arm is off";
    ASSERT_NE(armless->Body.Get(), nullptr);
    EXPECT_EQ(CountOn<Fly>(armless->Body->GetObject()), 1) << "the living body flies";
    Ask(y.driver, {{"do", "wait"}, {"seconds", 1.2}});
    Shot(y.driver, "bottlemelon-arm-off-flying");
    y.driver.World().Destroy(armless->GetObject());  // mid-flight
    Frames(y.driver, 2);

    // Near enough that the hip spread cannot carry a shot at the middle of the cap or the neck off it.
    engine::Ref<LevelItemCharacter> capless(y.Character({0, 0, 2.5f}, "BottleMelon"));
    Frames(y.driver, 30);
    ASSERT_TRUE(LowerBelow(y, *capless)) << "the crosshair never passes below the melon";
    ASSERT_TRUE(AimAt(y, *capless, {BoneType::Head})) << "the cap is never in the crosshair";
    ASSERT_TRUE(CentreOn(y, *capless, BoneType::Head)) << "the cap's middle";
    engine::Ref<LevelCharacterPart> neck(capless->GetLimb(BoneType::Neck));
    ShootOnce(y);
    Frames(y.driver, 8);
    Shot(y.driver, "bottlemelon-cap-rocket");
    ASSERT_TRUE(capless);
    EXPECT_TRUE(capless->IsDead);
    ASSERT_TRUE(neck);
    EXPECT_EQ(CountOn<Fly>(neck->GetObject()), 1) << "the neck is a rocket";
    Ask(y.driver, {{"do", "wait"}, {"seconds", 1}});
    Shot(y.driver, "bottlemelon-cap-rocket-flying");
    Ask(y.driver, {{"do", "wait"}, {"seconds", 2.1}});
    Shot(y.driver, "bottlemelon-chest-burst");
    EXPECT_EQ(capless->GetLimb(BoneType::Chest), nullptr) << "the chest bursts 3 s after";
    y.driver.World().Destroy(capless->GetObject());
    Frames(y.driver, 2);

    engine::Ref<LevelItemCharacter> neckless(y.Character({0, 0, 2.5f}, "BottleMelon"));
    Frames(y.driver, 30);
    // The burst beside the player may have turned it: the look comes round onto the melon first.
    Ask(y.driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(neckless->GetObject())}});
    Frames(y.driver, 12);
    ASSERT_TRUE(LowerBelow(y, *neckless)) << "the crosshair never passes below the melon";
    ASSERT_TRUE(AimAt(y, *neckless, {BoneType::Neck})) << "the neck is never in the crosshair";
    ASSERT_TRUE(CentreOn(y, *neckless, BoneType::Neck)) << "the neck's middle";
    engine::Ref<engine::Object> shard(neckless->GetObject().Find("Ragdoll/Head/Mesh/Glass/Shard0"));
    ShootOnce(y);
    Frames(y.driver, 6);
    Shot(y.driver, "bottlemelon-neck-burst");
    ASSERT_TRUE(neckless);
    EXPECT_TRUE(neckless->IsDead);
    ASSERT_TRUE(shard);
    EXPECT_EQ(shard->Parent(), nullptr) << "the neck glass flies";
    Ask(y.driver, {{"do", "wait"}, {"seconds", 10.5}});
    EXPECT_FALSE(neckless) << "removed 10 s after its death";
    EXPECT_TRUE(Ask(y.driver, {{"do", "status"}})["errors"].empty());
}

// The skromnik wears its good face; shot by the player it falls and gets up still good, since only a behaviour that
// fights takes a character into combat, and its behaviour has no states yet. Given the player as its target in
// combat, as such a behaviour would, it shows its evil face with its own eyes, and the good one again without one.
TEST(WeaponsPlay, TheSkromnikStaysGoodWhenShotAndTurnsEvilInCombat) {
    Yard y;
    // Close before the player and facing it, for pictures of the face.
    engine::Vec3 forward = y.ray->GetObject().Forward();
    forward = glm::normalize(engine::Vec3(forward.x, 0, forward.z));
    engine::Object* placed = y.driver.World().Instantiate(
        "Game/Prefabs/Level/Items/Characters/Skromnik", y.origin + forward * 1.2f, engine::math::LookRotation(-forward),
        First<LevelMasterWrapper>(y.driver)->Field());
    ASSERT_NE(placed, nullptr);
    engine::Ref<LevelItemCharacter> s(placed->GetComponent<LevelItemCharacter>());
    s->SetSpawnedFromUi();
    s->Spawned();
    Yard::HoldStill(*s);
    Frames(y.driver, 30);
    Ask(y.driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(*s->GetObject().Find("Ragdoll/Head"))}});
    Frames(y.driver, 20);
    engine::Ref<engine::Object> good(s->GetObject().Find("Ragdoll/Head/Mesh/GoodFace"));
    engine::Ref<engine::Object> evil(s->GetObject().Find("Ragdoll/Head/Mesh/EvilFace"));
    ASSERT_TRUE(good && evil);
    EXPECT_TRUE(good->ActiveInHierarchy());
    EXPECT_FALSE(evil->ActiveInHierarchy());
    Shot(y.driver, "skromnik-good");

    auto& ai = *dynamic_cast<CharacterAi*>(s->AiHost());
    ai.SetTarget(First<LevelItemPlayer>(y.driver), true);
    ASSERT_TRUE(s->Combat()->IsCombat());
    Frames(y.driver, 20);
    EXPECT_FALSE(good->ActiveInHierarchy());
    EXPECT_TRUE(evil->ActiveInHierarchy());
    EXPECT_TRUE(evil->Find("EyeL")->ActiveInHierarchy());
    Shot(y.driver, "skromnik-evil");
    ai.SetTarget(nullptr, true);
    EXPECT_FALSE(s->Combat()->IsCombat());
    Frames(y.driver, 2);
    EXPECT_TRUE(good->ActiveInHierarchy());
    EXPECT_FALSE(evil->ActiveInHierarchy());

    y.driver.World().Destroy(s->GetObject());
    Frames(y.driver, 2);

    ASSERT_NE(y.Take("Pistol"), nullptr);
    s = engine::Ref<LevelItemCharacter>(y.Character({0, 0, 4}, "Skromnik"));
    good = engine::Ref<engine::Object>(s->GetObject().Find("Ragdoll/Head/Mesh/GoodFace"));
    evil = engine::Ref<engine::Object>(s->GetObject().Find("Ragdoll/Head/Mesh/EvilFace"));
    Frames(y.driver, 30);
    engine::Object& chest = *s->GetObject().Find("Ragdoll/Chest");
    const float before = s->TotalHealthPercent();
    for (int shot = 0; shot < 3; ++shot) {
        Ask(y.driver, {{"do", "aim"}, {"id", playtest::PlayDriver::IdOf(chest)}});
        ShootOnce(y);
        Frames(y.driver, 20);
    }
    EXPECT_LT(s->TotalHealthPercent(), before) << "the shots hit";
    for (int i = 0; i < 10 * 60; ++i) {
        Frames(y.driver, 1);
        EXPECT_FALSE(s->Combat()->IsCombat());
        EXPECT_FALSE(evil->ActiveInHierarchy());
    }
    EXPECT_TRUE(good->ActiveInHierarchy());
    Shot(y.driver, "skromnik-shot-good");
    EXPECT_TRUE(Ask(y.driver, {{"do", "status"}})["errors"].empty());
}

TEST(WeaponsPlay, AGunBoughtOnItsAreaOffersItsRentAgainWhenTheTimeIsUp) {
    Yard y;
    auto* manager = Vexmor::GameManager::Of(y.driver.World());
    auto& profile = *manager->GetController<ProfileControllerWrapper>();
    auto& windows = *manager->GetController<Vexmor::WindowController>();
    profile.AddAdsCurrency(10);
    engine::Object* area = y.OfferArea();
    ASSERT_NE(area, nullptr) << "the yard's rifle stands on no area";
    ASSERT_TRUE(y.WalkThrough(*area)) << "walking in gave no gun";
    FPC::LevelGun* held = y.Held();
    EXPECT_EQ(held->ItemID(), FPC::ItemObject::ItemType::AK47);
    EXPECT_EQ(profile.GetAdsCurrency(), 7);
    ASSERT_TRUE(held->HasRentTime());
    const long rent = held->RentTime();
    EXPECT_GT(rent, 50);

    // The yard rents its rifle for a minute: the simulated clock runs it out.
    Ask(y.driver, {{"do", "wait"}, {"seconds", rent + 1.5}});
    EXPECT_TRUE(held->RentIsExpired());
    ASSERT_TRUE(windows.IsOpen<WindowGunOffer>()) << "the expired rent offers nothing";
    WindowGunOffer* offer = windows.Get<WindowGunOffer>();
    EXPECT_EQ(offer->GetObject().Find("Panel/Title")->GetComponent<engine::Text>()->GetText(), "TIME'S\nUP!");
    Shot(y.driver, "rent-offer-times-up");
    Ask(y.driver, {{"do", "click"}, {"id", playtest::PlayDriver::IdOf(*offer->GetObject().Find("Panel/Rent"))}});
    Frames(y.driver, 30);
    EXPECT_FALSE(windows.IsOpen<WindowGunOffer>());
    EXPECT_EQ(profile.GetAdsCurrency(), 6);
    ASSERT_EQ(y.Held(), held);
    EXPECT_GT(held->RentTime(), 250);
    const int before = held->AmmunitionCount();
    y.Fire(true);
    Frames(y.driver, 10);
    y.Fire(false);
    EXPECT_LT(held->AmmunitionCount(), before) << "the renewed gun does not fire";
}

// The area's detector comes back on around a player who stayed: only walking out and in again asks once more.
TEST(WeaponsPlay, AnAreaBackFromItsCooldownAsksAgainOnlyOnceThePlayerHasLeftAndComeBack) {
    Yard y;
    auto* manager = Vexmor::GameManager::Of(y.driver.World());
    auto& profile = *manager->GetController<ProfileControllerWrapper>();
    profile.AddAdsCurrency(3);
    engine::Object* area = y.OfferArea();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(y.WalkThrough(*area, false)) << "walking in gave no gun";
    EXPECT_EQ(profile.GetAdsCurrency(), 0);
    // Two cooldowns long, standing in the area: no ad card for the next rifle.
    for (int second = 0; second < 20; ++second) {
        Ask(y.driver, {{"do", "wait"}, {"seconds", 1}});
        ASSERT_FALSE(y.Covered()) << "an ad card after " << second + 1 << " s in the area";
    }
    Ask(y.driver, {{"do", "key"}, {"key", "S"}, {"state", "down"}});
    Ask(y.driver, {{"do", "wait"}, {"seconds", 1.5}});
    Ask(y.driver, {{"do", "key"}, {"key", "S"}, {"state", "up"}});
    EXPECT_FALSE(y.Covered()) << "leaving the area asked";
    Ask(y.driver, {{"do", "key"}, {"key", "W"}, {"state", "down"}});
    for (int i = 0; i < 180 && !y.Covered(); ++i) Frames(y.driver, 1);
    Ask(y.driver, {{"do", "key"}, {"key", "W"}, {"state", "up"}});
    EXPECT_TRUE(y.Covered()) << "coming back into the area offers no ad";
}

// Pushed in while he is not in control, as an arrest leaves him among the officers, the player is offered nothing,
// and not once he is in control again inside; walking in again asks.
TEST(WeaponsPlay, APlayerPushedIntoTheAreaOutOfControlIsAskedOnlyWhenHeWalksInAgain) {
    Yard y;
    auto* manager = Vexmor::GameManager::Of(y.driver.World());
    manager->GetController<ProfileControllerWrapper>()->AddAdsCurrency(1);
    engine::Object* area = y.OfferArea();
    ASSERT_NE(area, nullptr);
    auto* player = First<LevelItemPlayer>(y.driver);
    ASSERT_NE(player, nullptr);
    const engine::Vec3 start = player->GetObject().Position();
    player->SetUnControl(true);
    player->GetObject().SetPosition({area->Position().x, start.y, area->Position().z});
    for (int second = 0; second < 3; ++second) {
        Ask(y.driver, {{"do", "wait"}, {"seconds", 1}});
        ASSERT_FALSE(y.Covered()) << "an ad card over a player out of control";
    }
    player->SetUnControl(false);
    Ask(y.driver, {{"do", "wait"}, {"seconds", 1}});
    EXPECT_FALSE(y.Covered()) << "control given back inside the area asked";
    player->GetObject().SetPosition(start);
    Frames(y.driver, 10);
    EXPECT_FALSE(y.WalkThrough(*area, false));
    EXPECT_TRUE(y.Covered()) << "walking in again offers no ad";
}

// Walked into mid-fight, the area's ad card holds the game still: the brute at the player's side lands nothing while
// the player cannot answer, and the game goes on at its own speed once the card is closed.
TEST(WeaponsPlay, AnAdCardOpenedMidFightHoldsTheGameStillUntilItIsClosed) {
    Yard y;
    auto* manager = Vexmor::GameManager::Of(y.driver.World());
    auto& windows = *manager->GetController<Vexmor::WindowController>();
    manager->GetController<ProfileControllerWrapper>()->AddAdsCurrency(1);
    engine::Object* area = y.OfferArea();
    ASSERT_NE(area, nullptr);
    auto* player = First<LevelItemPlayer>(y.driver);
    engine::Ref<LevelItemCharacter> brute(y.Character({1.5f, 0, 0}, "Kachok"));
    auto* ai = dynamic_cast<CharacterAi*>(brute->AiHost());
    ai->SetEnable(true);
    for (int i = 0; i < 300 && ai->Target() != player; ++i) Frames(y.driver, 1);
    ASSERT_EQ(ai->Target(), player) << "the brute never came for the player";
    EXPECT_FALSE(y.WalkThrough(*area, false));
    ASSERT_TRUE(windows.IsOpen<WindowAdCard>()) << "1 ticket of 3 offers no ad";
    engine::Clock& clock = y.driver.World().Time();
    const double opened = clock.Time();
    const int health = player->healthManager->Health();
    const engine::Vec3 at = brute->GetObject().Position();
    Ask(y.driver, {{"do", "wait"}, {"seconds", 3.5}});
    EXPECT_EQ(clock.Time(), opened) << "the game ran on behind the card";
    EXPECT_EQ(player->healthManager->Health(), health);
    ASSERT_TRUE(brute);
    EXPECT_LT(glm::distance(brute->GetObject().Position(), at), 0.01f);
    engine::Object* close = windows.Get<WindowAdCard>()->GetObject().Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    Ask(y.driver, {{"do", "click"}, {"id", playtest::PlayDriver::IdOf(*close)}});
    Frames(y.driver, 30);
    EXPECT_FALSE(windows.IsOpen<WindowAdCard>());
    EXPECT_EQ(clock.TimeScale(), 1);
    EXPECT_GT(clock.Time(), opened + 0.3);
}

TEST(WeaponsPlay, ShortOfTicketsTheAreaOffersAnAdAndAWatchedOneBuysTheGun) {
    Yard y;
    auto* manager = Vexmor::GameManager::Of(y.driver.World());
    auto& profile = *manager->GetController<ProfileControllerWrapper>();
    auto& windows = *manager->GetController<Vexmor::WindowController>();
    profile.AddAdsCurrency(1);
    engine::Object* area = y.OfferArea();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(y.WalkThrough(*area));
    ASSERT_TRUE(windows.IsOpen<WindowAdCard>()) << "1 ticket of 3 offers no ad";
    Shot(y.driver, "pickup-area-ad");
    // The card's whole countdown, then its close button: the ad pays the price and the rifle is handed over.
    Ask(y.driver, {{"do", "wait"}, {"seconds", 3.5}});
    engine::Object* close = windows.Get<WindowAdCard>()->GetObject().Find("Panel/Close");
    ASSERT_NE(close, nullptr);
    Ask(y.driver, {{"do", "click"}, {"id", playtest::PlayDriver::IdOf(*close)}});
    Frames(y.driver, 30);
    ASSERT_NE(y.Held(), nullptr) << "the watched ad bought nothing";
    EXPECT_EQ(y.Held()->ItemID(), FPC::ItemObject::ItemType::AK47);
    EXPECT_EQ(profile.GetAdsCurrency(), 1);
}
