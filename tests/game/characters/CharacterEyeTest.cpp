// Eyes: a pair blinks together and looks the same way; only ten eyes of the scene do that work, and a freed slot
// goes to the next eye that is activated, not to one that waits; the pupils follow the AI's target.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "game/ai/CharacterAi.h"
#include "game/characters/face/CharacterEye.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace chartest;

namespace {

// Writes two prefabs before each test. "Eyed" carries a pair of eyes that name each other;
// "EyedAi" takes it as its base and points both eyes at an AI child.
class EyeTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        // The paths are relative to the eye object: ".." is the character, "../EyeR" the sibling
        // eye and "Pivot" the eye's own child, so both eyes have to sit directly under the
        // character.
        auto eye = [](const char* name, const char* other) {
            return std::string(R"({"name": ")") + name + R"(", "components": {"CharacterEye": {"_character": "@..",
                       "_otherEye": "@../)" +
                   other + R"(", "_transform": "@Pivot"}}, "children": [{"name": "Pivot"}]})";
        };
        Write("Game/Prefabs/Level/Items/Characters/Eyed.json",
              R"({"components": {
                  "LevelItemCharacter": {"_healthSystem": "@.", "_characterRagDoll": "@.", "_limbs": ["@Hips", "@Chest"]},
                  "CharacterHealthSystem": {"_character": "@."}, "CharacterRagDoll": {"_character": "@."},
                  "CharacterDeathUsual": {"_character": "@."}, "Rigidbody": {"mass": 60}},
                "children": [)" +
                  Limb("Hips", "Hips", 1.0f) + "," + Limb("Chest", "Chest", 1.4f) + "," + eye("EyeL", "EyeR") + "," +
                  eye("EyeR", "EyeL") + "]}");
        // The same with an AI host whose target the eyes follow.
        auto follows = [](const char* name) {
            return std::string(R"({"name": ")") + name +
                   R"(", "components": {"CharacterEye": {"_characterAi": "@../Ai"}}})";
        };
        // The two eyes bear the base's names so that they add to the base's eyes: this record
        // lists no Pivot, yet the last test looks up EyeL/Pivot in it.
        Write("Game/Prefabs/Level/Items/Characters/EyedAi.json",
              R"({"base": "Game/Prefabs/Level/Items/Characters/Eyed", "children": [)" + follows("EyeL") + "," +
                  follows("EyeR") + R"(, {"name": "Ai", "components": {"CharacterAi": {"_character": "@.."}}}]})");
    }
    static CharacterEye& Eye(LevelItemCharacter& c, const char* name) {
        return *c.GetObject().Find(name)->GetComponent<CharacterEye>();
    }
};

TEST_F(EyeTest, APairBlinksTogetherAndGlancesTheSameWay) {
    LevelItemCharacter& c = Spawn("Eyed");
    CharacterEye &l = Eye(c, "EyeL"), &r = Eye(c, "EyeR");
    ASSERT_TRUE(l.IsCanShow());
    int blinks = 0;
    engine::Quat lastLeft{1, 0, 0, 0};
    for (int i = 0; i < 5 * 60; ++i) {
        Frames(1);
        EXPECT_EQ(l.IsClosed(), r.IsClosed()) << "frame " << i;
        // Counts closed frames, not separate blinks: a blink of several frames adds several, which
        // is enough for a check above zero.
        blinks += l.IsClosed() ? 1 : 0;
        lastLeft = c.GetObject().Find("EyeL/Pivot")->LocalRotation();
    }
    EXPECT_GT(blinks, 0) << "an eye blinks within 5 s";
    EXPECT_NEAR(glm::dot(lastLeft, c.GetObject().Find("EyeR/Pivot")->LocalRotation()), 1, 1e-3f) << "one gaze";
    // The sign is dropped because q and -q are the same rotation. The dot of two unit quaternions
    // is the cosine of half the angle between them, so a value below 0.99999 means a turn of more
    // than about half a degree.
    EXPECT_LT(std::abs(glm::dot(lastLeft, engine::Quat(1, 0, 0, 0))), 0.99999f) << "the gaze wanders";
}

TEST_F(EyeTest, TheEleventhEyeWaitsUntilItIsActivatedAgainAfterASlotIsFreed) {
    std::vector<LevelItemCharacter*> all;
    for (int i = 0; i < 6; ++i) all.push_back(&Spawn("Eyed", {static_cast<float>(i), 0, 0}));
    // Twelve eyes: the last pair holds no slot.
    EXPECT_TRUE(Eye(*all[4], "EyeR").IsCanShow());
    EXPECT_FALSE(Eye(*all[5], "EyeL").IsCanShow());
    Eye(*all[0], "EyeL").GetObject().SetActive(false);
    EXPECT_FALSE(Eye(*all[5], "EyeL").IsCanShow());
    // The waiting eye is still active, so it is switched off first: a slot is asked for on being
    // switched on.
    Eye(*all[5], "EyeL").GetObject().SetActive(false);
    Eye(*all[5], "EyeL").GetObject().SetActive(true);
    EXPECT_TRUE(Eye(*all[5], "EyeL").IsCanShow());
    // A dead character's eyes close for good and give their slots up.
    all[1]->Death();
    Frames(1);
    EXPECT_FALSE(Eye(*all[1], "EyeL").IsCanShow());
}

}  // namespace

TEST_F(EyeTest, ThePupilsFollowTheAiTargetAndNotWhatTheBodyIsToldToLookAt) {
    LevelItemCharacter& c = Spawn("EyedAi");
    LevelItemCharacter& other = Spawn("Eyed", {0, 0, 5});
    auto& ai = *c.GetObject().Find("Ai")->GetComponent<CharacterAi>();
    CharacterEye& eye = Eye(c, "EyeL");
    // The body gets the same target that the AI gets later, so a Dir still at zero after 30 frames
    // shows that LookAt does not reach the eye.
    c.LookAt(&other);
    Frames(30);
    EXPECT_EQ(eye.Dir, engine::Vec3(0)) << "no AI target: the eye glances about";
    ai.SetTarget(&other, false);
    Frames(30);
    const engine::Vec3 pupil = c.GetObject().Find("EyeL/Pivot")->Position();
    // Measured from the pivot to the other character's centre, not to its origin. For a unit Dir
    // the tolerance of 0.01 allows about 8 degrees.
    EXPECT_NEAR(glm::dot(eye.Dir, glm::normalize(other.CenterPosition() - pupil)), 1, 1e-2f);
}
