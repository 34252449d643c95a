#pragma once
// Distance activation: each spawned item has a companion trigger; the player's interest zone switches on what it
// covers in Play mode and off what it leaves. The vision blocker is sized to the view distance.

#include "framework/common/Layers.h"
#include "framework/level/LevelMaster.h"
#include "framework/storage/FileStorageString.h"
#include "game/level/GameMode.h"

class LevelItem;
class LevelItemPlayer;

class LevelPlayerInterestItem : public Vexmor::LevelBehaviour {
public:
    static constexpr int CompanionLayer = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::Companion);
    static constexpr float CompanionRadius = 5;

    static LevelPlayerInterestItem* Create(engine::Object& object, bool autoOff);
    void Init(engine::Object& object, bool autoOff);
    void Activate(bool b);
    bool IsActivate = false;
    engine::Object* Tracked() const { return _object.Get(); }
    // Moves the companion to its object, for objects that were placed anew (a restored save).
    void Follow();
    void Update() override;

protected:
    virtual void OnActivate(bool /*b*/) {}
    void OnOnDestroy() override;

private:
    void OnItemDestroyed();
    engine::Ref<engine::Object> _object;
    engine::Ref<LevelItem> _levelItem;
};

class LevelPlayerInterestZone : public engine::Component {
public:
    // The zone's own layer: the only one that the companions meet (the layer table says so).
    static constexpr int ZoneLayer = Vexmor::Layers::GetEnum(Vexmor::Layers::LayersEnum::InterestZone);

    static void Describe(engine::Fields<LevelPlayerInterestZone>& f);
    void Start() override;
    void OnDestroy() override;
    void Refresh();
    void Refresh(Vexmor::FileStorageString::ValueChange&) { Refresh(); }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Off in Edit mode; companions already inside when Play begins wake too.
    void OnChangeMode(GameModeE mode);
    // Follows the player, or the car he sits in while his own body is switched off.
    void LateUpdate() override;

private:
    void Follow();
    float _extraVision = 0;
    // Unset when the zone rides on the player's own object, which the player's input switches with the mode.
    engine::Ref<LevelItemPlayer> _player;
    bool _subscribed = false;
};

class LevelPlayerVisionBlocker : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void Refresh();
    void Refresh(Vexmor::FileStorageString::ValueChange&) { Refresh(); }

private:
    bool _subscribed = false;
};
