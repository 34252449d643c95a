// The light faces and eyes: calm faces by turns and timed moods without any slot budget; eyes that blink as a pair
// and keep their backs to one object, or hold still while locked; and the skromnik's two faces switching on combat.
#include <set>

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "game/characters/combat/CharacterCombat.h"
#include "game/characters/face/CharacterEyeSimple.h"
#include "game/characters/face/CharacterFaceSimple.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace chartest;
using Type = CharacterFaceSimple::FaceType;

namespace {

class FaceSimpleTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        auto eye = [](const char* name, float x, const char* other) {
            return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
                   R"(, 1.8, 0.1], "components": {"MeshRenderer": {}, "CharacterEyeSimple": {"_eyeMesh": "@.",
                       "_otherEye": "@../)" +
                   other + R"(", "_target": "@../Gaze"}}})";
        };
        Write("Game/Prefabs/Level/Items/Characters/Shy.json",
              R"({"components": {
                  "LevelItemCharacter": {"_healthSystem": "@.", "_characterRagDoll": "@.", "_characterCombat": "@.",
                                         "_limbs": ["@Hips", "@Chest"]},
                  "CharacterHealthSystem": {"_character": "@."}, "CharacterRagDoll": {"_character": "@."},
                  "CharacterCombat": {"_character": "@."},
                  "CharacterFaceSkromnik": {"_character": "@.", "_goodFace": "@Good", "_evilFace": "@Evil"},
                  "CharacterDeathUsual": {"_character": "@."}, "Rigidbody": {"mass": 60}},
                "children": [)" +
                  Limb("Hips", "Hips", 1.0f) + "," + Limb("Chest", "Chest", 1.4f) + R"(,
                  {"name": "Good", "components": {"MeshRenderer": {}}},
                  {"name": "Evil", "children": [)" +
                  eye("EyeL", -0.05f, "EyeR") + "," + eye("EyeR", 0.05f, "EyeL") + R"(,
                      {"name": "Gaze", "position": [0, 1.8, 3]}]},
                  {"name": "Looks", "components": {"CharacterFaceSimple": {"_render": "@../Good", "_randomSet": true,
                      "_faces": [{"Texture": "first", "Type": "Idle"}, {"Texture": "calm", "Type": "Idle"},
                                 {"Texture": "frown", "Type": "Angry"}]}}}]})");
    }
    static CharacterFaceSimple& Looks(LevelItemCharacter& c) {
        return *c.GetObject().Find("Looks")->GetComponent<CharacterFaceSimple>();
    }
    static std::string Shown(LevelItemCharacter& c) { return Looks(c).CurrentFace()->Texture; }
    static CharacterEyeSimple& Eye(LevelItemCharacter& c, const char* name) {
        return *c.GetObject().Find(std::string("Evil/") + name)->GetComponent<CharacterEyeSimple>();
    }
    static bool Active(LevelItemCharacter& c, const char* name) { return c.GetObject().Find(name)->ActiveSelf(); }
};

TEST_F(FaceSimpleTest, CalmFacesTakeTurnsAndATimedMoodGivesWayAfterItsTime) {
    LevelItemCharacter& c = Spawn("Shy");
    std::set<std::string> seen;
    for (int i = 0; i < 30 * 60; ++i) {
        Frames(1);
        seen.insert(Shown(c));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"first", "calm"}));

    // A second mood within the first one's time starts the time again.
    Looks(c).SetFace(Type::Angry, 1);
    EXPECT_EQ(Shown(c), "frown");
    Frames(45);
    Looks(c).SetFace(Type::Angry, 1);
    Frames(45);
    EXPECT_EQ(Shown(c), "frown") << "1.5 s after the first call, 0.75 s after the second";
    // The calm faces come back at the next turn of their 3 s round once the mood's time is up.
    bool calm = false;
    for (int i = 0; i < 4 * 60 && !calm; ++i) {
        Frames(1);
        calm = Shown(c) != "frown";
    }
    EXPECT_TRUE(calm);
    // A mood without a picture keeps the face, but still holds off the calm faces for its time.
    const std::string before = Shown(c);
    Looks(c).SetFace(Type::Cry, 10);
    Frames(5 * 60);
    EXPECT_EQ(Shown(c), before);
}

TEST_F(FaceSimpleTest, EyesBlinkAsAPairAndKeepTheirBacksToTheirTargetUnlessLocked) {
    LevelItemCharacter& c = Spawn("Shy");
    c.Combat()->SetCombat(true);
    Frames(1);
    CharacterEyeSimple &l = Eye(c, "EyeL"), &r = Eye(c, "EyeR");
    int blinks = 0;
    for (int i = 0; i < 5 * 60; ++i) {
        Frames(1);
        EXPECT_EQ(l.IsClosed(), r.IsClosed()) << "frame " << i;
        blinks += l.IsClosed() ? 1 : 0;
    }
    EXPECT_GT(blinks, 0) << "an eye blinks within 5 s";
    auto away = [&](CharacterEyeSimple& e) {
        const engine::Object& o = e.GetObject();
        const engine::Vec3 to = glm::normalize(c.GetObject().Find("Evil/Gaze")->Position() - o.Position());
        return glm::dot(o.Rotation() * engine::math::Forward, -to);
    };
    EXPECT_NEAR(away(l), 1, 1e-3f);

    // Turned with the character, the eye still keeps its back to the target, which turned along.
    c.GetObject().SetRotation(engine::math::Euler(0, 120, 0));
    Frames(3 * 60);
    EXPECT_NEAR(away(l), 1, 1e-3f);

    // Locked, the eye holds its first rotation; a second lock within the first one's second runs a second more.
    engine::Object& gaze = *c.GetObject().Find("Evil/Gaze");
    const engine::Quat start = l.GetObject().LocalRotation();
    gaze.SetLocalPosition({3, 1.8f, 0});
    l.LookAtStart(1);
    Frames(30);
    l.LookAtStart(1);
    Frames(45);
    EXPECT_TRUE(l.IsLocked());
    EXPECT_NEAR(std::abs(glm::dot(l.GetObject().LocalRotation(), start)), 1, 1e-5f);
    Frames(30);
    EXPECT_FALSE(l.IsLocked());
    Frames(3 * 60);
    EXPECT_NEAR(away(l), 1, 1e-3f) << "unlocked, the eye turns to the moved target";
}

TEST_F(FaceSimpleTest, TheSkromnikShowsItsEvilFaceExactlyWhileInCombat) {
    LevelItemCharacter& c = Spawn("Shy");
    EXPECT_TRUE(Active(c, "Good"));
    EXPECT_FALSE(Active(c, "Evil"));
    c.Combat()->SetCombat(true);
    EXPECT_FALSE(Active(c, "Good"));
    EXPECT_TRUE(Active(c, "Evil"));
    // Thrown into its ragdoll it leaves combat, and the good face is back.
    c.RagDoll()->SetState(CharacterRagDoll::State::RagDoll);
    EXPECT_FALSE(c.Combat()->IsCombat());
    EXPECT_TRUE(Active(c, "Good"));
    EXPECT_FALSE(Active(c, "Evil"));
    // Refused while lying: the faces stay.
    c.Combat()->SetCombat(true);
    EXPECT_TRUE(Active(c, "Good"));
}

}  // namespace
