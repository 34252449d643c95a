/*
 * Pairs each key of a stored controller, spelled as in the header's JSON, with the struct member
 * that holds it. The records nest: a controller describes its layers, a layer its states, and a
 * state its motions, blend and transitions. Renaming a key here changes the stored format, while
 * renaming a member alone does not.
 */
#include "engine/animation/AnimatorController.h"

namespace engine {

void AnimatorParameter::Describe(Fields<AnimatorParameter>& f) {
    f.Add("name", &AnimatorParameter::name);
    f.Add("type", &AnimatorParameter::type);
    f.Add("value", &AnimatorParameter::value);
}

void AnimatorCondition::Describe(Fields<AnimatorCondition>& f) {
    f.Add("parameter", &AnimatorCondition::parameter);
    f.Add("mode", &AnimatorCondition::mode);
    f.Add("threshold", &AnimatorCondition::threshold);
}

// duration means nothing without fixedDuration: at 0.25, on gives a quarter of a second and off a
// quarter of the length of the state being left.
void AnimatorTransition::Describe(Fields<AnimatorTransition>& f) {
    f.Add("to", &AnimatorTransition::to);
    f.Add("duration", &AnimatorTransition::duration);
    f.Add("fixedDuration", &AnimatorTransition::fixedDuration);
    f.Add("exitTime", &AnimatorTransition::exitTime);
    f.Add("offset", &AnimatorTransition::offset);
    f.Add("conditions", &AnimatorTransition::conditions);
}

void AnimatorMotion::Describe(Fields<AnimatorMotion>& f) {
    f.Add("clip", &AnimatorMotion::clip);
    f.Add("threshold", &AnimatorMotion::threshold);
    f.Add("position", &AnimatorMotion::position);
    f.Add("speed", &AnimatorMotion::speed);
}

void AnimatorBlend::Describe(Fields<AnimatorBlend>& f) {
    f.Add("x", &AnimatorBlend::x);
    f.Add("y", &AnimatorBlend::y);
}

// clip and motions are both listed although a state may use just one of them; that rule is checked
// when the controller is compiled, not here.
void AnimatorStateData::Describe(Fields<AnimatorStateData>& f) {
    f.Add("name", &AnimatorStateData::name);
    f.Add("clip", &AnimatorStateData::clip);
    f.Add("motions", &AnimatorStateData::motions);
    f.Add("blend", &AnimatorStateData::blend);
    f.Add("speed", &AnimatorStateData::speed);
    f.Add("speedParameter", &AnimatorStateData::speedParameter);
    f.Add("transitions", &AnimatorStateData::transitions);
}

// The order of states matters, because an empty defaultState selects the first one.
void AnimatorLayerData::Describe(Fields<AnimatorLayerData>& f) {
    f.Add("name", &AnimatorLayerData::name);
    f.Add("weight", &AnimatorLayerData::weight);
    f.Add("mask", &AnimatorLayerData::mask);
    f.Add("defaultState", &AnimatorLayerData::defaultState);
    f.Add("states", &AnimatorLayerData::states);
    f.Add("anyState", &AnimatorLayerData::anyState);
}

void HumanBoneMapping::Describe(Fields<HumanBoneMapping>& f) {
    f.Add("bone", &HumanBoneMapping::bone);
    f.Add("name", &HumanBoneMapping::name);
}

void AnimatorController::Describe(Fields<AnimatorController>& f) {
    f.Add("parameters", &AnimatorController::parameters);
    f.Add("layers", &AnimatorController::layers);
    f.Add("humanBones", &AnimatorController::humanBones);
}

}  // namespace engine
