#pragma once
// The first-person combat read-outs: the crosshair drawing, the hit markers flashed over it when the player's
// shot or blow hurts a character, the arrows that point toward whatever hurt the player, and the held gun's
// ammunition panel, which turns the fire button into a throw button when the gun runs dry.

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
namespace Vexmor {
class AudioController;
template <class TO>
class EventSubscriberMonoLocal;
class LevelEvent;
}  // namespace Vexmor
class HitInformation;
class LevelCharacterTakeDamageEvent;
class LevelItemPlayer;

namespace FPC {

class FireButtonWrapper;
class LevelGun;
class RestoreRentButton;

// A crosshair of four bars around the centre: gap and size in pixels, one colour, turnable about the screen axis.
class CrosshairDrawing : public engine::Component {
public:
    static void Describe(engine::Fields<CrosshairDrawing>& f);
    int _gap = 6;
    int _size = 10;
    float _thickness = 2;
    engine::Color _color{1, 1, 1, 1};
    std::vector<engine::Ref<engine::Image>> _bars;

    int Gap() const { return _gap; }
    int Size() const { return _size; }
    engine::Color Color() const { return _color; }
    void SetGap(int gap);
    void SetSize(int size);
    void SetColor(engine::Color color);
    void EnableImage(bool on);
    void SetAngle(float degrees);
    float Angle() const;

    void Awake() override { Redraw(); }

private:
    void Redraw();
};

class PlayerCrosshair;

class CrosshairEffect : public engine::Component {
public:
    static void Describe(engine::Fields<CrosshairEffect>& f);
    engine::Ref<PlayerCrosshair> _owner;
    // The shadow first, then the marker.
    std::vector<engine::Ref<CrosshairDrawing>> _crosshairs;
    engine::Color _hitColor{1, 1, 1, 1}, _killColor{1, 0.2f, 0.2f, 1};
    int _sizeDelta = 4, _gapDelta = 3, _angleDelta = 10;
    float _hitEffectDuration = 0.3f, _killEffectDuration = 0.6f;

    void ShowEffect(bool isKilling);
    bool Running() const { return _running; }

    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine Marker(bool isKilling);
    void Finish();
    CrosshairDrawing* Drawing(size_t i) const;
    int _startSize = 0, _startGap = 0;
    float _startAngle = 0;
    engine::Color _shadowColor{0, 0, 0, 1};
    engine::RoutineHandle _routine;
    bool _running = false;
};

class PlayerCrosshair : public engine::Component {
public:
    static constexpr int MarkerPool = 6;
    static void Describe(engine::Fields<PlayerCrosshair>& f);
    engine::Ref<CrosshairEffect> _crosshairEffect;
    engine::Ref<engine::Object> _point;
    std::vector<engine::Ref<CrosshairEffect>> Effects;

    void SetShowPoint(bool show);
    void ShowEffect(bool isKilling);
    void ReturnEffect(CrosshairEffect& effect);

    void Start() override;
    void OnDestroy() override;

private:
    void OnTakeDamage(LevelCharacterTakeDamageEvent& e);
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>> _subscriber;
};

class LevelPlayerUiDamageWarnings : public engine::Component {
public:
    struct Arrow {
        engine::Ref<engine::Object> Pivot;
        engine::Ref<engine::Image> Im;
        engine::Vec3 Place{0};
        engine::Ref<engine::Object> Player;
        engine::RoutineHandle Fade;
        static void Describe(engine::Fields<Arrow>& f);
    };
    static void Describe(engine::Fields<LevelPlayerUiDamageWarnings>& f);
    engine::Ref<LevelItemPlayer> _player;
    std::vector<Arrow> _arrows;

    // The signed angle in degrees from forward to the source at the player's height; positive to the right.
    static float SourceAngle(engine::Vec3 forward, engine::Vec3 position, engine::Vec3 source);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnHit(HitInformation& hit);
    void Reveal(Arrow& arrow, engine::Vec3 place);
    engine::Routine FadeOut(engine::Ref<engine::Object> pivot, engine::Ref<engine::Image> image);
};

class FPItemInfoUI : public engine::Component {
public:
    static constexpr const char* SLASH = "/";
    static void Describe(engine::Fields<FPItemInfoUI>& f);
    engine::Ref<engine::Text> _ammunitionCount, _totalAmmunition, _rentTime;
    engine::Ref<engine::Object> _rentView, _reloadButton;
    engine::Ref<RestoreRentButton> _restoreRentButton;
    engine::Ref<engine::Image> _infinityIcon;
    engine::Ref<FireButtonWrapper> _mainFireButton, _throwButton;

    void RefreshView(LevelGun* gun, int ammunitionCount, int totalAmmunition);
    void RefreshView(LevelGun* gun, int ammunitionCount, int totalAmmunition, long rentTime);
    void RefreshFireButtonsView(bool active);
    void SetActive(bool active);

    void Awake() override;

private:
    // Both forms, the rent view shown only for a rented gun: shown at once rather than hidden and shown again each
    // frame, which switched its elements off and on and laid the whole screen out anew every frame.
    void Refresh(LevelGun* gun, int ammunitionCount, int totalAmmunition, bool rented);

    engine::Ref<engine::Image> _mainFireImage;
    int _ammunitionIsEmpty = -1;
    bool _fireButtonActive = true;
};

}  // namespace FPC
