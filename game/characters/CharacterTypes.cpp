/*
 * Fills the engine's global type registry with the characters' enumerations and components, each
 * under a text name. RegisterCharacterTypes does the main list and then hands the same registry to
 * a local helper for the modular characters. Where a second template argument is given, it names
 * the parent type, and a parent registered here comes before its children. LevelItem, LevelEntity
 * and LevelEntityModule serve as parents but are not registered here. A new component or
 * enumerator needs its own entry, since nothing here is derived from the C++ declarations.
 */
#include "game/characters/CharacterTypes.h"

#include "engine/core/Types.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/animation/AnimationDataConverter.h"
#include "game/characters/animation/AnimationLayer.h"
#include "game/characters/animation/CopyAvatar.h"
#include "game/characters/body/CharacterBodyPart.h"
#include "game/characters/body/CharacterModel.h"
#include "game/characters/body/CharacterMovement.h"
#include "game/characters/body/CharacterPanicRunHelper.h"
#include "game/characters/body/CharacterRagDoll.h"
#include "game/characters/body/RagDoll.h"
#include "game/characters/combat/CharacterVision.h"
#include "game/characters/damage/CharacterDamageReceiver.h"
#include "game/characters/damage/CharacterHealthSystem.h"
#include "game/characters/damage/CharacterHitDamageModificator.h"
#include "game/characters/damage/CharacterHitImpact.h"
#include "game/characters/damage/LevelCharacterPart.h"
#include "game/characters/deaths/CharacterBottle.h"
#include "game/characters/deaths/CharacterDeath.h"
#include "game/characters/deaths/CharacterDeathBottleMan.h"
#include "game/characters/deaths/CharacterDeathBottleMelon.h"
#include "game/characters/deaths/CharacterDeathKachok.h"
#include "game/characters/effects/CharacterEffects.h"
#include "game/characters/effects/CharacterLiquid.h"
#include "game/characters/effects/CharacterSounds.h"
#include "game/characters/effects/ParticleComponents.h"
#include "game/characters/face/CharacterEye.h"
#include "game/characters/face/CharacterEyeSimple.h"
#include "game/characters/face/CharacterFace.h"
#include "game/characters/face/CharacterFaceSimple.h"
#include "game/characters/face/CharacterFaceSkromnik.h"
#include "game/characters/modular/CharacterModular.h"
#include "game/characters/modular/CharacterModularModel.h"
#include "game/characters/modular/CharacterModules.h"
#include "game/characters/walkers/CharacterMoveModule.h"
#include "game/characters/walkers/LaneWaypoints.h"
#include "game/characters/walkers/LevelSideWalks.h"

namespace {
// The light characters made of modules, the walkers of the pavements, the pose recorders and copiers, and the
// small pieces that sit on models.
void RegisterModularCharacterTypes(engine::Types& types) {
    // The modular character hangs from LevelItem, the same parent as LevelItemCharacter. The two
    // are siblings in the registry, so neither stands in for the other when a type is asked for by
    // parent.
    types.RegisterComponent<CharacterModular, LevelItem>("CharacterModular");
    // This is the common parent of the modules below, so it is registered ahead of them and ties
    // them to LevelEntityModule in turn.
    types.RegisterComponent<CharacterModule, LevelEntityModule>("CharacterModule");
    types.RegisterComponent<CharacterModuleModel, CharacterModule>("CharacterModuleModel");
    types.RegisterComponent<CharacterAnimationModule, CharacterModule>("CharacterAnimationModule");
    types.RegisterComponent<CharacterModuleHealth, CharacterModule>("CharacterModuleHealth");
    types.RegisterComponent<CharacterModuleDamageHandler, CharacterModule>("CharacterModuleDamageHandler");
    types.RegisterComponent<CharacterModuleRagDoll, CharacterModule>("CharacterModuleRagDoll");
    // Unlike the damage handler above, the trigger has no parent here, so it does not count as a
    // CharacterModule.
    types.RegisterComponent<CharacterModuleDamageHandlerTrigger>("CharacterModuleDamageHandlerTrigger");
    types.RegisterComponent<CharacterModularModel>("CharacterModularModel");
    // Movement modules form a chain of three levels: the usual and the rigidbody variants are
    // children of CharacterMoveModule, which is itself a CharacterModule. The middle level must
    // keep its place between the two.
    types.RegisterComponent<CharacterMoveModule, CharacterModule>("CharacterMoveModule");
    types.RegisterComponent<CharacterMoveModuleUsual, CharacterMoveModule>("CharacterMoveModuleUsual");
    types.RegisterComponent<CharacterMoveRigidbodyModule, CharacterMoveModule>("CharacterMoveRigidbodyModule");
    // From here to the end of the helper the components stand alone, with no parent named, so
    // their order among themselves carries no parent and child relation.
    types.RegisterComponent<LaneWaypoints>("LaneWaypoints");
    types.RegisterComponent<AnimationDataConverter>("AnimationDataConverter");
    types.RegisterComponent<CopyAvatar>("CopyAvatar");
    types.RegisterComponent<RagDoll>("RagDoll");
    types.RegisterComponent<CharacterBoneLiner>("CharacterBoneLiner");
    types.RegisterComponent<CharacterPanicRunHelper>("CharacterPanicRunHelper");
    types.RegisterComponent<CharacterLegSFX>("CharacterLegSFX");
    types.RegisterComponent<CharacterPerformance>("CharacterPerformance");
    types.RegisterComponent<LevelSideWalks>("LevelSideWalks");
}
}  // namespace

void RegisterCharacterTypes() {
    // The registry is one global object, so these entries serve all worlds of the process and not
    // just the one being loaded.
    auto& types = engine::Types::Global();
    using B = BoneType;
    // The names are paired with the enumerators and not with bare numbers, so the numbering stays
    // in BoneType alone. That numbering matters beyond this table: IsLegBone accepts the values 1
    // to 6, so LeftUpperLeg (1) and RightFoot (6) pass while Spine (7) does not. A bone added to
    // the enumeration needs a row here to have a name.
    types.RegisterEnum<B>("BoneType", {{"Hips", B::Hips},
                                       {"LeftUpperLeg", B::LeftUpperLeg},
                                       {"RightUpperLeg", B::RightUpperLeg},
                                       {"LeftLowerLeg", B::LeftLowerLeg},
                                       {"RightLowerLeg", B::RightLowerLeg},
                                       {"LeftFoot", B::LeftFoot},
                                       {"RightFoot", B::RightFoot},
                                       {"Spine", B::Spine},
                                       {"Chest", B::Chest},
                                       {"Neck", B::Neck},
                                       {"Head", B::Head},
                                       {"LeftShoulder", B::LeftShoulder},
                                       {"RightShoulder", B::RightShoulder},
                                       {"LeftUpperArm", B::LeftUpperArm},
                                       {"RightUpperArm", B::RightUpperArm},
                                       {"LeftLowerArm", B::LeftLowerArm},
                                       {"RightLowerArm", B::RightLowerArm},
                                       {"LeftHand", B::LeftHand},
                                       {"RightHand", B::RightHand}});
    using H = HitInformation::HitType;
    // None is listed like the real kinds, so a hit without a kind has a name as well. The aliases
    // such as H only shorten the rows, and the registry keeps the quoted text.
    types.RegisterEnum<H>("HitType", {{"Gun", H::Gun},
                                      {"Explosion", H::Explosion},
                                      {"KnifeStrike", H::KnifeStrike},
                                      {"Fire", H::Fire},
                                      {"CarPush", H::CarPush},
                                      {"Blunt", H::Blunt},
                                      {"HandStrike", H::HandStrike},
                                      {"None", H::None}});
    using V = CharacterVisualState;
    using FT = CharacterFace::FaceType;
    // CharacterFace and CharacterFaceSimple each have a nested type called FaceType. The registry
    // name has no class in front of it, so this one takes the plain name.
    types.RegisterEnum<FT>(
        "FaceType",
        {{"Idle", FT::Idle}, {"Cry", FT::Cry}, {"Dead", FT::Dead}, {"Angry", FT::Angry}, {"Surprised", FT::Surprised}});
    using SFT = CharacterFaceSimple::FaceType;
    // The simple face has the same five names, but it is a separate C++ type and needs a separate
    // entry. The different registry name keeps the two apart.
    types.RegisterEnum<SFT>("FaceSimpleType", {{"Idle", SFT::Idle},
                                               {"Cry", SFT::Cry},
                                               {"Dead", SFT::Dead},
                                               {"Angry", SFT::Angry},
                                               {"Surprised", SFT::Surprised}});
    // None is a real value here: LevelItemCharacter takes it to mean that no body was chosen yet
    // and shows Light instead when it is enabled.
    types.RegisterEnum<V>("VisualState", {{"None", V::None}, {"Light", V::Light}, {"Heavy", V::Heavy}});
    using R = CharacterRagDoll::State;
    // The nested type is just called State, which says little outside its class, so the registry
    // name carries the ragdoll in it.
    types.RegisterEnum<R>("RagDollState", {{"Static", R::Static}, {"RagDoll", R::RagDoll}, {"Animated", R::Animated}});
    using S = CharacterScaleSettings::ScaleMultiplierType;
    // These kinds are the keys that GetMultiplier searches for. LevelItemCharacter reads the
    // health one when it first initialises.
    types.RegisterEnum<S>("ScaleMultiplierType", {{"HealthScaleMultiplier", S::HealthScaleMultiplier},
                                                  {"SpeedScaleMultiplier", S::SpeedScaleMultiplier},
                                                  {"SpeedAnimationScaleMultiplier", S::SpeedAnimationScaleMultiplier}});

    // The base modificator comes first, and the two multipliers below name it as their parent, so
    // a search by the base type can cover them both.
    types.RegisterComponent<CharacterHitDamageModificator>("CharacterHitDamageModificator");
    types.RegisterComponent<CharacterHitDamageMultiplier, CharacterHitDamageModificator>(
        "CharacterHitDamageMultiplier");
    types.RegisterComponent<CharacterHitDamageTopToDownMultiplier, CharacterHitDamageModificator>(
        "CharacterHitDamageTopToDownMultiplier");
    // Limbs are level entities in their own right. The variant with its own health is a child of
    // the plain part, so it can stand wherever a LevelCharacterPart is expected.
    types.RegisterComponent<LevelCharacterPart, LevelEntity>("LevelCharacterPart");
    types.RegisterComponent<LevelCharacterPartSelfHealth, LevelCharacterPart>("LevelCharacterPartSelfHealth");
    // The health system that counts by parts is a child of this one, which lets a character refer
    // to either through the base type.
    types.RegisterComponent<CharacterHealthSystem>("CharacterHealthSystem");
    types.RegisterComponent<CharacterPartsHealthSystem, CharacterHealthSystem>("CharacterPartsHealthSystem");
    // The full character is a LevelItem, and its lifecycle methods call the LevelItem ones before
    // their own work. The components that follow are the pieces it refers to, so they are
    // registered on their own and not as its children.
    types.RegisterComponent<LevelItemCharacter, LevelItem>("LevelItemCharacter");
    types.RegisterComponent<CharacterDamageReceiver>("CharacterDamageReceiver");
    types.RegisterComponent<CharacterDamageReflector>("CharacterDamageReflector");
    types.RegisterComponent<CharacterRagDoll>("CharacterRagDoll");
    types.RegisterComponent<CharacterModel>("CharacterModel");
    types.RegisterComponent<CharacterStateContainer>("CharacterStateContainer");
    types.RegisterComponent<CharacterMovement>("CharacterMovement");
    types.RegisterComponent<CharacterCombat>("CharacterCombat");
    types.RegisterComponent<CharacterAttackEffect>("CharacterAttackEffect");
    types.RegisterComponent<CharacterVision>("CharacterVision");
    types.RegisterComponent<CharacterInitializerAutoEquip>("CharacterInitializerAutoEquip");
    types.RegisterComponent<CharacterInCombatHandsExtraRotation>("CharacterInCombatHandsExtraRotation");
    // Full and simple faces and eyes have no common parent in the registry. A reference to
    // CharacterFace therefore does not accept a CharacterFaceSimple.
    types.RegisterComponent<CharacterFace>("CharacterFace");
    types.RegisterComponent<CharacterEye>("CharacterEye");
    types.RegisterComponent<CharacterFaceSimple>("CharacterFaceSimple");
    types.RegisterComponent<CharacterEyeSimple>("CharacterEyeSimple");
    types.RegisterComponent<CharacterFaceSkromnik>("CharacterFaceSkromnik");
    types.RegisterComponent<MotionDetect>("MotionDetect");
    types.RegisterComponent<ParticlesAutoClean>("ParticlesAutoClean");
    types.RegisterComponent<ParticleRecolor>("ParticleRecolor");
    types.RegisterComponent<ReactiveParticleSystem>("ReactiveParticleSystem");
    types.RegisterComponent<ParticleRecolorSystem>("ParticleRecolorSystem");
    types.RegisterComponent<IncreaseParticleCountByTime>("IncreaseParticleCountByTime");
    types.RegisterComponent<DamageTextureAmplifier>("DamageTextureAmplifier");
    types.RegisterComponent<CharacterHitImpact>("CharacterHitImpact");
    // The only special hit impact is a child of the plain one; the two push effects after it are
    // independent components.
    types.RegisterComponent<CharacterHitImpactKachokSpecial, CharacterHitImpact>("CharacterHitImpactKachokSpecial");
    types.RegisterComponent<CharacterHitPushEffect>("CharacterHitPushEffect");
    types.RegisterComponent<CharacterHitPushScaleEffect>("CharacterHitPushScaleEffect");
    types.RegisterComponent<CharacterBodyPart>("CharacterBodyPart");
    types.RegisterComponent<CharacterEffects>("CharacterEffects");
    // Both variants name CharacterEffects as parent, so one reference of the base type can hold
    // the plain effects or either of these.
    types.RegisterComponent<CharacterEffectsKachok, CharacterEffects>("CharacterEffectsKachok");
    types.RegisterComponent<CharacterEffectsSkromnik, CharacterEffects>("CharacterEffectsSkromnik");
    types.RegisterComponent<LevelEffect>("LevelEffect");
    // LevelItemCharacter asks its object for this base type and adds a plain one when it finds
    // none.
    types.RegisterComponent<CharacterSounds>("CharacterSounds");
    types.RegisterComponent<CharacterBottleSounds, CharacterSounds>("CharacterBottleSounds");
    // The thin sounds extend the bottle sounds and not the base directly, which makes a chain of
    // three: CharacterSounds, CharacterBottleSounds, CharacterThinSounds.
    types.RegisterComponent<CharacterThinSounds, CharacterBottleSounds>("CharacterThinSounds");
    types.RegisterComponent<CharacterKachokSounds, CharacterSounds>("CharacterKachokSounds");
    types.RegisterComponent<CharacterSkromnikSounds, CharacterSounds>("CharacterSkromnikSounds");
    // Each way of dying below names this base as its parent, including the two bottle deaths that
    // are registered further down between other types.
    types.RegisterComponent<CharacterDeath>("CharacterDeath");
    types.RegisterComponent<CharacterDeathUsual, CharacterDeath>("CharacterDeathUsual");
    types.RegisterComponent<CharacterDeathSkromnik, CharacterDeath>("CharacterDeathSkromnik");
    types.RegisterComponent<CharacterBottle>("CharacterBottle");
    types.RegisterComponent<CharacterDeathBottleMan, CharacterDeath>("CharacterDeathBottleMan");
    types.RegisterComponent<CharacterDeathKachok, CharacterDeath>("CharacterDeathKachok");
    // A second, nested ReactiveFly belongs to CharacterDeathBottleMelon and is registered below.
    // This free one keeps the short name.
    types.RegisterComponent<ReactiveFly>("ReactiveFly");
    types.RegisterComponent<CharacterBottleMelon>("CharacterBottleMelon");
    using L = CharacterLiquid::UpdateMode;
    // The enumeration is registered just ahead of CharacterLiquid, the class that declares it.
    types.RegisterEnum<L>("LiquidUpdateMode", {{"Normal", L::Normal}, {"UnscaledTime", L::UnscaledTime}});
    types.RegisterComponent<CharacterLiquid>("CharacterLiquid");
    types.RegisterComponent<CharacterDeathBottleMelon, CharacterDeath>("CharacterDeathBottleMelon");
    // The owner's name with a dot in front keeps this type from sharing a name with the free
    // ReactiveFly above.
    types.RegisterComponent<CharacterDeathBottleMelon::ReactiveFly>("CharacterDeathBottleMelon.ReactiveFly");
    types.RegisterComponent<AnimationLayer>("AnimationLayer");
    types.RegisterComponent<AnimationController>("AnimationController");
    // The helper gets the registry passed in, so both lists end up in the same place.
    RegisterModularCharacterTypes(types);
}
