#pragma once
// A character's voice: idle mutters, steps, aggression, hurt and death sounds, chosen per kind. At most five
// characters of the process hold a speaking slot at once; the bottle kinds speak only with one, and only on screen.

#include <array>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}
namespace Vexmor {
class LevelMaster;
class AudioController;
}  // namespace Vexmor
class LevelItemCharacter;

class CharacterSounds : public engine::Component {
public:
    static constexpr size_t Slots = 5;
    static void Describe(engine::Fields<CharacterSounds>& f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

    virtual void Init(Vexmor::LevelMaster* master, Vexmor::AudioController* audio, engine::AudioSource* source,
                      LevelItemCharacter* character);
    virtual void PlayIdle() {}
    virtual void PlayMove() {}
    virtual void PlayAggro() {}
    virtual void PlayDeath() {}
    virtual void PlayLowHealth() {}
    virtual void PlayImpact() {}
    virtual void PlayMeleeHit() {}
    virtual void PlayExplosion() {}

    bool IsCanPlay() const;
    bool HoldsSlot() const;
    // Where a death is heard from: 5 m from the listener on the far side, or at the character when it is nearer.
    static engine::Vec3 DeathPoint(engine::Vec3 listener, engine::Vec3 character);
    // The first-person player's position, else the main camera's, else the character's.
    engine::Vec3 ListenerPosition() const { return PlayerPosition(); }
    // A one-shot heard from a place, and one on the character's own source; the deaths' own sounds.
    void PlayAt(const std::string& id, engine::Vec3 where);
    void PlayOnSource(const std::string& id, engine::AudioSource* source = nullptr);

protected:
    float Now() const;
    // "id" + a whole number from 1 to n.
    std::string Numbered(const char* id, int n);
    void PlayVoice(const std::string& id);
    void PlayDeathAt(const std::string& id, bool fromCamera);
    engine::Vec3 PlayerPosition() const;
    // A rate-limited play is due when its next time is not later than now.
    bool Due(float& next, float wait);

    engine::Ref<Vexmor::LevelMaster> _master;
    Vexmor::AudioController* _audioController = nullptr;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<LevelItemCharacter> _character;

private:
    void OnDead() { PlayDeath(); }
};

class CharacterBottleSounds : public CharacterSounds {
public:
    static void Describe(engine::Fields<CharacterBottleSounds>& f);
    void PlayIdle() override;
    void PlayMove() override;
    void PlayAggro() override;
    void PlayDeath() override;
    void PlayLowHealth() override;
    void PlayImpact() override;
    void PlayMeleeHit() override;

protected:
    float _stepSfxNextTime = 0;
    float _idleSfxNextTime = 0;
    float _lowHealthSfxNextTime = 0;
};

class CharacterThinSounds : public CharacterBottleSounds {};

class CharacterKachokSounds : public CharacterSounds {
public:
    static void Describe(engine::Fields<CharacterKachokSounds>& f);
    void PlayMove() override;
    void PlayAggro() override;
    void PlayDeath() override;
    void PlayLowHealth() override;
    void PlayImpact() override;
    void PlayExplosion() override;

private:
    float _stepSfxNextTime = 0;
    float _lowHealthSfxNextTime = 0;
};

class CharacterSkromnikSounds : public CharacterSounds {
public:
    static void Describe(engine::Fields<CharacterSkromnikSounds>& f);
    void PlayIdle() override;
    void PlayMove() override;
    void PlayAggro() override;
    void PlayDeath() override;
    void PlayLowHealth() override;
    void PlayImpact() override;

private:
    float _stepSfxNextTime = 0;
    float _idleSfxNextTime = 0;
};
