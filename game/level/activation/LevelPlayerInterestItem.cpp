#include "game/level/activation/LevelPlayerInterestItem.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelItem.h"

LevelPlayerInterestItem* LevelPlayerInterestItem::Create(LevelItem& item) {
    engine::Object& o = item.GetWorld().CreateObject(item.GetObject().Name() + " Interest");
    auto& interest = o.AddComponent<LevelPlayerInterestItem>();
    interest._item = engine::Ref<LevelItem>(item);
    item.OnDestroyMonoEvent.Add(interest, &LevelPlayerInterestItem::OnItemDestroyed);
    return &interest;
}

void LevelPlayerInterestItem::SetActive(bool active) {
    LevelItem* item = _item.Get();
    if (!item || item->IgnoreInteresZone || active == _active) return;
    _active = active;
    item->GetObject().SetActive(active);
    item->OnInterestChangeActivateEvent(active);
}

void LevelPlayerInterestItem::OnItemDestroyed() { GetWorld().Destroy(GetObject()); }
