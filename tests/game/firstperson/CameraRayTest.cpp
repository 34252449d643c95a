// The camera ray: what it offers in reach, what the interact input uses, and what firing marks as aimed at.

#include "engine/ui/Text.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/firstperson/interaction/Triggers.h"
#include "game/firstperson/items/ItemData.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/firstperson/ui/UIManager.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

// Puts boxes with test components in front of the real camera, lets whole frames run, and reads
// back what the ray found, used or marked. Lever counts its uses and Part remembers its last aim
// mark, so a test can tell which object the ray chose. RayTest::Open has to come first, because
// Box measures from the camera of the loaded scene. Input events and moved objects take effect
// only with a following Step; trigger and damage calls made directly need none for the values read
// straight after them.
class Lever : public engine::Component, public FPC::IInteractable {
public:
    bool usable = true;
    int used = 0;
    bool IsCanInteract() override { return usable; }
    void Interact(LevelItemPlayer*) override { ++used; }
};

// The owner is kept apart from the component's own object, so that several parts on different
// objects can name one body as theirs.
class Part : public engine::Component, public FPC::IWeaponDamageable {
public:
    engine::Ref<engine::Object> owner;
    // Not owned. It stays null unless a test points it at a scene entity, and both entity getters
    // return it.
    LevelEntity* entity = nullptr;
    // The last mark: 1 aimed at, -1 released, 0 never told.
    int marks = 0;
    int hits = 0;
    void Damage(HitInformation&) override { ++hits; }
    void Push(engine::Vec3) override {}
    bool CanAutoFire() override { return true; }
    LevelEntity* GetEntity() override { return entity; }
    LevelEntity* GetAttackEntity() override { return entity; }
    engine::Object* GetOwner() override { return owner.Get(); }
    float GetMinAttackDistance() override { return 0; }
    engine::Object* GetTargetTransform(engine::Vec3) override { return nullptr; }
    // Overwrites the mark instead of adding to it, so a repeated call leaves the same value and 0
    // still means that no call came.
    void Aimed(bool a) override { marks = a ? 1 : -1; }
};

class RayTest : public fptest::FirstPersonTest {
protected:
    // The scene's camera carries no ray of its own, so it is added here after loading and wired to
    // the player by hand.
    void Open() {
        OpenPlay();
        ray = &Look().GetObject().AddComponent<FPC::CameraRayCast>();
        ray->_player = engine::Ref<LevelItemPlayer>(Player());
        // The tests place their boxes around this reach: those at 1 and 2 lie inside it, while the
        // one at 4 has its near face at 3.9, still outside.
        ray->interactDistance = 3;
    }
    // A box on the line of sight, z metres ahead of the camera.
    engine::Object& Box(const char* name, float z) {
        // The offset runs along world z, not along the camera's forward, so it matches the line of
        // sight only while the view is unturned. A negative z puts the box behind the camera.
        engine::Object& o = world->CreateObject(name);
        o.SetPosition(Look().GetObject().Position() + engine::Vec3{0, 0, z});
        o.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3{0.2f, 0.2f, 0.2f});
        return o;
    }
    FPC::CameraRayCast* ray = nullptr;
};

TEST_F(RayTest, TheNearestUsableThingInReachIsOfferedAndUsedByTheInteractKey) {
    Open();
    // The crate is nearer than the lever but refuses use, so the ray has to pass it over instead
    // of stopping at the first hit.
    Lever& unusable = Box("Crate", 1).AddComponent<Lever>();
    unusable.usable = false;
    engine::Object& leverObject = Box("Lever", 2);
    Lever& lever = leverObject.AddComponent<Lever>();
    leverObject.AddComponent<FPC::InteractableSettings>();
    Box("Far", 4).AddComponent<Lever>();
    Step(2);
    EXPECT_EQ(ray->Interactable.Component(), &lever);
    // The refused crate still counts as a hit. Only the box at 4 is left out, by distance.
    EXPECT_EQ(ray->Hits.size(), 2u);
    Key("F", true);
    Step(1);
    EXPECT_EQ(lever.used, 1);
    EXPECT_EQ(unusable.used, 0);
    // A dead player is offered nothing.
    HitInformation hit;
    // More than the fixture's 100 health and 100 armour together, so the player dies however the
    // two share the damage.
    hit.Damage = 1000;
    Player().Damage(hit);
    Step(1);
    EXPECT_FALSE(ray->Interactable.Exists());
}

// Both parts lie beyond interactDistance, at 5 and 6 against 3, so marking a target does not
// depend on the interact reach.
TEST_F(RayTest, FiringMarksOnlyTheFirstPartOfEachOwnerAndReleasingUnmarks) {
    Open();
    engine::Object& body = Box("Body", 6);
    Part& root = body.AddComponent<Part>();
    root.owner = engine::Ref<engine::Object>(body);
    root.entity = &Player();
    Part& first = Box("Arm", 5).AddComponent<Part>();
    // The same owner as root, which makes the two boxes one target. The arm is a metre nearer and
    // takes the mark for both.
    first.owner = engine::Ref<engine::Object>(body);
    first.entity = &Player();
    Step(1);
    world->Input().Push(engine::InputEvent::MouseButton(0, true, engine::Vec2{10, 10}));
    Step(3);
    EXPECT_EQ(first.marks, 1);
    EXPECT_EQ(root.marks, 0);
    EXPECT_EQ(ray->AimedCount(), 1u);
    world->Input().Push(engine::InputEvent::MouseButton(0, false, engine::Vec2{10, 10}));
    Step(1);
    // The release reaches the part that sits on the owner object, even though the mark while
    // firing went to the arm.
    EXPECT_EQ(root.marks, -1);
    EXPECT_EQ(ray->AimedCount(), 0u);
}

TEST_F(RayTest, ADetectZoneOffersItsThingWhereverThePlayerLooksAndChildCollidersStandForTheirOwners) {
    Open();
    // A lever behind the player, with its detect zone and a child collider that stands for it.
    engine::Object& leverObject = Box("Lever", -2);
    // The lever is 2 behind the camera, where the ray cannot meet it, so an offer can come only
    // through the detect zone.
    Lever& lever = leverObject.AddComponent<Lever>();
    leverObject.AddComponent<FPC::InteractableSettings>();
    engine::Object& zone = world->CreateObject("Detect Collider", &leverObject);
    // The link from the zone to the thing it offers. The zone itself is no interactable here.
    zone.AddComponent<FPC::IInteractiveTrigger>()._owner = engine::Ref<engine::Component>(lever);
    engine::Object& sensor = world->CreateObject("Sensor", &Player().GetObject());
    auto& trigger = sensor.AddComponent<FPC::InteractableTrigger>();
    trigger._cameraRayCast = engine::Ref<FPC::CameraRayCast>(*ray);
    engine::Collider& zoneCollider = zone.AddComponent<engine::BoxCollider>();
    // Called by hand with the zone's collider, so the test needs no physical overlap between the
    // sensor and the zone.
    trigger.OnTriggerEnter(zoneCollider);
    Step(2);
    EXPECT_TRUE(ray->ExternalInteractableInjected);
    // The lever's object is expected, not the zone's: the offer is resolved through _owner.
    EXPECT_EQ(ray->InteractableObjTransform.Get(), &leverObject);
    Key("F", true);
    Step(1);
    Key("F", false);
    Step(1);
    EXPECT_EQ(lever.used, 1);
    // Takes the same collider that entered. With the zone left and nothing ahead, the offer has to
    // disappear.
    trigger.OnTriggerExit(zoneCollider);
    Step(2);
    EXPECT_FALSE(ray->ExternalInteractableInjected);
    EXPECT_FALSE(ray->Interactable.Exists());

    engine::Object& body = world->CreateObject("Body");
    Part& part = body.AddComponent<Part>();
    engine::Object& arm = world->CreateObject("Arm", &body);
    auto& standIn = arm.AddComponent<FPC::IDamageTrigger>();
    standIn._owner = engine::Ref<engine::Component>(part);
    HitInformation hit;
    // Both calls go to the trigger on the arm, and the counters on the part show that it passes
    // them on.
    standIn.Damage(hit);
    standIn.Aimed(true);
    EXPECT_EQ(part.hits, 1);
    EXPECT_EQ(part.marks, 1);
    // Ownership is not passed on: the arm answers with its own object, whereas the part's owner
    // was never set and would give null.
    EXPECT_EQ(standIn.GetOwner(), &arm);
    EXPECT_EQ(standIn.GetMinAttackDistance(), 0);
}

TEST_F(RayTest, TheScreenTaggedUIManagerShowsTheInteractButtonWithTheOfferedThingsText) {
    Open();
    engine::Object& screen = world->CreateObject("Screen");
    screen.SetTag(FPC::UIManager::Tag);
    auto& ui = screen.AddComponent<FPC::UIManager>();
    engine::Object& buttonObject = world->CreateObject("Interact", &screen);
    auto& button = buttonObject.AddComponent<FPC::InteractButton>();
    button._text = engine::Ref<engine::Text>(buttonObject.AddComponent<engine::Text>());
    engine::Object& hand = world->CreateObject("Hand", &buttonObject);
    engine::Object& door = world->CreateObject("Door", &buttonObject);
    // Two pictures for one button. The text decides which is active: "Drive" shows the door, and
    // "Take" brings the hand back.
    button._handButton = engine::Ref<engine::Object>(hand);
    button._driveButton = engine::Ref<engine::Object>(door);
    ui.interactUI = engine::Ref<engine::Object>(buttonObject);
    ui.interactButton = engine::Ref<FPC::InteractButton>(button);
    engine::Object& car = Box("Car", 2);
    car.AddComponent<Lever>();
    auto& settings = car.AddComponent<FPC::InteractableSettings>();
    settings.interactInfo = "Drive";
    // The first frame finds the car; the button follows a frame later.
    Step(1);
    EXPECT_FALSE(buttonObject.ActiveSelf());
    Step(1);
    EXPECT_TRUE(buttonObject.ActiveSelf());
    EXPECT_EQ(button._text->GetText(), "Drive");
    EXPECT_TRUE(door.ActiveSelf());
    EXPECT_FALSE(hand.ActiveSelf());
    // The button is already showing, so a changed text on the same car arrives in a single frame.
    settings.interactInfo = "Take";
    Step(1);
    EXPECT_EQ(button._text->GetText(), "Take");
    EXPECT_TRUE(hand.ActiveSelf());
    // Nothing in reach: the text empties at once and the button hides a frame later.
    car.SetPosition(car.Position() + engine::Vec3{0, 0, 10});
    // The car is now 2 + 10 = 12 ahead, well past the reach of 3.
    Step(1);
    EXPECT_EQ(button._text->GetText(), "");
    Step(1);
    EXPECT_FALSE(buttonObject.ActiveSelf());
}

}  // namespace
