/*
 * Shows calm faces by turns and interrupts them for timed moods. RandomLoop runs from Start on and
 * draws calm faces while _randomSet is true; Mood turns that flag off, shows its face and turns it
 * on after the wait, whatever it was before.
 */
#include "game/characters/face/CharacterFaceSimple.h"

#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/scene/World.h"

void CharacterFaceSimple::Describe(engine::Fields<CharacterFaceSimple>& f) {
    using F = CharacterFaceSimple;
    f.Add("_render", &F::_render).Add("_faces", &F::_faces).Add("_randomSet", &F::_randomSet);
}

void CharacterFaceSimple::Awake() {
    _random.Seed(GetWorld().Random().Next());
    if (!_faces.empty()) SetFace(&_faces.front());
}

void CharacterFaceSimple::Start() { StartRoutine(RandomLoop()); }

void CharacterFaceSimple::SetFace(const Face* face) {
    if (!face) return;
    // Set before the renderer is looked up, so CurrentFace follows the choice even when nothing
    // can be drawn.
    _current = face;
    engine::MeshRenderer* r = _render.Get();
    auto* render = GetWorld().GetSystem<engine::RenderSystem>();
    // Without drawing the choice still counts; there is just no picture to load.
    if (r && render && !face->Texture.empty())
        r->GetMaterial().SetTexture(engine::Material::TextureName, render->Content(GetWorld()).Image(face->Texture));
}

void CharacterFaceSimple::ShowRandom(FaceType type) {
    std::vector<const Face*> matching;
    for (const Face& f : _faces)
        if (f.Type == type) matching.push_back(&f);
    if (matching.empty()) return;
    SetFace(matching[static_cast<size_t>(_random.Range(0, static_cast<int>(matching.size())))]);
}

void CharacterFaceSimple::SetFace(FaceType type, float time) {
    // A mood left running would set _randomSet at its own end and let calm faces into the new
    // mood.
    StopRoutine(_mood);
    _mood = StartRoutine(Mood(type, time));
}

engine::Routine CharacterFaceSimple::Mood(FaceType type, float time) {
    _randomSet = false;
    ShowRandom(type);
    co_await engine::WaitSeconds(time);
    _randomSet = true;
}

engine::Routine CharacterFaceSimple::RandomLoop() {
    for (;;) {
        if (_randomSet) {
            ShowRandom(FaceType::Idle);
            // The flag is read again only after this wait: if it began at 0 and a mood lasts from
            // 1 to 2, the mood's face stays until 3.
            co_await engine::WaitSeconds(RandomInterval);
        } else {
            co_await engine::WaitFrame();
        }
    }
}
