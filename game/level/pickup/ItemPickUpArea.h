#pragma once
// Pick-up areas: a gun or car placed with the map floats or stands on a marked spot with its price; the player
// walks in (a gun) or uses it (a car), pays in tickets, and a gun's area comes back after a cooldown.

#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"
#include "game/firstperson/interaction/CameraRayCast.h"
#include "game/level/entities/LevelEntity.h"

namespace engine {
class Text;
class Collider;
}  // namespace engine
class LevelItem;
class LevelItemPlayer;
class ItemPickUpArea;

class CharacterPickUpModule : public LevelEntityModule {
public:
    static constexpr const char* AreaTemplate = "ItemPickUpArea";
    static void Describe(engine::Fields<CharacterPickUpModule>& f);

    bool UsePickUpArea = false;
    void Init();
    void SetPickUpArea(bool value) { UsePickUpArea = value; }
    void SetRentTime(int value) { _rentTime = value; }
    int RentTime() const { return _rentTime; }
    int QuantityMultiplier() const { return _quantityMultiplier; }
    ItemPickUpArea* Area() const;

protected:
    void OnInitialize() override;

private:
    int _ticketCost = 0;
    int _rentTime = 300;
    int _quantityMultiplier = 1;
    int _pickUpCooldown = 10;
    engine::Ref<ItemPickUpArea> _area;
};

class ItemPickUpArea : public Vexmor::LevelBehaviour, public FPC::IInteractable {
public:
    static constexpr int MaxStatus = 4;
    static void Describe(engine::Fields<ItemPickUpArea>& f);

    void Init(LevelItem& item, int ticketCost, int cooldown);
    void SetView();
    // A car waits for the interact button; a gun is taken by walking in.
    bool IsCanInteract() override;
    void Interact(LevelItemPlayer* player) override;
    bool TryGet(LevelItemPlayer* player);
    bool IsInFront() const;
    int Status() const { return _status; }
    bool IsCoolingDown() const { return _coolingDown; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Update() override;
    void OnEnable() override { SetView(); }

protected:
    void OnStart() override;

private:
    bool HandOverGun();
    bool HandOverCar(LevelItemPlayer* player);
    // Offers the area to the player's camera ray while the player stands in a car's area, or takes it back.
    void OfferToRay(LevelItemPlayer* player, bool offer);
    void OnItemInterest(bool active);
    bool PlayerInDetector() const;
    engine::Routine Cooldown(int seconds);
    engine::Ref<engine::Text> _costText;
    engine::Ref<engine::Object> _infoView;
    engine::Ref<engine::Object> _costView;
    std::vector<std::string> _areaPrefabs;
    engine::Ref<engine::Collider> _detectCollider;
    engine::Ref<LevelItem> _levelItem;
    engine::Ref<engine::Object> _area;
    int _cost = 0;
    int _status = 0;
    int _lastStatus = -1;
    engine::Vec3 _startPos{0};
    float _groundY = 0;
    int _cooldown = 0;
    engine::RoutineHandle _hideOnTime;
    double _floatStart = 0;
    bool _coolingDown = false;
    // The player stood in the area when its cooldown ended; he is asked again once he has left.
    bool _waitForLeave = false;
};
