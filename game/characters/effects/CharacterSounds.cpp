/*
 * Plays a character's sounds through the audio controller, mostly under clip ids made of a prefix
 * and a random number. The kinds' Play methods first pass their gates, if they have some: a voice
 * slot and visibility for the bottle kinds, a next-time stamp for repeated sounds. They then end
 * in PlayVoice, PlayDeathAt or a direct controller call. Init supplies the controller, without
 * which nothing is heard, and ties PlayDeath to the character's death event. Enabling asks the
 * world's budget for a slot and disabling gives it back.
 */
#include "game/characters/effects/CharacterSounds.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/render/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "game/characters/CharacterBudgets.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/level/master/LevelMasterWrapper.h"

// Only the source and the character are registered as fields; the master and the controller come
// from Init.
void CharacterSounds::Describe(engine::Fields<CharacterSounds>& f) {
    f.Add("_audioSource", &CharacterSounds::_audioSource).Add("_character", &CharacterSounds::_character);
}

// A null character is stored as such and leaves the death sound unhooked.
void CharacterSounds::Init(Vexmor::LevelMaster* master, Vexmor::AudioController* audio, engine::AudioSource* source,
                           LevelItemCharacter* character) {
    _master = master;
    _audioController = audio;
    _audioSource = engine::Ref<engine::AudioSource>(source);
    _character = engine::Ref<LevelItemCharacter>(character);
    if (character) character->OnDeadEvent.Add(*this, &CharacterSounds::OnDead);
}

// The outcome of Take is not looked at here; IsCanPlay asks the budget anew for each sound through
// HoldsSlot.
void CharacterSounds::OnEnable() { CharacterBudgets::Of(GetWorld()).voices.Take(*this); }

void CharacterSounds::OnDisable() { CharacterBudgets::Of(GetWorld()).voices.Release(*this); }

bool CharacterSounds::HoldsSlot() const { return CharacterBudgets::Of(GetWorld()).voices.Holds(*this); }

bool CharacterSounds::IsCanPlay() const {
    LevelItemCharacter* c = _character.Get();
    return c && c->IsSeen && HoldsSlot();
}

float CharacterSounds::Now() const { return static_cast<float>(GetWorld().Time().Time()); }

// The upper bound of a whole-number Range is excluded, hence n + 1: n = 3 gives 1, 2 or 3. Each
// call uses up a draw of the world's default random stream.
std::string CharacterSounds::Numbered(const char* id, int n) {
    return id + std::to_string(GetWorld().Random().Range(1, n + 1));
}

// Answering true also books the next time, so the caller has to play right after it. With wait
// 0.5, a call at 12.0 returns true and sets next to 12.5; one at 12.3 returns false and changes
// nothing; one at 12.5 returns true again.
bool CharacterSounds::Due(float& next, float wait) {
    float now = Now();
    if (next > now) return false;
    next = now + wait;
    return true;
}

void CharacterSounds::PlayVoice(const std::string& id) {
    engine::AudioSource* source = _audioSource.Get();
    if (_audioController && source) _audioController->PlayOneShotExternalSource(*source, id, -1, 1);
}

// With the listener at x = 0 and the character at x = 8, the direction is -1 and the candidate x =
// -5, which is used because 5 is not more than 8. With the character at x = 3, 5 exceeds 3 and the
// character's own place is returned. When the two coincide, the zero direction avoids a division
// by zero and the result is the listener's place.
engine::Vec3 CharacterSounds::DeathPoint(engine::Vec3 listener, engine::Vec3 character) {
    engine::Vec3 d = character - listener;
    float len = glm::length(d);
    // Toward the character from the listener, then on past the listener by 5 m: the far side.
    engine::Vec3 dir = len < 1e-5f ? engine::Vec3(0) : -d / len;
    engine::Vec3 candidate = listener + dir * 5.0f;
    return glm::distance(listener, candidate) > len ? character : candidate;
}

// Each step is a fallback for the one before: a master that is null or not a LevelMasterWrapper,
// or one without a player, leads to the camera, then to the character, and last to this
// component's own object.
engine::Vec3 CharacterSounds::PlayerPosition() const {
    if (auto* m = dynamic_cast<LevelMasterWrapper*>(_master.Get()))
        if (LevelItemPlayer* p = m->PlayerController()) return p->GetObject().Position();
    if (engine::Camera* camera = engine::Camera::Main(GetWorld())) return camera->GetObject().Position();
    return _character.Get() ? _character->Position() : GetObject().Position();
}

void CharacterSounds::PlayAt(const std::string& id, engine::Vec3 where) {
    if (_audioController) _audioController->PlayOneShotInPlace3D(id, where);
}

void CharacterSounds::PlayOnSource(const std::string& id, engine::AudioSource* source) {
    if (!source) source = _audioSource.Get();
    if (_audioController && source) _audioController->PlayOneShotExternalSource(*source, id, -1, 1);
}

void CharacterSounds::PlayDeathAt(const std::string& id, bool fromCamera) {
    LevelItemCharacter* c = _character.Get();
    if (!_audioController || !c) return;
    engine::Vec3 listener = c->Position();
    // With fromCamera set but no main camera, the listener stays at the character, so DeathPoint
    // gets distance zero and the sound plays at the body.
    if (engine::Camera* camera = fromCamera ? engine::Camera::Main(GetWorld()) : nullptr)
        listener = camera->GetObject().Position();
    else if (!fromCamera)
        listener = PlayerPosition();
    _audioController->PlayOneShotInPlace3D(id, DeathPoint(listener, c->Position()));
}

// ---------------------------------------------------------------- bottle and thin

void CharacterBottleSounds::Describe(engine::Fields<CharacterBottleSounds>& f) {
    f.Add("_stepSfxNextTime", &CharacterBottleSounds::_stepSfxNextTime)
        .Add("_idleSfxNextTime", &CharacterBottleSounds::_idleSfxNextTime)
        .Add("_lowHealthSfxNextTime", &CharacterBottleSounds::_lowHealthSfxNextTime);
}

// Due is not used because the wait is random: 10 to 29 whole seconds, drawn only after a mutter
// has been played.
void CharacterBottleSounds::PlayIdle() {
    if (!IsCanPlay() || _idleSfxNextTime > Now()) return;
    PlayVoice(Numbered("bottleman_idle_", 3));
    _idleSfxNextTime = Now() + static_cast<float>(GetWorld().Random().Range(10, 30));
}

void CharacterBottleSounds::PlayMove() {
    // IsCanPlay must come first: when it refuses, Due is not run, so a silent step does not use up
    // the half second.
    if (IsCanPlay() && Due(_stepSfxNextTime, 0.5f)) PlayVoice(Numbered("bottleman_step_", 2));
}

void CharacterBottleSounds::PlayAggro() {
    if (IsCanPlay()) PlayVoice(Numbered("bottleman_aggro_", 3));
}

void CharacterBottleSounds::PlayDeath() {
    if (IsCanPlay()) PlayDeathAt("bottleman_death_boring", true);
}

void CharacterBottleSounds::PlayLowHealth() {
    if (IsCanPlay() && Due(_lowHealthSfxNextTime, 10)) PlayVoice("bottleman_low_health");
}

void CharacterBottleSounds::PlayImpact() {
    if (IsCanPlay()) PlayVoice(Numbered("bottleman_impact_", 2));
}

void CharacterBottleSounds::PlayMeleeHit() {
    if (IsCanPlay()) PlayVoice(Numbered("bottleman_melee_", 2));
}

// ---------------------------------------------------------------- kachok

void CharacterKachokSounds::Describe(engine::Fields<CharacterKachokSounds>& f) {
    f.Add("_stepSfxNextTime", &CharacterKachokSounds::_stepSfxNextTime)
        .Add("_lowHealthSfxNextTime", &CharacterKachokSounds::_lowHealthSfxNextTime);
}

// Unlike the bottle kinds, this kind does not ask IsCanPlay, so it is heard without a slot and off
// screen.
void CharacterKachokSounds::PlayMove() {
    if (Due(_stepSfxNextTime, 0.5f)) PlayVoice(Numbered("kachok_stomp_", 2));
}

void CharacterKachokSounds::PlayAggro() { PlayVoice(Numbered("kachok_aggro_", 2)); }

void CharacterKachokSounds::PlayDeath() { PlayDeathAt("kachok_death", false); }

void CharacterKachokSounds::PlayLowHealth() {
    if (Due(_lowHealthSfxNextTime, 10)) PlayVoice(Numbered("kachok_damage_", 3));
}

// Uses the bottle kind's impact clips, so a change to those ids touches both kinds.
void CharacterKachokSounds::PlayImpact() { PlayVoice(Numbered("bottleman_impact_", 2)); }

void CharacterKachokSounds::PlayExplosion() {
    // Placed at the player, not at the character, so the distance between them plays no part.
    if (_audioController) _audioController->PlayOneShotInPlace3D("SND_explosion", PlayerPosition());
}

// ---------------------------------------------------------------- skromnik

void CharacterSkromnikSounds::Describe(engine::Fields<CharacterSkromnikSounds>& f) {
    f.Add("_stepSfxNextTime", &CharacterSkromnikSounds::_stepSfxNextTime)
        .Add("_idleSfxNextTime", &CharacterSkromnikSounds::_idleSfxNextTime);
}

void CharacterSkromnikSounds::PlayIdle() {
    if (_idleSfxNextTime > Now()) return;
    PlayVoice(Numbered("skromnik_idle_", 3));
    _idleSfxNextTime = Now() + static_cast<float>(GetWorld().Random().Range(10, 30));
}

// The wait is the clip's own length, so the chase sound does not overlap itself: a clip of 2.4 s
// started at 10 blocks calls until 12.4. Without a controller or a clip the length stays 0 and the
// next call is not held back.
void CharacterSkromnikSounds::PlayMove() {
    if (_stepSfxNextTime > Now()) return;
    PlayVoice("skromnik_chasing");
    float length = 0;
    if (_audioController)
        if (auto clip = _audioController->GetClip("skromnik_chasing")) length = clip->Length();
    _stepSfxNextTime = Now() + length;
}

void CharacterSkromnikSounds::PlayAggro() { PlayVoice("skromnik_aggro"); }

void CharacterSkromnikSounds::PlayDeath() { PlayDeathAt("skromnik_death", false); }

// Keeps no next-time stamp, so each call plays and the caller sets the pace.
void CharacterSkromnikSounds::PlayLowHealth() { PlayVoice(Numbered("skromnik_damaged_", 2)); }

// The prefix already ends in 0, so the ids run from skromnik_impact_body_01 to
// skromnik_impact_body_03.
void CharacterSkromnikSounds::PlayImpact() { PlayVoice(Numbered("skromnik_impact_body_0", 3)); }
