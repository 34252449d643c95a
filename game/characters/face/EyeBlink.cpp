/*
 * Keeps the blink timers and swaps the mesh's shared material.
 */
#include "game/characters/face/EyeBlink.h"

#include "engine/render/scene/MeshRenderer.h"

void EyeBlink::Close(engine::MeshRenderer* mesh, float now, float wait, float closeTime) {
    // Set, not added to: closing a closed eye restarts the blink, and one opening ends it.
    count = 1;
    nextBlink = now + wait;
    openAfter = now + closeTime;
    Show(mesh, true);
}

void EyeBlink::Show(engine::MeshRenderer* mesh, bool close) {
    closed = close;
    std::shared_ptr<engine::Material> wanted = close ? shut : open;
    if (mesh && wanted && mesh->SharedMaterial() != wanted) mesh->SetSharedMaterial(wanted);
}
