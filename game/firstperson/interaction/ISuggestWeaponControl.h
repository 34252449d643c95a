#pragma once
// Something on the other side of a free equip item's trigger that can be told the item is in reach (offered)
// and out of reach again (withdrawn).

class LevelItemEquip;

class ISuggestWeaponControl {
public:
    virtual ~ISuggestWeaponControl() = default;
    virtual void SuggestControl(LevelItemEquip& item) = 0;
    virtual void RevokeControl(LevelItemEquip& item) = 0;
};
