#include "game/characters/deaths/CharacterDeathBottleMan.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/common/Layers.h"
#include "game/characters/CharacterRagDoll.h"
#include "game/characters/LevelCharacterPart.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/deaths/CharacterBottle.h"

namespace {
constexpr float CapSeconds = 5;
constexpr float ShardSeconds = 2;
constexpr float LatePushSpeed = 500;
constexpr float LateExplosionSeconds = 3;
constexpr float ImmortalVetoSeconds = 1;
}  // namespace

void CharacterDeathBottleMan::Describe(engine::Fields<CharacterDeathBottleMan>& f) {
    using D = CharacterDeathBottleMan;
    f.Add("PowerReactiveCap", &D::PowerReactiveCap)
        .Add("TorqueReactiveCap", &D::TorqueReactiveCap)
        .Add("MaxTorqueOffset", &D::MaxTorqueOffset)
        .Add("_ragDoll", &D::_ragDoll)
        .Add("_bottle", &D::_bottle)
        .Add("_partBodyBottle", &D::_partBodyBottle)
        .Add("_partHead", &D::_partHead)
        .Add("_glass", &D::_glass)
        .Add("_cap", &D::_cap)
        .Add("_capPivot", &D::_capPivot)
        .Add("_capFirePowerMin", &D::_capFirePowerMin)
        .Add("_capFirePowerMax", &D::_capFirePowerMax);
}

void CharacterDeathBottleMan::Start() {
    CharacterDeath::Start();
    if (auto* head = _partHead.Get())
        head->OnTakeDamageEvent.Add(*this, &CharacterDeathBottleMan::OnTakeDamageHeadEvent);
    if (auto* body = _partBodyBottle.Get())
        body->OnTakeDamageEvent.Add(*this, &CharacterDeathBottleMan::OnTakeDamageMainEvent);
}

float CharacterDeathBottleMan::Shake() const {
    CharacterBottle* b = _bottle.Get();
    return b ? b->ShakePercent : 0.0f;
}

bool CharacterDeathBottleMan::Heavy() const {
    LevelItemCharacter* c = Character();
    return c && c->CurrentVisualState() == LevelItemCharacter::VisualState::Heavy;
}

bool CharacterDeathBottleMan::Seen() const {
    LevelItemCharacter* c = Character();
    return c && c->IsSeen;
}

float CharacterDeathBottleMan::CapPower() const {
    return _capFirePowerMin + engine::math::Clamp01(Shake()) * (_capFirePowerMax - _capFirePowerMin);
}

void CharacterDeathBottleMan::Execute(bool isDeath, bool fireCap, bool explode, bool reactiveCap, bool ragDoll,
                                      bool reactiveBody) {
    if (IsShowed) return;
    ShowDeath(true);
    if (CharacterBottle* b = _bottle.Get()) b->LiquidAmount = 0;
    LevelItemCharacter* c = Character();
    if (isDeath && c) c->Death();
    bool dropFailed = ragDoll && DropFailed();
    // The cap goes first: the burst hides the body, after which a cap would no longer fire.
    if (fireCap) MakeFireCup(reactiveCap);
    if (explode || dropFailed) MakeExplodeGlass();
    if (reactiveBody) MakeReactiveBody();
}

bool CharacterDeathBottleMan::DropFailed() {
    CharacterRagDoll* r = _ragDoll.Get();
    if (!r) return true;
    r->Drop(false);
    return r->CurrentState() != CharacterRagDoll::State::RagDoll || r->IsGettingUp();
}

void CharacterDeathBottleMan::OnTakeDamageHeadEvent(HitInformation& hit) {
    LevelCharacterPartSelfHealth* head = _partHead.Get();
    if (IsShowed || !head || head->Health() > 0) return;
    // Every shake below a full one fires the cap and makes a rocket, 0.7 included.
    if (!Heavy())
        Execute(true, false, true, false, false, false);
    else if (Shake() < 1)
        Execute(true, true, false, true, false, false);
    else
        Execute(true, true, true, false, false, false);
    StartRoutine(LatePush(hit.Direction));
}

engine::Routine CharacterDeathBottleMan::LatePush(engine::Vec3 direction) {
    LevelCharacterPartSelfHealth* head = _partHead.Get();
    if (!head || !head->GetObject().Parent()) co_return;
    engine::Ref<engine::Object> parent(head->GetObject().Parent());
    co_await engine::WaitSeconds(0.01f);
    engine::Rigidbody* r = parent.Get() ? parent->GetComponent<engine::Rigidbody>() : nullptr;
    if (!r) co_return;
    r->SetVelocity(direction * LatePushSpeed);
    co_await engine::WaitSeconds(0.01f);
}

void CharacterDeathBottleMan::OnTakeDamageMainEvent(HitInformation& /*hit*/) {
    if (IsShowed) return;
    if (Shake() >= 1) Execute(true, false, false, false, true, true);
    // Below a full shake the bottle only sprays, which the effects show.
}

void CharacterDeathBottleMan::OnPartTakeDamageEvent(LevelCharacterPart& /*part*/, HitInformation& /*hit*/) {
    // Short sprays on limbs are the effects' to show.
}

void CharacterDeathBottleMan::OnTryDestroyPart(LevelCharacterPart& part) {
    if (!IsChestBone(part.Bone) || part.IsImmortal()) return;
    LevelItemCharacter* c = Character();
    if (!c) return;
    if (IsCritical() || (c->IsDead && IsShowed)) {
        ShowDeath(true);
        MakeExplodeGlass();
        return;
    }
    if (c->CurrentVisualState() != LevelItemCharacter::VisualState::Light) {
        for (auto& p : part.ConnectedParts())
            if (LevelCharacterPart* cp = p.Get()) cp->SetImmortal(static_cast<int>(ImmortalVetoSeconds));
        part.SetImmortal(static_cast<int>(ImmortalVetoSeconds));
        Execute(true, false, false, false, true, false);
    } else {
        Execute(true, false, true, false, false, false);
    }
}

void CharacterDeathBottleMan::OnDestroyPart(LevelCharacterPart& part) {
    if (IsShowed) return;
    LevelItemCharacter* c = Character();
    if (!c) return;
    if (c->IsNoLegs)
        Execute(true, false, false, false, true, false);
    else if (IsHeadBone(part.Bone) || IsChestBone(part.Bone))
        Execute(true, true, false, false, true, false);
}

void CharacterDeathBottleMan::MakeExplodeGlass() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->CutPart(BoneType::Chest);
    if (!Seen()) return;
    if (Heavy()) {
        float f = CapPower();
        auto& random = GetWorld().Random();
        for (auto& g : _glass) {
            engine::Object* shard = g.Get();
            if (!shard) continue;
            shard->SetActive(true);
            shard->SetParent(nullptr);
            if (auto* r = shard->GetComponent<engine::Rigidbody>()) {
                engine::Vec2 v = random.InsideUnitCircle(), s = random.InsideUnitCircle();
                r->SetVelocity({f * v.x, f * (v.y + 1), 0});
                r->SetAngularVelocity(engine::Vec3(3 * f * s.x, 3 * f * s.y, 0) * 57.29578f);
            }
            GetWorld().Destroy(*shard, ShardSeconds);
        }
    }
    c->Show(false, true);
}

void CharacterDeathBottleMan::MakeFireCup(bool reactiveCap) {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->CutPart(BoneType::Head);
    if (!Seen()) return;
    if (!Heavy()) {
        MakeExplodeGlass();
        return;
    }
    if (CharacterRagDoll* r = _ragDoll.Get()) r->Drop(false);
    if (reactiveCap) MakeReactiveCap();
    engine::Object* pivot = _capPivot.Get();
    if (_cap.empty() || !pivot) return;
    engine::Object* cap = GetWorld().Instantiate(_cap, pivot->Position(), engine::Quat(1, 0, 0, 0));
    if (!cap) return;
    cap->SetLayer(Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::GroundTrash));
    cap->SetRotation(engine::math::FromToRotation(engine::math::Up, pivot->Up()));
    cap->SetLocalScale(c->GetObject().LocalScale());
    float f = CapPower();
    if (auto* r = cap->GetComponent<engine::Rigidbody>()) {
        engine::Vec2 s = GetWorld().Random().InsideUnitCircle();
        r->SetAngularVelocity(engine::Vec3(f * s.x, f * s.y, 0) * 57.29578f);
        r->SetVelocity(cap->Up() * f);
    }
    GetWorld().Destroy(*cap, CapSeconds);
}

void CharacterDeathBottleMan::MakeReactiveCap() {
    LevelItemCharacter* c = Character();
    if (!c) return;
    c->CutPart(BoneType::Head);
    if (CharacterRagDoll* r = _ragDoll.Get()) r->Drop(false);
    LevelCharacterPartSelfHealth* body = _partBodyBottle.Get();
    if (!body || body->IsDestroyed()) return;
    float k = c->IsDead ? 1.0f : 20.0f;
    auto& fly = body->GetObject().AddComponent<ReactiveFly>();
    fly.Power = PowerReactiveCap * 1000 * k;
    fly.PowerTorque = TorqueReactiveCap * 45 * k;
    fly.MaxTorqueOffset = MaxTorqueOffset;
    fly.LifeTime = 3;
    fly.Delay = 0.5f;
    HipsAsTrigger();
}

void CharacterDeathBottleMan::HipsAsTrigger() {
    LevelItemCharacter* c = Character();
    LevelCharacterPart* hips = c ? c->GetLimb(BoneType::Hips) : nullptr;
    if (auto* col = hips ? hips->GetObject().GetComponent<engine::Collider>() : nullptr) col->SetTrigger(true);
}

void CharacterDeathBottleMan::MakeReactiveBody() {
    if (!Heavy() || !Seen()) {
        MakeExplodeGlass();
        return;
    }
    if (CharacterRagDoll* r = _ragDoll.Get()) r->Drop(false);
    Invoke("LateDestroyExplosion", LateExplosionSeconds, [this] { LateDestroyExplosion(); });
    LevelCharacterPartSelfHealth* body = _partBodyBottle.Get();
    if (body && !body->IsDestroyed()) HipsAsTrigger();
}

void CharacterDeathBottleMan::LateDestroyExplosion() {
    if (!_partBodyBottle.Get() || Shake() < 1) return;
    MakeExplodeGlass();
    MakeFireCup(false);
}

void CharacterDeathBottleMan::OnDeadEvent() {
    if (IsShowed) return;
    engine::Log::Debug("No animation death {}", GetObject().Name());
    MakeExplodeGlass();
    ShowDeath(true);
    if (LevelItemCharacter* c = Character()) c->Show(false, true);
}

void ReactiveFly::Start() {
    TotalPowerMultiplier = 1;
    engine::Rigidbody* r = GetObject().GetComponent<engine::Rigidbody>();
    if (!r) r = &GetObject().AddComponent<engine::Rigidbody>();
    _rigid = engine::Ref<engine::Rigidbody>(r);
    auto& random = GetWorld().Random();
    _torqueDirection = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    double now = GetWorld().Time().Time();
    _changeDirectionTime = now + 0.5 + Delay;
    _startDelay = now + Delay;
}

void ReactiveFly::Update() {
    double now = GetWorld().Time().Time();
    engine::Rigidbody* r = _rigid.Get();
    if (now < _startDelay || !r) return;
    float dt = GetWorld().Time().DeltaTime();
    _tempLTime += dt;
    if (!_secondPhase) {
        // The spray's power rises along the flight: a straight ramp until a curve is authored.
        TotalPowerMultiplier = engine::math::Clamp01(_tempLTime / std::max(LifeTime, 1e-3f));
        LifeTime -= dt;
        auto& random = GetWorld().Random();
        if (Direction == engine::Vec3(0)) {
            auto offset = [&] { return random.Range(0, 100) <= 50 ? MaxTorqueOffset : -MaxTorqueOffset; };
            Direction = GetObject().Right() + engine::Vec3(offset(), offset(), offset());
        } else {
            r->SetVelocity(-Direction * Power * TotalPowerMultiplier);
            if (now > _changeDirectionTime) {
                _changeDirectionTime = now + 0.5;
                Direction = random.InsideUnitSphere();
            }
        }
        r->AddTorque(_torqueDirection * PowerTorque * TotalPowerMultiplier * 300.0f);
        if (_tempLTime > LifeTime) {
            _secondPhase = true;
            _secondPhaseVelocity = r->Velocity() * 5.0f;
        }
        return;
    }
    if (_tempRTime > LifeTime + 3) {
        GetWorld().Destroy(*this);
        return;
    }
    _tempRTime += dt;
    r->SetVelocity(glm::mix(_secondPhaseVelocity, engine::Vec3(0), engine::math::Clamp01(_tempRTime / (LifeTime + 3))));
}
