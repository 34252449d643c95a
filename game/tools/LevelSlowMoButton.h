#pragma once
// The HUD's slow-motion button: a tenth of the speed for as long as a meter of real time lasts, then a
// recovery countdown before the meter is full again.

#include <memory>

#include "engine/core/Handle.h"
#include "framework/events/EventSubscriber.h"
#include "framework/level/LevelMaster.h"

namespace engine {
class Object;
class Text;
class Image;
}  // namespace engine

class LevelChangeEquip;
class LevelItemEquip;
namespace Vexmor {
class LevelJump;
}

class LevelSlowMoButton : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<LevelSlowMoButton>& f);

    bool IsUsing() const { return _isUsing; }
    bool CoolDown() const { return _coolDown; }
    float Fill() const { return _fill; }
    void Use();
    void UseStop();
    void Update() override;
    void OnEnable() override;
    bool IsTutorComplete() const { return _isTutorComplete; }

protected:
    void OnAwake() override;
    void OnStart() override;
    void OnOnDestroy() override;

private:
    void SetActiveSlowMo(bool active);
    void SetDeActiveState();
    void Clear();
    bool Paused() const;
    // Two hands point the way until the player has tried slow motion and then jumped.
    void OnLevelChangeEquip(LevelChangeEquip& message);
    void OnLevelJump(Vexmor::LevelJump& message);
    void CompleteTutorial1();
    void CompleteTutorial2();

    engine::Ref<engine::Object> _fillSystem, _icon, _blink, _tutorialHand1, _tutorialHand2;
    engine::Ref<engine::Image> _fillBar;
    engine::Ref<engine::Text> _title;
    bool _isUsing = false;
    float _fill = 1;
    float _fillMax = 30;
    float _recoverMax = 5;
    float _recoverTime = 0;
    bool _coolDown = false;
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>> _eventSubscriber;
    bool _isTutorComplete = false;
    bool _isTutorCompleteStep1 = false;
    engine::Ref<LevelItemEquip> _equip;
    float _timerToD = 0;
};
