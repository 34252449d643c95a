/*
 * Start flattens both hierarchies into lists, and LateUpdate pairs them purely by index, so the
 * two must have the same shape for bones to match. Ignore holds transforms of this hierarchy, not
 * of the target.
 */
#include "game/characters/animation/CopyAvatar.h"

#include <algorithm>

#include "engine/scene/Object.h"

namespace {
// Parents come before their children, so moving a parent later does not disturb a child already
// placed.
void Collect(engine::Object& o, std::vector<engine::Ref<engine::Object>>& out) {
    out.emplace_back(o);
    for (int i = 0; i < o.ChildCount(); ++i) Collect(o.Child(i), out);
}
}  // namespace

void CopyAvatar::Describe(engine::Fields<CopyAvatar>& f) {
    f.Add("Target", &CopyAvatar::Target)
        .Add("List", &CopyAvatar::List)
        .Add("ListMy", &CopyAvatar::ListMy)
        .Add("Ignore", &CopyAvatar::Ignore);
}

// Transforms added after this are not copied, and bones disabled earlier are followed again.
void CopyAvatar::Start() {
    ListMy.clear();
    List.clear();
    Ignore.clear();
    Collect(GetObject(), ListMy);
    if (engine::Object* target = Target.Get()) Collect(*target, List);
}

void CopyAvatar::LateUpdate() {
    // A target with fewer transforms leaves the rest of this hierarchy as it is.
    const size_t n = std::min(ListMy.size(), List.size());
    for (size_t i = 0; i < n; ++i) {
        engine::Object* mine = ListMy[i].Get();
        const engine::Object* theirs = List[i].Get();
        if (!mine || !theirs) continue;
        if (std::any_of(Ignore.begin(), Ignore.end(), [&](const auto& r) { return r.Get() == mine; })) continue;
        mine->SetPosition(theirs->Position());
        mine->SetLocalRotation(theirs->LocalRotation());
    }
}

void CopyAvatar::DisableBone(const std::vector<engine::Object*>& bones, bool disable) {
    // Removing first keeps a bone disabled twice from being listed twice.
    std::erase_if(Ignore, [&](const auto& r) { return std::find(bones.begin(), bones.end(), r.Get()) != bones.end(); });
    if (disable)
        for (engine::Object* b : bones)
            if (b) Ignore.emplace_back(*b);
}
