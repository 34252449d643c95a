#pragma once
// Walk to a point and report the arrival; the state stays current until its caller starts the next one.

#include <functional>

#include "engine/math/Math.h"
#include "game/ai/CharacterAiBehaviour.h"

namespace CharacterAiDefaultStates {

class MoveTo : public CharacterAiBehaviour::CharacterAiBehaviourState {
public:
    // rot: the facing the caller wants there; walking does not use it.
    MoveTo(engine::Vec3 place, engine::Vec3 rot, std::function<void()> onEnd);

    static constexpr float ArriveDistance = 2;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    // A walking-mesh point at the place, walked to; false when there is none.
    bool MoveToPlace();

    std::function<void()> _onEnd;
    engine::Vec3 _place;
    engine::Vec3 _rot;
    engine::Vec3 _finalTarget{0};
};

}  // namespace CharacterAiDefaultStates
