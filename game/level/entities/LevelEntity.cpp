/*
 * Gives an entity's reference points, falling back to its own object where no separate one is set,
 * and runs the start-up of its modules in two phases. OnStart leads to Initialize, which may also
 * be called earlier by other code because it takes effect once. Modules go first in each phase and
 * the entity's own hook follows, with an event closing the phase. AddModule takes in a module at
 * run time and shares the _modules list with that start-up.
 */
#include "game/level/entities/LevelEntity.h"

#include <algorithm>

#include "engine/scene/Object.h"

void LevelEntity::Describe(engine::Fields<LevelEntity>& f) {
    f.Add("_center", &LevelEntity::_center)
        .Add("_top", &LevelEntity::_top)
        .Add("_bottom", &LevelEntity::_bottom)
        .Add("_graphic", &LevelEntity::_graphic)
        .Add("_moduleTransform", &LevelEntity::_moduleTransform)
        .Add("_modules", &LevelEntity::_modules)
        .Add("_tags", &LevelEntity::_tags)
        .Add("IsSeen", &LevelEntity::IsSeen);
}

engine::Vec3 LevelEntity::Position() const { return GetObject().Position(); }

engine::Vec3 LevelEntity::BottomPosition() const { return _bottom ? _bottom->Position() : GetObject().Position(); }

engine::Vec3 LevelEntity::CenterPosition() const { return Center().Position(); }

engine::Vec3 LevelEntity::TopPosition() const { return _top ? _top->Position() : GetObject().Position(); }

engine::Object& LevelEntity::Center() const { return _center ? *_center : GetObject(); }

engine::Object& LevelEntity::ModuleTransform() const { return _moduleTransform ? *_moduleTransform : GetObject(); }

void LevelEntity::ShowGraphic(bool show) {
    for (auto& g : _graphic)
        if (engine::Object* o = g.Get()) o->SetActive(show);
}

void LevelEntity::Initialize() {
    if (_isInitialized) return;
    // Set before the work, so a module or listener that calls Initialize again from inside returns
    // at once.
    _isInitialized = true;
    // Goes by index because a module's hooks may call AddModule, which can reallocate _modules and
    // would invalidate iterators.
    for (size_t i = 0; i < _modules.size(); ++i)
        if (LevelEntityModule* m = _modules[i].Get()) {
            // A module listed in a template belongs to the entity that lists it, as authoring would have set.
            if (!m->Owner()) m->SetOwner(*this);
            m->Initialize();
        }
    OnInitialize();
    OnInitializeEvent();
    // The first phase has ended for the listed modules, so a late hook can rely on what its
    // siblings set up.
    for (size_t i = 0; i < _modules.size(); ++i)
        if (LevelEntityModule* m = _modules[i].Get()) m->LateInitialize();
    OnLateInitialize();
    OnInitializeFinishEvent();
}

void LevelEntity::AddModule(LevelEntityModule& module) {
    _modules.emplace_back(module);
    // A module on the entity's own object stays where it is.
    if (&module.GetObject() != &GetObject()) module.GetObject().SetParent(&ModuleTransform());
    // The owner comes before Initialize, whose OnSubscribe and OnInitialize hooks may read
    // Owner().
    module.SetOwner(*this);
    module.Initialize();
}

bool LevelEntity::HasTag(EntityTags tag) const { return std::find(_tags.begin(), _tags.end(), tag) != _tags.end(); }

void LevelEntity::SetIsSeen(bool value) {
    if (value == IsSeen) return;
    // Stored before the event, so a listener that reads IsSeen gets the new value.
    IsSeen = value;
    OnSeeEvent(value);
}

void LevelEntity::OnStart() {
    LevelBehaviour::OnStart();
    Initialize();
}

void LevelEntity::OnOnDestroy() {
    LevelBehaviour::OnOnDestroy();
    OnDestroyEvent();
}

void LevelEntityModule::Describe(engine::Fields<LevelEntityModule>& f) { f.Add("_owner", &LevelEntityModule::_owner); }
