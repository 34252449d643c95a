/*
 * Swaps the texture of a face's material by mood, for faces that hold a slot in the world's
 * budget. OnEnable asks for the slot and OnDisable returns it; both SetFace calls check it and end
 * in Show, while Awake calls Show directly. RandomLoop renews the calm face through the same
 * SetFace.
 */
#include "game/characters/face/CharacterFace.h"

#include <algorithm>

#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/characters/CharacterBudgets.h"
#include "game/characters/LevelItemCharacter.h"
#include "game/characters/combat/CharacterCombat.h"

void CharacterFace::Describe(engine::Fields<CharacterFace>& f) {
    using F = CharacterFace;
    f.Add("_character", &F::_character)
        .Add("_render", &F::_render)
        .Add("_facePivot", &F::_facePivot)
        .Add("_faces", &F::_faces)
        .Add("_randomSet", &F::_randomSet);
}

void CharacterFace::Awake() {
    _random.Seed(GetWorld().Random().Next());
    // The first face shows from the start, slot or none.
    if (!_faces.empty()) Show(_faces.front());
    StartRoutine(RandomLoop());
}

void CharacterFace::OnEnable() { CharacterBudgets::Of(GetWorld()).faces.Take(*this); }

// OnDestroy comes through here too, so a destroyed face also gives its slot back.
void CharacterFace::OnDisable() { CharacterBudgets::Of(GetWorld()).faces.Release(*this); }

bool CharacterFace::HoldsSlot() const { return CharacterBudgets::Of(GetWorld()).faces.Holds(*this); }

engine::Object* CharacterFace::RotateTarget() const {
    if (engine::Object* pivot = _facePivot.Get()) return pivot;
    engine::MeshRenderer* r = _render.Get();
    return r ? &r->GetObject() : nullptr;
}

void CharacterFace::Show(const Face& face) {
    engine::MeshRenderer* r = _render.Get();
    if (!r) return;
    // Only the address is kept, so the face must live as long as it is current, and _faces must
    // not be resized after Awake.
    _current = &face;
    auto* render = GetWorld().GetSystem<engine::RenderSystem>();
    // Without drawing (tests, the server-less tools) the choice still counts; there is just no picture to load.
    if (render && !face.Texture.empty())
        r->GetMaterial().SetTexture(engine::Material::TextureName, render->Content(GetWorld()).Image(face.Texture));
}

void CharacterFace::SetFace(const Face& face) {
    if (HoldsSlot()) Show(face);
}

void CharacterFace::SetFace(FaceType type) {
    if (!HoldsSlot()) return;
    std::vector<const Face*> matching;
    for (const Face& f : _faces)
        if (f.Type == type) matching.push_back(&f);
    if (matching.empty()) return;
    // The pick relies on Range leaving out its upper bound: three matching faces give 0, 1 or 2.
    const int pick = _random.Range(0, static_cast<int>(matching.size()));
    Show(*matching[static_cast<size_t>(pick)]);
}

// Replaces the local rotation instead of adding to it: 10 and then 10 again leaves 10, not 20. No
// slot is needed.
void CharacterFace::SetExtraRotation(float angle) {
    if (engine::Object* target = RotateTarget()) target->SetLocalRotation(engine::math::Euler(angle, 0, 0));
}

engine::Routine CharacterFace::RandomLoop() {
    for (;;) {
        co_await engine::WaitFrame();
        // Without a slot the loop ends for good, as only Awake starts one.
        if (!HoldsSlot()) co_return;
        if (!_randomSet) continue;
        LevelItemCharacter* c = _character.Get();
        CharacterCombat* combat = c ? c->Combat() : nullptr;
        // Outside combat a mood other than Idle stays until someone changes it; in combat the next
        // round puts a calm face back.
        if ((_current && _current->Type == FaceType::Idle) || (combat && combat->IsCombat())) SetFace(FaceType::Idle);
        co_await engine::WaitSeconds(RandomInterval);
    }
}
