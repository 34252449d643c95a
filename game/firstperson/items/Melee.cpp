/*
 * Turns a fire press into one timed swing of the hands or the knife, whose first frame plays the
 * animation and sound and deals the blow. The input callback merely raises fireMelee; Update then
 * plays the swing out by running _currentFireTimer down and finally lowers the flag and refills
 * the timer. The timing comes from Data(), which prefers the held knife to the hands' own data.
 * While the view is enabled it keeps the item manager's movement animations off, and it turns them
 * back on when disabled.
 */
#include "game/firstperson/items/Melee.h"

#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "framework/audio/AudioController.h"
#include "framework/managers/GameManager.h"
#include "game/firstperson/input/InputManager.h"
#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/ViewModelMotion.h"
#include "game/firstperson/movement/Locomotion.h"
#include "game/firstperson/ui/CombatHud.h"
#include "game/firstperson/ui/UIManager.h"
#include "game/level/LevelMessages.h"
#include "game/level/master/LevelMasterWrapper.h"

namespace FPC {

namespace {
// Every layer but 2 (what rays ignore), 6 and 18.
constexpr uint32_t StrikeMask = ~((1u << 2) | (1u << 6) | (1u << 18));
// One amount for hands and knife alike; Strike does not read the weapon's own damage.
constexpr int StrikeDamage = 5;
}  // namespace

void Melee::Describe(engine::Fields<Melee>& f) {
    f.Add("Owner", &Melee::Owner)
        .Add("collisionSpark_prefab", &Melee::collisionSpark_prefab)
        .Add("_handsObject", &Melee::_handsObject);
}

// Only the hand strike uses n, so n = 2 gives "SND_Player_melee_2"; an empty result tells Update
// to play nothing.
std::string Melee::SwingSound(ItemObject::ItemType type, int n) {
    if (type == ItemObject::ItemType::HandStrike) return "SND_Player_melee_" + std::to_string(n);
    if (type == ItemObject::ItemType::Knife) return "WeaponKnifeSwing";
    return "";
}

// Falls back to the hands when no knife is set, when it is gone, or when its weapon data did not
// load; null if the hands have no data either.
const WeaponObject* Melee::Data() const {
    if (const LevelKnife* k = _item.Get(); k && k->Weapon()) return k->Weapon();
    return _hands.get();
}

void Melee::Awake() {
    _itemManager = GetObject().GetComponentInParent<ItemManager>(true);
    animator = GetObject().GetComponentInChildren<engine::Animator>(true);
    _hands = std::dynamic_pointer_cast<const WeaponObject>(LoadItemObject(GetWorld(), _handsObject));
}

void Melee::Start() {
    if (!Owner && _itemManager) Owner = engine::Ref<LevelItemPlayer>(_itemManager->LevelPlayerController());
    const WeaponObject* w = Data();
    // The timer must start full, because Update recognises a new swing by the timer being equal to
    // timeBetweenShots.
    _currentFireTimer = w ? w->timeBetweenShots : 0;
    if (_itemManager) _itemManager->PlayMovementAnimations(false);
    LevelItemPlayer* owner = Owner.Get();
    if (!owner || !owner->inputManager) return;
    // The callback stays in the input manager's list, so it holds a Ref and checks it rather than
    // keeping a bare pointer to a view that may be gone.
    engine::Ref<Melee> self(this);
    owner->inputManager->onFireInputDown.emplace_back([self] {
        if (auto* s = self.Get()) s->Fire();
    });
}

void Melee::OnEnable() {
    if (!_itemManager) _itemManager = GetObject().GetComponentInParent<ItemManager>(true);
    if (_itemManager) _itemManager->PlayMovementAnimations(false);
    // A melee weapon has no magazine to show.
    UIManager* screen = _itemManager ? _itemManager->UIReference.Get() : nullptr;
    if (auto* info = screen ? screen->FPItemInfoUI.Get() : nullptr) info->SetActive(false);
}

void Melee::OnDisable() {
    if (_itemManager) _itemManager->PlayMovementAnimations(true);
}

// A press during a swing is dropped, not queued. The active check is needed because the callback
// also runs while another view is in hand.
void Melee::Fire() {
    if (!fireMelee && GetObject().ActiveInHierarchy()) fireMelee = true;
}

void Melee::Update() {
    LevelItemPlayer* owner = Owner.Get();
    const WeaponObject* w = Data();
    if (!owner || owner->IsUnControlled || !w) return;
    const float scale = GetWorld().Time().TimeScale();
    // A scale of 0 is a stopped clock and counts as normal speed here; 0.3, for example, counts as
    // slow.
    const bool slow = scale != 0 && scale != 1;
    if (slow != _isSlowMoActive) {
        _isSlowMoActive = slow;
        if (animator) animator->SetSpeed(slow && _itemManager ? _itemManager->SlowMoAnimatorSpeed : 1);
    }
    if (!fireMelee) {
        if (animator) animator->SetInteger("State", owner->playerState && owner->playerState->running ? 1 : 0);
        return;
    }
    if (_currentFireTimer > 0) {
        // Exact equality is meant: the timer was copied from this same field, so the two match
        // until the first subtraction. With 0.5 and frames of 0.1, the blow falls at 0.5 and not
        // at 0.4 or below.
        if (_currentFireTimer == w->timeBetweenShots) {
            if (animator) {
                animator->SetInteger("State", 2);
                animator->Play("Fire", 0, 0);
            }
            if (auto* audio = Vexmor::GameManager::FindController<Vexmor::AudioController>(GetWorld())) {
                const std::string id = SwingSound(w->Type, GetWorld().Random().Range(1, 4));
                if (!id.empty()) audio->PlayOneShot(id, 1);
            }
            Strike();
        }
        _currentFireTimer -= GetWorld().Time().DeltaTime();
        return;
    }
    // The swing is over: the flag drops so a new press counts, and the full timer readies the next
    // first frame. A weapon needs a timeBetweenShots above zero, or a press comes straight here
    // without a blow.
    fireMelee = false;
    _currentFireTimer = w->timeBetweenShots;
}

void Melee::Strike() {
    auto* physics = GetWorld().GetSystem<engine::PhysicsSystem>();
    LevelItemPlayer* owner = Owner.Get();
    if (!physics || !owner) return;
    engine::Log::Debug("{} struck", GetObject().Name());
    // One unit ahead with radius 1, the sphere reaches from the view's own position to two units
    // in front of it.
    const engine::Vec3 centre = GetObject().Position() + GetObject().Forward();
    // A damageable found through several colliders takes the damage once per swing.
    std::set<IWeaponDamageable*> struck;
    for (engine::Collider* c : physics->OverlapSphere(centre, 1, StrikeMask)) {
        // Only a damageable on the collider's own object: a child collider without one is not struck.
        auto* d = c->GetObject().GetComponent<IWeaponDamageable>();
        if (!d || struck.contains(d) || d->GetEntity() == owner) continue;
        struck.insert(d);
        HitInformation hit;
        hit.Damage = StrikeDamage;
        hit.Type = HitInformation::HitType::HandStrike;
        hit.Direction = GetObject().Forward();
        hit.Owner = owner;
        d->Damage(hit);
        // The spark appears at the centre of the sphere, not on the thing struck, and once for
        // each damageable.
        if (!collisionSpark_prefab.empty())
            GetWorld().Instantiate(collisionSpark_prefab, centre, engine::Quat{1, 0, 0, 0});
    }
    // A swing that hits nothing sends no message to the level.
    if (struck.empty()) return;
    if (auto* master = owner->GetMaster<LevelMasterWrapper>()) {
        LevelPlayerFire message(master, owner, nullptr);
        message.Place = owner->GetObject().Position();
        master->EventManager().Publish(message);
    }
}

}  // namespace FPC
