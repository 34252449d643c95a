// Faces: a character shows a calm face from the start, changes calm faces by turns, takes a mood when told and keeps
// it, and shows its dead face for good once dead. Only ten faces of the scene change; the rest keep their first.
#include <set>

#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "game/characters/face/CharacterFace.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace chartest;
using Type = CharacterFace::FaceType;

namespace {

class FaceTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        WriteFaced("Faced", R"("_render": "@.", )");
        WriteFaced("Faceless", "");
    }
    void WriteFaced(const std::string& name, const std::string& render) {
        Write("Game/Prefabs/Level/Items/Characters/" + name + ".json",
              R"({"components": {
                  "LevelItemCharacter": {"_healthSystem": "@.", "_characterRagDoll": "@.", "_limbs": ["@Hips", "@Chest"],
                                         "_face": "@Face"},
                  "CharacterHealthSystem": {"_character": "@."}, "CharacterRagDoll": {"_character": "@."},
                  "CharacterDeathUsual": {"_character": "@."}, "Rigidbody": {"mass": 60}},
                "children": [)" +
                  Limb("Hips", "Hips", 1.0f) + "," + Limb("Chest", "Chest", 1.4f) + R"(,
                  {"name": "Face", "components": {"MeshRenderer": {}, "CharacterFace": {"_character": "@..", )" +
                  render + R"("_randomSet": true, "_faces": [
                      {"Texture": "first", "Type": "Idle"}, {"Texture": "calm", "Type": "Idle"},
                      {"Texture": "tears", "Type": "Cry"}, {"Texture": "crosses", "Type": "Dead"},
                      {"Texture": "frown", "Type": "Angry"}]}}}]})");
    }
    static CharacterFace& Face(LevelItemCharacter& c) { return *c.Face(); }
    static std::string Shown(LevelItemCharacter& c) {
        const CharacterFace::Face* f = Face(c).CurrentFace();
        return f ? f->Texture : "";
    }
    static Type ShownType(LevelItemCharacter& c) { return Face(c).CurrentFace()->Type; }
};

TEST_F(FaceTest, CalmFacesTakeTurnsAMoodStaysAndDeathIsFinal) {
    LevelItemCharacter& c = Spawn("Faced");
    ASSERT_NE(c.Face(), nullptr);
    EXPECT_EQ(ShownType(c), Type::Idle);
    // Calm faces give way to one another every 3 s: over half a minute both show.
    std::set<std::string> seen;
    for (int i = 0; i < 30 * 60; ++i) {
        Frames(1);
        seen.insert(Shown(c));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"first", "calm"}));

    c.SetFace(Type::Angry);
    EXPECT_EQ(Shown(c), "frown");
    Frames(5 * 60);
    EXPECT_EQ(Shown(c), "frown") << "a mood stays out of combat";
    c.SetFace(Type::Surprised);
    EXPECT_EQ(Shown(c), "frown") << "a mood without a picture leaves the face as it is";
    c.SetFace(Type::Cry);
    EXPECT_EQ(Shown(c), "tears");

    c.Death();
    EXPECT_EQ(Shown(c), "crosses");
    c.SetFace(Type::Idle);
    Frames(5 * 60);
    EXPECT_EQ(Shown(c), "crosses") << "the dead face is for good";
}

TEST_F(FaceTest, OnlyTenFacesChangeAndAFaceWithoutARendererStaysBlank) {
    std::vector<LevelItemCharacter*> all;
    for (int i = 0; i < 11; ++i) all.push_back(&Spawn("Faced", {static_cast<float>(i), 0, 0}));
    LevelItemCharacter& last = *all.back();
    EXPECT_TRUE(Face(*all[9]).HoldsSlot());
    EXPECT_FALSE(Face(last).HoldsSlot());
    // The eleventh shows its first face from the start and nothing else, even after a slot is freed.
    all[0]->GetObject().SetActive(false);
    last.SetFace(Type::Angry);
    Frames(4 * 60);
    EXPECT_EQ(Shown(last), "first");
    all[9]->SetFace(Type::Angry);
    EXPECT_EQ(Shown(*all[9]), "frown");

    LevelItemCharacter& blank = Spawn("Faceless", {0, 0, 5});
    blank.SetFace(Type::Angry);
    EXPECT_EQ(Face(blank).CurrentFace(), nullptr);
}

TEST_F(FaceTest, TheExtraRotationTiltsTheFaceAboutItsSideAxis) {
    LevelItemCharacter& c = Spawn("Faced");
    Face(c).SetExtraRotation(60);
    const engine::Quat q = c.GetObject().Find("Face")->LocalRotation();
    EXPECT_NEAR(std::abs(glm::dot(q, engine::math::Euler(60, 0, 0))), 1, 1e-5f);
}

}  // namespace
