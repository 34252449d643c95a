#pragma once
// One car's skid marks: a ring of mark sections written into one mesh made once at start, each new section
// adding one quad behind the last of its mark; the renderer uploads only the changed sections, once when it next
// draws. Section places are world places, so the object stands at the origin. Its renderer (in the template)
// holds the marks' material.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Mesh;
}

namespace Dravik {

class Skidmarks : public engine::Component {
public:
    static constexpr int MaxSkidMarks = 2048;
    static constexpr float contact_Offset = 0.02f;
    static constexpr float MinDistance = 0.25f;
    static constexpr float MinDistanceSquare = MinDistance * MinDistance;
    // Beyond this squared gap a mark starts anew.
    static constexpr float RestartDistanceSquare = 0.625f;
    static constexpr float MaxOpacity = 1.0f;

    struct SkidMarkSection {
        engine::Vec3 Pos{0.0f};
        engine::Vec3 Normal{0.0f};
        engine::Vec4 Tangent{0.0f};
        engine::Vec3 Posl{0.0f};
        engine::Vec3 Posr{0.0f};
        // 0..255 a channel, as the marks are written.
        std::array<std::uint8_t, 4> Colour{};
        // The previous section of the same mark, -1 for the first.
        int LastIndex = -1;
    };
    using Colour32 = std::array<std::uint8_t, 4>;

    static void Describe(engine::Fields<Skidmarks>& f);

    // Metres; the vehicle model sets it.
    float SkidmarkWidth = 0.5f;
    // Its alpha is overwritten by each mark.
    Colour32 black{0, 0, 0, 255};

    void Awake() override;
    void Start() override;

    // The new section's index, or -1 when the opacity is below 0. Opacity above 1 counts as 1.
    int AddSkidMark(engine::Vec3 pos, engine::Vec3 normal, float opacity, int lastIndex);
    // The same with an explicit colour; -1 for a colour of alpha 0.
    int AddSkidMark(engine::Vec3 pos, engine::Vec3 normal, Colour32 colour, int lastIndex);

    const SkidMarkSection& Section(int index) const { return skidmarks.at(static_cast<size_t>(index)); }
    int MarkIndex() const { return markIndex; }
    // None until the first mark is drawn.
    const engine::Mesh* MarksMesh() const { return marksMesh.get(); }

private:
    void UpdateSkidmarksMesh(int k);
    // The marks' mesh with room for every section, on the object's filter.
    void MakeMesh();

    int markIndex = 0;
    std::vector<SkidMarkSection> skidmarks;
    std::shared_ptr<engine::Mesh> marksMesh;
};

}  // namespace Dravik
