#pragma once
// The blink of an eye, as both kinds of eye keep it: when it next closes, when it opens again, and the two looks of
// its mesh it swaps between.

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

struct EyeBlink {
    // Game times: of the next blink, and after which a closed eye opens.
    float nextBlink = 0;
    float openAfter = 0;
    int count = 0;
    bool closed = false;
    std::shared_ptr<engine::Material> open;
    std::shared_ptr<engine::Material> shut;

    // Closes the eye now, to open after closeTime and close again after wait.
    void Close(engine::MeshRenderer* mesh, float now, float wait, float closeTime);
    void Show(engine::MeshRenderer* mesh, bool close);
};
