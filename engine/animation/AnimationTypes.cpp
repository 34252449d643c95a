/*
 * Enters the animation enums, records and components in the global type registry under fixed
 * names.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/LookAtConstraint.h"

namespace engine {

void RegisterAnimationTypes() {
    Types& t = Types::Global();
    // The strings are separate from the enumerators, so an enumerator can be renamed in code while
    // its registered name stays the same.
    t.RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                                    {"Int", AnimatorParameterType::Int},
                                                                    {"Bool", AnimatorParameterType::Bool},
                                                                    {"Trigger", AnimatorParameterType::Trigger}});
    t.RegisterEnum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                                    {"IfNot", AnimatorConditionMode::IfNot},
                                                                    {"Greater", AnimatorConditionMode::Greater},
                                                                    {"Less", AnimatorConditionMode::Less},
                                                                    {"Equals", AnimatorConditionMode::Equals},
                                                                    {"NotEqual", AnimatorConditionMode::NotEqual}});
    // Clips and controllers are plain data, so they are records and not components. AnimationTrack
    // and AnimationEvent have no entry of their own here: they are reached as members of
    // AnimationClip, through its Describe.
    t.RegisterRecord<AnimationClip>("AnimationClip");
    t.RegisterRecord<AnimatorController>("AnimatorController");
    // Only these two are attached to objects, and AnimationSystem steps both.
    t.RegisterComponent<Animator>("Animator");
    t.RegisterComponent<LookAtConstraint>("LookAtConstraint");
}

}  // namespace engine
