/*
 * Gives each animation test a fresh set of clips and one controller, and builds characters that
 * use them. The clips are made so that a single number tells what plays: the hips' x is 0 for
 * idle, 0 to 1 for walk, 10 for run and 5 for wave. Tests step the world in frames of AnimFrame
 * and read the pose back through HipsX and ArmY.
 */
#pragma once
// A small skeleton with clips and a controller written into a temporary content folder.

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "tests/engine/scene/SceneFixture.h"

namespace enginetest {

// Frames of 1/16 s: exact in binary, and below the longest frame the clock counts.
inline constexpr float AnimFrame = 1.0f / 16;

class AnimationTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Done before a test adds an Animator or instantiates a prefab that names one.
        engine::RegisterAnimationTypes();
        // Hips.x shows which locomotion clip plays; the arm's y shows the wave.
        Write("Anim/Idle.json",
              R"({"length": 1, "loop": true, "tracks": [{"bone": "Hips", "position": [[0, 0, 0, 0]]}]})");
        // No length is given, so the last key, at 1 s, sets it; the tests count on a loop of 16
        // frames.
        Write("Anim/Walk.json",
              R"({"loop": true, "tracks": [{"bone": "Hips", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
        Write("Anim/Run.json",
              R"({"length": 2, "loop": true, "tracks": [{"bone": "Hips", "position": [[0, 10, 0, 0]]}]})");
        // Without a loop flag the clip stops at 1 s and holds its last pose. Its hips track shows
        // whether the wave reaches bones outside a layer's mask.
        Write("Anim/Wave.json", R"({"length": 1, "tracks": [
                {"bone": "LeftUpperArm", "position": [[0, 0, 0, 0], [1, 0, 1, 0]]},
                {"bone": "Hips", "position": [[0, 5, 0, 0]]}],
              "events": [{"time": 0.5, "name": "Poke"}]})");
        // The locomotion motions are listed out of threshold order (2, 0, 1) on purpose for the
        // blend, which must still pair neighbours by value. Flinch and Air are entered from any
        // state: Flinch by the Hit trigger, Air only with Mode at 2 and Grounded false. The Arms
        // layer starts at weight 0 and covers Spine and the bones below it, not the hips.
        Write("Anim/Hero.json", R"({
            "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Hit", "type": "Trigger"},
                           {"name": "X", "type": "Float"}, {"name": "Y", "type": "Float"},
                           {"name": "Mode", "type": "Int"}, {"name": "Grounded", "type": "Bool", "value": 1}],
            "humanBones": [{"bone": "Head", "name": "Skull"}],
            "layers": [
              {"name": "Base", "defaultState": "Locomotion", "states": [
                {"name": "Locomotion", "blend": {"x": "Speed"}, "motions": [
                  {"clip": "Anim/Run", "threshold": 2}, {"clip": "Anim/Idle", "threshold": 0},
                  {"clip": "Anim/Walk", "threshold": 1}]},
                {"name": "Flinch", "clip": "Anim/Wave", "transitions": [{"to": "Exit", "exitTime": 1, "duration": 0}]},
                {"name": "Walk", "clip": "Anim/Walk"},
                {"name": "Air", "clip": "Anim/Idle", "transitions": [
                  {"to": "Walk", "duration": 0, "conditions": [{"parameter": "Grounded"}]}]},
                {"name": "Run", "clip": "Anim/Run", "speedParameter": "Speed"},
                {"name": "Plane", "blend": {"x": "X", "y": "Y"}, "motions": [
                  {"clip": "Anim/Idle", "position": [0, 0]}, {"clip": "Anim/Run", "position": [1, 0]},
                  {"clip": "Anim/Walk", "position": [0, 1]}]}],
               "anyState": [{"to": "Flinch", "duration": 0, "conditions": [{"parameter": "Hit"}]},
                            {"to": "Air", "duration": 0, "conditions": [
                              {"parameter": "Mode", "mode": "Equals", "threshold": 2},
                              {"parameter": "Grounded", "mode": "IfNot"}]}]},
              {"name": "Arms", "weight": 0, "mask": ["Spine"], "states": [{"name": "Wave", "clip": "Anim/Wave"}]}]})");
    }

    // Hero > Hips > Spine > (Skull, LeftUpperArm), with an animator on Hero.
    engine::Animator& MakeHero(const char* name = "Hero", bool withController = true) {
        engine::Object& hero = world->CreateObject(name);
        engine::Object& hips = world->CreateObject("Hips", &hero);
        engine::Object& spine = world->CreateObject("Spine", &hips);
        // Named differently from the human bone Head, so finding it has to go through the
        // controller's humanBones entry.
        world->CreateObject("Skull", &spine);
        // A default height of 0.5 differs from both ends of the wave, 0 and 1, so the default pose
        // can be told from the clip.
        world->CreateObject("LeftUpperArm", &spine).SetLocalPosition({0, 0.5f, 0});
        auto& animator = hero.AddComponent<engine::Animator>();
        if (withController) animator.SetController("Anim/Hero");
        return animator;
    }
    // Needs the bones MakeHero creates; the result of Find is not checked.
    static float HipsX(engine::Animator& a) { return a.GetObject().Find("Hips")->LocalPosition().x; }
    static float ArmY(engine::Animator& a) { return a.GetObject().Find("Hips/Spine/LeftUpperArm")->LocalPosition().y; }
};

}  // namespace enginetest
