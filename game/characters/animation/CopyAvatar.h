#pragma once
// Makes this hierarchy copy another's bone poses after every frame, transform by transform in hierarchy order,
// but for the bones set to be ignored.

#include <vector>

#include "engine/scene/Component.h"

class CopyAvatar : public engine::Component {
public:
    static void Describe(engine::Fields<CopyAvatar>& f);
    void Start() override;
    void LateUpdate() override;

    // Takes the bones out of the ignored ones, then, when disable is set, ignores them all.
    void DisableBone(const std::vector<engine::Object*>& bones, bool disable);
    const std::vector<engine::Ref<engine::Object>>& Ignored() const { return Ignore; }

private:
    engine::Ref<engine::Object> Target;
    std::vector<engine::Ref<engine::Object>> List;
    std::vector<engine::Ref<engine::Object>> ListMy;
    std::vector<engine::Ref<engine::Object>> Ignore;
};
