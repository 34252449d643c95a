#pragma once
// A level object with a body in the world: reference points, graphics shown together, ordered modules that
// initialise once, tags, a "seen" flag, and hooks for its own start and for mode switches.

#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "framework/level/LevelMaster.h"
#include "game/level/GameMode.h"

class LevelEntityModule;

// What a shot leaves on an entity it hurt, besides the damage.
enum class ShotMark {
    // Nothing: a barrel or a mine answers the hit itself.
    None,
    // The sound of the surface struck, and no hole: the player, a head.
    Sound,
    // A hole that follows the part struck: limbs and characters.
    Hole,
    // A hole, the sparks of a machine and the sound of its surface: cars.
    HoleAndSparks,
};

class LevelEntity : public Vexmor::LevelBehaviour {
public:
    enum class EntityTags { Wall = 0 };

    static void Describe(engine::Fields<LevelEntity>& f);

    engine::Event<> OnInitializeEvent;
    engine::Event<> OnInitializeFinishEvent;
    engine::Event<> OnDestroyEvent;
    engine::Event<bool> OnSeeEvent;

    bool IsSeen = false;

    virtual engine::Vec3 Position() const;
    virtual engine::Vec3 BottomPosition() const;
    virtual void ShowGraphic(bool show);
    virtual void SetGameMode(GameModeE /*mode*/) {}
    // The entity this one stands for when hits are compared.
    virtual LevelEntity* ReferenceObject() { return this; }
    virtual ShotMark MarkOfShot() const { return ShotMark::None; }

    // Runs once; later calls do nothing.
    void Initialize();
    void AddModule(LevelEntityModule& module);
    template <class T>
    T* GetModule() const {
        for (const auto& m : _modules)
            if (auto* t = dynamic_cast<T*>(m.Get())) return t;
        return nullptr;
    }
    bool HasTag(EntityTags tag) const;
    void SetIsSeen(bool value);

    engine::Vec3 CenterPosition() const;
    engine::Vec3 TopPosition() const;
    engine::Object& Center() const;
    engine::Object& ModuleTransform() const;
    std::vector<engine::Ref<engine::Object>>& Graphic() { return _graphic; }
    bool IsInitialized() const { return _isInitialized; }

protected:
    void OnOnDestroy() override;
    void OnStart() override;
    virtual void OnInitialize() {}
    virtual void OnLateInitialize() {}

private:
    engine::Ref<engine::Object> _center;
    engine::Ref<engine::Object> _top;
    engine::Ref<engine::Object> _bottom;
    std::vector<engine::Ref<engine::Object>> _graphic;
    engine::Ref<engine::Object> _moduleTransform;
    std::vector<engine::Ref<LevelEntityModule>> _modules;
    bool _isInitialized = false;
    std::vector<EntityTags> _tags;
};

// A component that belongs to one entity and takes part in its initialisation.
class LevelEntityModule : public engine::Component {
public:
    static void Describe(engine::Fields<LevelEntityModule>& f);

    LevelEntity* Owner() const { return _owner.Get(); }
    void SetOwner(LevelEntity& entity) {
        _owner = engine::Ref<LevelEntity>(entity);
        OnSetOwner();
    }
    void SetOwnerEditor(LevelEntity& entity) { SetOwner(entity); }
    void Initialize() {
        OnSubscribe();
        OnInitialize();
    }
    void LateInitialize() { OnLateInitialize(); }
    void Subscribe() { OnSubscribe(); }
    void UnSubscribe() { OnUnSubscribe(); }

    void OnDestroy() final {
        OnUnSubscribe();
        OnOnDestroy();
    }

protected:
    friend class LevelEntity;
    virtual void OnSetOwner() {}
    virtual void OnOnDestroy() {}
    virtual void OnLateInitialize() {}
    virtual void OnInitialize() {}
    virtual void OnSubscribe() {}
    virtual void OnUnSubscribe() {}

    engine::Ref<LevelEntity> _owner;
};
