/*
 * Draws the combat read-outs and drives their short animations. A damage event caused by the
 * player reaches PlayerCrosshair, which takes an idle CrosshairEffect from its pool; the effect's
 * routine fades two CrosshairDrawings and then hands the effect back. Hits on the player go to
 * LevelPlayerUiDamageWarnings, which reveals an arrow, turns it every frame and fades it.
 * FPItemInfoUI is pushed from outside through RefreshView and remembers its last empty state, so
 * costlier changes happen only when that state flips.
 */
#include "game/firstperson/ui/CombatHud.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioController.h"
#include "framework/events/EventSubscriber.h"
#include "framework/managers/GameManager.h"
#include "game/characters/damage/HitInformation.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/firstperson/ui/TouchButtons.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace FPC {

namespace {

// Both in seconds: an arrow stays solid for ArrowHold and dims over ArrowFade, so it is gone about
// two seconds after its latest hit.
constexpr float ArrowHold = 1;
constexpr float ArrowFade = 1;

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

// ---- the drawing ----

void CrosshairDrawing::Describe(engine::Fields<CrosshairDrawing>& f) {
    f.Add("_gap", &CrosshairDrawing::_gap)
        .Add("_size", &CrosshairDrawing::_size)
        .Add("_thickness", &CrosshairDrawing::_thickness)
        .Add("_color", &CrosshairDrawing::_color)
        .Add("_bars", &CrosshairDrawing::_bars);
}

void CrosshairDrawing::SetGap(int gap) {
    _gap = gap;
    Redraw();
}

void CrosshairDrawing::SetSize(int size) {
    _size = size;
    Redraw();
}

// Recolours the bars without laying them out again. The colour is stored as well, because Redraw
// applies it on the next change of gap or size.
void CrosshairDrawing::SetColor(engine::Color color) {
    _color = color;
    for (auto& bar : _bars)
        if (auto* b = bar.Get()) b->SetColor(color);
}

void CrosshairDrawing::EnableImage(bool on) {
    for (auto& bar : _bars)
        if (auto* b = bar.Get()) b->SetEnabled(on);
}

void CrosshairDrawing::SetAngle(float degrees) { GetObject().SetLocalEulerAngles(engine::Vec3{0, 0, degrees}); }

float CrosshairDrawing::Angle() const { return GetObject().LocalEulerAngles().z; }

void CrosshairDrawing::Redraw() {
    // Up, right, down, left: each bar starts gap pixels from the centre and runs outward for size pixels.
    static constexpr std::array<engine::Vec2, 4> Directions{engine::Vec2{0, 1}, engine::Vec2{1, 0}, engine::Vec2{0, -1},
                                                            engine::Vec2{-1, 0}};
    // A marker's random size change may take the size below zero; the bar then shrinks to no
    // length instead of a negative one.
    const float size = static_cast<float>(std::max(_size, 0));
    for (size_t i = 0; i < _bars.size() && i < Directions.size(); ++i) {
        auto* bar = _bars[i].Get();
        auto* rect = bar ? bar->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        const engine::Vec2 d = Directions[i];
        rect->SetAnchors(engine::Vec2{0.5f});
        // The position is that of the bar's middle, given a centred pivot. With gap 6 and size 10
        // it lies 6 + 5 = 11 out, so the bar covers 6 to 16.
        rect->SetAnchoredPosition(d * (static_cast<float>(_gap) + size * 0.5f));
        rect->SetSizeDelta(d.x != 0 ? engine::Vec2{size, _thickness} : engine::Vec2{_thickness, size});
        bar->SetColor(_color);
    }
}

// ---- the hit markers ----

void CrosshairEffect::Describe(engine::Fields<CrosshairEffect>& f) {
    f.Add("_crosshairs", &CrosshairEffect::_crosshairs)
        .Add("_hitColor", &CrosshairEffect::_hitColor)
        .Add("_killColor", &CrosshairEffect::_killColor)
        .Add("_sizeDelta", &CrosshairEffect::_sizeDelta)
        .Add("_gapDelta", &CrosshairEffect::_gapDelta)
        .Add("_angleDelta", &CrosshairEffect::_angleDelta)
        .Add("_hitEffectDuration", &CrosshairEffect::_hitEffectDuration)
        .Add("_killEffectDuration", &CrosshairEffect::_killEffectDuration)
        .Add("Running", &CrosshairEffect::_running);
}

CrosshairDrawing* CrosshairEffect::Drawing(size_t i) const {
    return i < _crosshairs.size() ? _crosshairs[i].Get() : nullptr;
}

// Keeps the shadow's resting look as the base for both drawings. Marker offsets from these values
// and not from the current ones, otherwise the random changes would add up from hit to hit.
void CrosshairEffect::Awake() {
    auto* shadow = Drawing(0);
    if (shadow) {
        _startGap = shadow->Gap();
        _startSize = shadow->Size();
        _startAngle = shadow->Angle();
        _shadowColor = shadow->Color();
    }
    for (auto& c : _crosshairs)
        if (auto* d = c.Get()) d->EnableImage(false);
}

void CrosshairEffect::ShowEffect(bool isKilling) {
    if (!GetObject().ActiveInHierarchy()) return;
    // Set before the routine starts, so a marker that finished within StartRoutine would not be
    // left flagged as running.
    _running = true;
    _routine = StartRoutine(Marker(isKilling));
}

engine::Routine CrosshairEffect::Marker(bool isKilling) {
    for (auto& c : _crosshairs)
        if (auto* d = c.Get()) d->EnableImage(true);
    const engine::Color color = isKilling ? _killColor : _hitColor;
    const float duration = isKilling ? _killEffectDuration : _hitEffectDuration;
    float time = duration;
    engine::Random& random = GetWorld().Random();
    const int gap = random.Range(-_gapDelta, _gapDelta);
    // A kill marker never shrinks: its size change starts at 0, while a plain hit may go either
    // way.
    const int size = isKilling ? random.Range(0, _sizeDelta) : random.Range(-_sizeDelta, _sizeDelta);
    const float angle = _startAngle + static_cast<float>(random.Range(-_angleDelta, _angleDelta));
    // Marker and shadow get the same gap, size and angle, so they stay aligned. SetGap and SetSize
    // repaint the bars in their old colour, which the first pass of the loop below replaces before
    // any wait.
    for (int i : {1, 0}) {
        if (auto* d = Drawing(static_cast<size_t>(i))) {
            d->SetGap(_startGap + gap);
            d->SetSize(_startSize + size);
            d->SetAngle(angle);
        }
    }
    // Opacity follows the time left: with a duration of 0.3 and 0.15 left, k is 0.5, and the
    // shadow gets half of its own resting alpha. A duration of zero skips the loop.
    while (time > 0) {
        const float k = duration > 0 ? glm::clamp(time / duration, 0.0f, 1.0f) : 0.0f;
        if (auto* marker = Drawing(1)) marker->SetColor(WithAlpha(color, k));
        if (auto* shadow = Drawing(0)) shadow->SetColor(WithAlpha(_shadowColor, _shadowColor.a * k));
        time -= GetWorld().Time().DeltaTime();
        co_await engine::WaitFrame();
    }
    Finish();
}

// Reached from the routine's end and from OnDisable. The running flag is cleared first, so the
// effect is already idle when its owner takes it back.
void CrosshairEffect::Finish() {
    _running = false;
    for (auto& c : _crosshairs)
        if (auto* d = c.Get()) d->EnableImage(false);
    if (auto* owner = _owner.Get()) owner->ReturnEffect(*this);
}

// Without this, a marker cut short would never return to the owner's pool, since the end of its
// routine is not reached.
void CrosshairEffect::OnDisable() {
    // A routine ends with its object's deactivation: the marker goes back idle.
    if (_running) Finish();
}

void PlayerCrosshair::Describe(engine::Fields<PlayerCrosshair>& f) {
    f.Add("_crosshairEffect", &PlayerCrosshair::_crosshairEffect)
        .Add("_point", &PlayerCrosshair::_point)
        .Add("Effects", &PlayerCrosshair::Effects);
    f.Action("ShowEffect", &PlayerCrosshair::ShowEffect);
}

void PlayerCrosshair::SetShowPoint(bool show) {
    if (auto* p = _point.Get()) p->SetActive(show);
}

void PlayerCrosshair::Start() {
    if (auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(GetWorld())) {
        _subscriber =
            std::make_unique<Vexmor::EventSubscriberMonoLocal<Vexmor::LevelEvent>>(*this, master->EventManager());
        _subscriber->Subscribe<LevelCharacterTakeDamageEvent>(
            Vexmor::EventHandler<LevelCharacterTakeDamageEvent>(this, &PlayerCrosshair::OnTakeDamage));
    }
    // The template itself stays out of the pool; its copies are put under the same parent, so they
    // are drawn in the same place.
    CrosshairEffect* tmpl = _crosshairEffect.Get();
    if (!tmpl) return;
    for (int i = 0; i < MarkerPool; ++i) {
        engine::Object* copy = GetWorld().Instantiate(tmpl->GetObject(), tmpl->GetObject().Parent());
        auto* effect = copy ? copy->GetComponent<CrosshairEffect>() : nullptr;
        if (!effect) continue;
        // Finish returns an effect through this reference; a copy without it would be used once
        // and lost to the pool.
        effect->_owner = engine::Ref<PlayerCrosshair>(this);
        Effects.emplace_back(effect);
    }
}

void PlayerCrosshair::OnDestroy() {
    if (_subscriber) _subscriber->Destroy();
}

void PlayerCrosshair::OnTakeDamage(LevelCharacterTakeDamageEvent& e) {
    // Only damage dealt by a LevelItemPlayer counts; an event with no source fails the cast too
    // and is ignored.
    if (!dynamic_cast<LevelItemPlayer*>(e.From().Get())) return;
    if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld()))
        audio->PlayOneShot(fmt::format("bullet_impact_body_thump_{}", GetWorld().Random().Range(1, 3)), 1);
    ShowEffect(e.IsKilling());
}

// Takes the effect off the list before starting it, so that a return during the call is kept.
// References whose effect is gone are dropped and the next is tried. With every effect in use the
// hit simply gets no marker.
void PlayerCrosshair::ShowEffect(bool isKilling) {
    while (!Effects.empty()) {
        engine::Ref<CrosshairEffect> first = Effects.front();
        Effects.erase(Effects.begin());
        if (auto* effect = first.Get()) {
            effect->ShowEffect(isKilling);
            return;
        }
    }
}

// An effect listed twice could be handed to two hits at once, and two routines would then drive
// the same drawings.
void PlayerCrosshair::ReturnEffect(CrosshairEffect& effect) {
    for (auto& e : Effects)
        if (e.Get() == &effect) return;
    Effects.emplace_back(&effect);
}

// ---- the damage arrows ----

void LevelPlayerUiDamageWarnings::Arrow::Describe(engine::Fields<Arrow>& f) {
    f.Add("Pivot", &Arrow::Pivot).Add("Im", &Arrow::Im);
}

void LevelPlayerUiDamageWarnings::Describe(engine::Fields<LevelPlayerUiDamageWarnings>& f) {
    f.Add("_player", &LevelPlayerUiDamageWarnings::_player).Add("_arrows", &LevelPlayerUiDamageWarnings::_arrows);
}

float LevelPlayerUiDamageWarnings::SourceAngle(engine::Vec3 forward, engine::Vec3 position, engine::Vec3 source) {
    // The source is brought to the player's height, so a shooter on a roof and one at its foot
    // give the same direction.
    const engine::Vec3 t{source.x, position.y, source.z};
    engine::Vec3 d = t - position;
    // A source right at the player's place has no direction; the zero vector makes norms 0 below,
    // and the angle returned is 0.
    d = glm::length(d) < 1e-5f ? engine::Vec3{0} : glm::normalize(d);
    const float norms = glm::length(forward) * glm::length(d);
    if (norms < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
    const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(forward, d) / norms, -1.0f, 1.0f)));
    // The cosine loses the side, so the cross product restores it: facing +z, a source toward +x
    // has a positive y and gives 90, one toward -x gives -90.
    return glm::cross(forward, d).y < 0 ? -angle : angle;
}

void LevelPlayerUiDamageWarnings::Start() {
    auto* player = _player.Get();
    if (!player) return;
    player->OnTakeDamageEvent.Add(*this, &LevelPlayerUiDamageWarnings::OnHit);
    for (Arrow& a : _arrows) a.Player = engine::Ref<engine::Object>(&player->GetObject());
}

void LevelPlayerUiDamageWarnings::OnDestroy() {
    if (auto* player = _player.Get()) player->OnTakeDamageEvent.Remove(*this, &LevelPlayerUiDamageWarnings::OnHit);
}

// Fades end with the object's deactivation, so an arrow showing at that moment would otherwise
// reappear and stay lit.
void LevelPlayerUiDamageWarnings::OnEnable() {
    for (Arrow& a : _arrows) {
        StopRoutine(a.Fade);
        if (auto* p = a.Pivot.Get()) p->SetActive(false);
    }
}

void LevelPlayerUiDamageWarnings::OnHit(HitInformation& hit) {
    if (_arrows.empty()) return;
    // The attacker's position is taken once, at the hit; the arrow keeps pointing there even if
    // the attacker moves on.
    const engine::Vec3 place = hit.Owner ? hit.Owner->Position() : hit.Place;
    Reveal(_arrows.front(), place);
    // Reused oldest first.
    std::rotate(_arrows.begin(), _arrows.begin() + 1, _arrows.end());
}

void LevelPlayerUiDamageWarnings::Reveal(Arrow& arrow, engine::Vec3 place) {
    arrow.Place = place;
    if (auto* p = arrow.Pivot.Get()) p->SetActive(true);
    // The earlier fade must stop first, or it would go on dimming the arrow and hide it in the
    // middle of the new showing.
    StopRoutine(arrow.Fade);
    if (auto* im = arrow.Im.Get()) im->SetColor(WithAlpha(im->GetColor(), 1));
    arrow.Fade = StartRoutine(FadeOut(arrow.Pivot, arrow.Im));
}

// Takes the references and not the Arrow, because OnHit rotates the vector and an Arrow held by
// reference would become a different one during the waits.
engine::Routine LevelPlayerUiDamageWarnings::FadeOut(engine::Ref<engine::Object> pivot,
                                                     engine::Ref<engine::Image> image) {
    co_await engine::WaitSeconds(ArrowHold);
    float t = 0;
    while (t < ArrowFade) {
        t += GetWorld().Time().DeltaTime();
        if (auto* im = image.Get()) im->SetColor(WithAlpha(im->GetColor(), 1 - glm::clamp(t / ArrowFade, 0.0f, 1.0f)));
        co_await engine::WaitFrame();
    }
    if (auto* p = pivot.Get()) p->SetActive(false);
}

void LevelPlayerUiDamageWarnings::Update() {
    for (Arrow& a : _arrows) {
        engine::Object* pivot = a.Pivot.Get();
        engine::Object* player = a.Player.Get();
        if (!pivot || !player || !pivot->ActiveInHierarchy()) continue;
        // Worked out anew each frame, since the player turns while the arrow shows. A source 90
        // degrees to the right sets the pivot's z to -90.
        const float angle = SourceAngle(player->Forward(), player->Position(), a.Place);
        pivot->SetLocalEulerAngles(engine::Vec3{0, 0, -angle});
    }
}

// ---- the ammunition panel ----

void FPItemInfoUI::Describe(engine::Fields<FPItemInfoUI>& f) {
    f.Add("_ammunitionCount", &FPItemInfoUI::_ammunitionCount)
        .Add("_totalAmmunition", &FPItemInfoUI::_totalAmmunition)
        .Add("_rentTime", &FPItemInfoUI::_rentTime)
        .Add("_rentView", &FPItemInfoUI::_rentView)
        .Add("_infinityIcon", &FPItemInfoUI::_infinityIcon)
        .Add("_restoreRentButton", &FPItemInfoUI::_restoreRentButton)
        .Add("_reloadButton", &FPItemInfoUI::_reloadButton)
        .Add("_mainFireButton", &FPItemInfoUI::_mainFireButton)
        .Add("_throwButton", &FPItemInfoUI::_throwButton);
}

// Looks up the picture in the fire button's first child once; if there is none, the tint is
// skipped later.
void FPItemInfoUI::Awake() {
    auto* fire = _mainFireButton.Get();
    engine::Object* first = fire && fire->GetObject().ChildCount() > 0 ? &fire->GetObject().Child(0) : nullptr;
    if (auto* image = first ? first->GetComponent<engine::Image>() : nullptr)
        _mainFireImage = engine::Ref<engine::Image>(image);
}

void FPItemInfoUI::RefreshView(LevelGun* gun, int ammunitionCount, int totalAmmunition) {
    Refresh(gun, ammunitionCount, totalAmmunition, false);
}

void FPItemInfoUI::Refresh(LevelGun* gun, int ammunitionCount, int totalAmmunition, bool rented) {
    // A negative total stands for endless ammunition: the icon shows and the total is a bare
    // slash. A total of 30 reads "/30".
    if (auto* icon = _infinityIcon.Get()) icon->SetEnabled(totalAmmunition < 0);
    if (auto* t = _ammunitionCount.Get()) t->SetText(std::to_string(ammunitionCount));
    if (auto* t = _totalAmmunition.Get())
        t->SetText(std::string(SLASH) + (totalAmmunition < 0 ? std::string() : std::to_string(totalAmmunition)));
    if (auto* o = _rentView.Get()) o->SetActive(rented);
    // Endless ammunition is never empty, as its total is below zero and not 0, even with an empty
    // magazine.
    const bool empty = ammunitionCount == 0 && totalAmmunition == 0;
    // The state starts at -1, which matches neither 0 nor 1, so the first refresh goes through
    // whatever the count.
    if (static_cast<int>(empty) != _ammunitionIsEmpty) {
        _ammunitionIsEmpty = empty ? 1 : 0;
        // Zero green and blue turn the white text red.
        const float c = empty ? 0.0f : 1.0f;
        for (auto* t : {_ammunitionCount.Get(), _totalAmmunition.Get()})
            if (t) t->SetColor(engine::Color{1, c, c, 1});
        if (auto* o = _reloadButton.Get()) o->SetActive(!empty);
        if (auto* refill = _restoreRentButton.Get()) refill->SetActive(empty, gun);
    }
    RefreshFireButtonsView(!empty);
}

void FPItemInfoUI::RefreshView(LevelGun* gun, int ammunitionCount, int totalAmmunition, long rentTime) {
    Refresh(gun, ammunitionCount, totalAmmunition, true);
    if (auto* t = _rentTime.Get()) {
        // Minutes are not folded into hours: 125 reads "02:05" and 3725 reads "62:05". Zero and
        // anything below read "0".
        const long seconds = std::max(rentTime, 0L);
        t->SetText(seconds == 0 ? std::string("0") : fmt::format("{:02}:{:02}", seconds / 60, seconds % 60));
    }
}

// Swaps the two buttons, which both send the same fire input. The guard matters because Refresh
// calls this each time.
void FPItemInfoUI::RefreshFireButtonsView(bool active) {
    if (active == _fireButtonActive) return;
    _fireButtonActive = active;
    if (auto* image = _mainFireImage.Get())
        image->SetColor(active ? engine::Color{1, 1, 1, 1} : engine::Color{1, 0, 0, 0.25f});
    if (auto* fire = _mainFireButton.Get()) {
        if (active) {
            fire->SetEnabled(true);
        } else {
            // Releases the trigger at the switch, so a finger still down does not keep the fire
            // input held on an empty gun.
            fire->SimulateInput(false);
            fire->SetEnabled(false);
        }
    }
    if (auto* thrower = _throwButton.Get()) {
        // The throw button may be hidden under a finger, so its press is released first.
        if (active) thrower->SimulateInput(false);
        thrower->GetObject().SetActive(!active);
    }
}

void FPItemInfoUI::SetActive(bool active) {
    GetObject().SetActive(active);
    if (active) return;
    // Puts the fire button back to its usable state and forgets the empty state, so the next
    // Refresh applies colours and buttons in full for whichever gun is then shown.
    RefreshFireButtonsView(true);
    _ammunitionIsEmpty = -1;
}

}  // namespace FPC
