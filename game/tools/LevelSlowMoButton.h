#pragma once
// The HUD's slow-motion button: a tenth of the speed for as long as a meter of real time lasts, then a
// recovery countdown before the meter is full again.

#include "engine/core/Handle.h"
#include "framework/level/LevelMaster.h"

namespace engine {
class Object;
class Text;
class Image;
}  // namespace engine

class LevelSlowMoButton : public Vexmor::LevelBehaviour {
public:
    static void Describe(engine::Fields<LevelSlowMoButton>& f);

    bool IsUsing() const { return _isUsing; }
    bool CoolDown() const { return _coolDown; }
    float Fill() const { return _fill; }
    void Use();
    void UseStop();
    void Update() override;

protected:
    void OnStart() override;

private:
    void SetActiveSlowMo(bool active);
    void SetDeActiveState();
    void Clear();
    bool Paused() const;

    engine::Ref<engine::Object> _fillSystem, _icon, _blink;
    engine::Ref<engine::Image> _fillBar;
    engine::Ref<engine::Text> _title;
    bool _isUsing = false;
    float _fill = 1;
    float _fillMax = 30;
    float _recoverMax = 5;
    float _recoverTime = 0;
    bool _coolDown = false;
};
