#pragma once
// The view of the bare hands and of the knife: a fire press swings, and the swing's first frame strikes what lies
// in a sphere just ahead of the player.

#include <string>

#include "game/firstperson/items/ItemManager.h"
#include "game/firstperson/items/LevelGun.h"

namespace engine {
class Animator;
}

namespace FPC {

class Melee : public Weapon {
public:
    static void Describe(engine::Fields<Melee>& f);

    engine::Ref<LevelItemPlayer> Owner;
    std::string collisionSpark_prefab;
    // The hands' own data, for the view that has no knife behind it.
    std::string _handsObject;
    bool fireMelee = false;

    void SetItem(LevelItemEquip* item) override { _item = engine::Ref<LevelKnife>(dynamic_cast<LevelKnife*>(item)); }
    void Fire();
    // The swing sound of a weapon type; empty for none.
    static std::string SwingSound(ItemObject::ItemType type, int n);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    const WeaponObject* Data() const;
    void Strike();

    engine::Ref<engine::Animator> animator;
    engine::Ref<ItemManager> _itemManager;
    bool _isSlowMoActive = false;
    engine::Ref<LevelKnife> _item;
    std::shared_ptr<const WeaponObject> _hands;
    float _currentFireTimer = 0;
};

}  // namespace FPC
