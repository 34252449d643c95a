#pragma once
// A level with AI characters: the small character of the character tests, with combat and movement, and an AI
// host whose behaviour is a probe: it logs what the host and the machine tell it, starts named probe states, and
// picks one of two by a draw of 0 to 99 when asked for a random state.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "game/ai/CharacterAi.h"
#include "game/ai/CharacterAiBehaviour.h"
#include "tests/game/characters/CharacterFixture.h"

namespace aitest {

inline std::vector<std::string> gLog;
inline int gProbesAlive = 0;

// A state that logs its hooks; it can end itself, hand over to a follow-up or throw in its update.
class Probe : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    enum class OnUpdateDo { Nothing, EndItself, Replace, Throw };
    explicit Probe(std::string name, OnUpdateDo todo = OnUpdateDo::Nothing) : name(std::move(name)), todo(todo) {
        ++gProbesAlive;
    }
    ~Probe() override { --gProbesAlive; }
    std::string name;
    OnUpdateDo todo;
    int updates = 0, ends = 0;

protected:
    void OnStart() override { gLog.push_back(name + ":start"); }
    void OnEnd(bool change) override {
        ++ends;
        gLog.push_back(name + ":end:" + (change ? "1" : "0"));
    }
    void OnUpdate() override;
};
// Distinct types, so that the behaviour's state names differ.
class Walk : public Probe {
public:
    using Probe::Probe;
};
class Rest : public Probe {
public:
    using Probe::Probe;
};

class ProbeBehaviour : public CharacterAiBehaviour {
public:
    static void Describe(engine::Fields<ProbeBehaviour>&) {}
    // What OnEndState starts next, if anything.
    std::shared_ptr<Probe> followUp;
    int randomStates = 0, updates = 0;

    void SetRandomState() override {
        ++randomStates;
        if (GetWorld().Random().Range(0, 100) < 50)
            StartState(std::make_shared<Rest>("rest"));
        else
            StartState(std::make_shared<Walk>("walk"));
    }

protected:
    void OnSetCharacter() override {
        CharacterAi& ai = *GetCharacterAi();
        ai.OnProjectileCloseEvent.AddCallback(*this, [](engine::Vec3 place, LevelEntity*) {
            gLog.push_back("fire:" + std::to_string(static_cast<int>(place.x * 10)));
        });
        ai.OnSeeByPlayerEvent.AddCallback(*this, [](LevelEntity*) { gLog.push_back("seen"); });
    }
    void OnUpdate() override { ++updates; }
    void OnEndStateByChange() override { gLog.push_back("byChange"); }
    void OnEndState() override {
        gLog.push_back("ended");
        if (auto next = std::move(followUp)) StartState(next);
    }
};

inline void Probe::OnUpdate() {
    ++updates;
    gLog.push_back(name + ":update");
    CharacterAiBehaviour& behaviour = *GetCharacterAi()->Behaviour();
    // Read before the hand-over: afterwards only the count of living probes tells whether this one was freed.
    const OnUpdateDo what = todo;
    const int before = gProbesAlive;
    switch (what) {
        case OnUpdateDo::Nothing:
            return;
        case OnUpdateDo::EndItself:
            End(false);
            break;  // its follow-up was made beforehand
        case OnUpdateDo::Replace:
            behaviour.StartState(std::make_shared<Walk>("next"));
            break;
        case OnUpdateDo::Throw:
            throw std::runtime_error("probe failed");
    }
    const int made = what == OnUpdateDo::Replace ? 1 : 0;
    gLog.push_back(gProbesAlive == before + made ? "kept" : "freed");
}

class AiTest : public chartest::CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::Types::Global().RegisterComponent<ProbeBehaviour, CharacterAiBehaviour>("ProbeBehaviour");
        gLog.clear();
        WriteAiCharacter("Thinker", R"("ProbeBehaviour": {})");
    }
    // behaviour: the AI object's behaviour component, as JSON members (empty for none).
    void WriteAiCharacter(const std::string& name, const std::string& behaviour, const std::string& fields = "",
                          const std::string& settings = R"("PartsCanBeCute": true, "CanDrop": true)") {
        WriteCharacter(name, "CharacterHealthSystem",
                       R"("CharacterCombat": {"_character": "@."}, "CharacterMovement": {"_character": "@."},
                          "CharacterDeathUsual": {"_character": "@."},)",
                       settings, "LevelCharacterPart",
                       R"(, "_characterAi": "@Ai", "_characterCombat": "@.", "_characterMovement": "@.")" + fields,
                       R"({"name": "Ai", "components": {"CharacterAi": {"_character": "@.."})" +
                           (behaviour.empty() ? "" : ", " + behaviour) + "}}");
    }
    // Placed from the catalogue and switched on, as the player's nearness switches a character on: the level's AI
    // switch reaches only characters that are on.
    LevelItemCharacter& Spawn(const std::string& name = "Thinker", engine::Vec3 at = {0, 0, 0}) {
        LevelItemCharacter& c = CharacterTest::Spawn(name, at);
        c.Activate(true);
        return c;
    }
    static CharacterAi& Ai(LevelItemCharacter& c) { return *dynamic_cast<CharacterAi*>(c.AiHost()); }
    static ProbeBehaviour& Probes(LevelItemCharacter& c) { return *dynamic_cast<ProbeBehaviour*>(Ai(c).Behaviour()); }
    // The world's source is seeded so that its next draws from 0 to 99 are these: the AI draws nowhere else.
    void ForceDraws(std::vector<int> draws) {
        for (uint64_t seed = 1;; ++seed) {
            engine::Random probe(seed);
            bool all = true;
            for (int d : draws) all = all && probe.Range(0, 100) == d;
            if (!all) continue;
            world->Random().Seed(seed);
            return;
        }
    }
    // Frames of 0.05 s: two to a tick, exactly.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 20 + 0.5f), 0.05f); }
};

}  // namespace aitest
