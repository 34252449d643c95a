// The five slots: kinds from the profile, placing and replacing, locked slots and unlocking for tickets.

#include "game/firstperson/LevelInventoryController.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

using Type = Inventory::InventoryService::InventorySlotType;
using Key = ProfileControllerWrapper::Key;

// Covers how the slots are read from the stored profile, filled with items, and opened for
// tickets. The load test builds its own service on an altered profile, while the others go through
// the level's controller, whose fresh profile has one open slot. That single slot is why a second
// item already has to replace the first.
class InventoryTest : public fptest::FirstPersonTest {
protected:
    LevelInventoryController& Inv() { return *Master().GetController<LevelInventoryController>(); }
    LevelItemEquip& Gun() { return dynamic_cast<LevelItemEquip&>(Place("Pistol", {0, 1, 2})); }
    // Writes the slots as "type:cost " pairs, so that one text comparison covers both values of
    // the five slots.
    std::string Kinds(Inventory::InventoryService& s) {
        std::string out;
        for (int i = 0; i < 5; ++i)
            out += std::to_string(static_cast<int>(s.GetInventoryElement(i)->Type)) + ":" +
                   std::to_string(s.GetInventoryElement(i)->Cost) + " ";
        return out;
    }
};

TEST_F(InventoryTest, StoredKindsLoadAsFiveSlotsWhateverTheProfileHolds) {
    OpenPlay();
    struct Case {
        std::vector<int> stored;
        const char* loaded;
    };
    // An open slot reads "0:0" and a ticket slot "2:" with its price. A stored 1 loads as an open
    // slot. The list of four zeros is dropped as a whole and gives the defaults, although its
    // entries are valid.
    for (const Case& c : {Case{{}, "0:0 2:25 2:45 2:99 2:350 "}, Case{{0, 1, 0, 2, 2}, "0:0 0:0 0:0 2:99 2:350 "},
                          Case{{0, 0, 0, 0}, "0:0 2:25 2:45 2:99 2:350 "},
                          // Unknown kinds read as the slot's default, and kinds past the fifth are ignored.
                          Case{{0, 9, -3, 0, 2, 0, 0}, "0:0 2:25 2:45 0:0 2:350 "}}) {
        Profile().SetValue(Key::InventoryElements, c.stored);
        Inventory::InventoryService s(&Profile());
        EXPECT_EQ(Kinds(s), c.loaded);
        EXPECT_EQ(s.GetSelectElement()->Number, 0);
        // A locked slot keeps the earlier selection.
        s.SetSelectElement(4);
        EXPECT_EQ(s.GetSelectElement()->Number, 0);
    }
}

TEST_F(InventoryTest, AFullInventoryReplacesTheSelectedItemOrSlotZeroWhenNoneIsSelected) {
    OpenPlay();
    LevelItemEquip& a = Gun();
    LevelItemEquip& b = Gun();
    LevelItemEquip& c = Gun();
    std::vector<LevelItemEquip*> replaced;
    Inv().OnElementReplaced.AddCallback(Inv(), [&](LevelItemEquip* i) { replaced.push_back(i); });
    EXPECT_EQ(Inv().SetItemToEmptySlot(&a, false, false), &a);
    // Slot 0 is the one open slot and holds a, so b pushes a out. The listener hears of a, and a
    // lives on as an object.
    EXPECT_EQ(Inv().SetItemToEmptySlot(&b, false, false), &b);
    EXPECT_EQ(replaced, std::vector<LevelItemEquip*>{&a});
    EXPECT_FALSE(a.GetObject().IsDestroying());
    Inv().SetDeselectElement();
    EXPECT_EQ(Inv().SetItemToEmptySlot(&c, false, false), &c);
    EXPECT_EQ(Inv().GetInventoryElement(0)->Item.Get(), &c);
    EXPECT_EQ(Inv().GetSelectElement()->Number, 0);
    // A locked slot takes nothing.
    EXPECT_EQ(Inv().SetItem(&a, 3, false, false), nullptr);
    EXPECT_EQ(Inv().GetInventoryElement(3)->Item.Get(), nullptr);
}

TEST_F(InventoryTest, UnlockingASlotSpendsItsPriceOnlyWhenTheTicketsCoverIt) {
    OpenPlay();
    Profile().AddAdsCurrency(44);
    // Slot 2 costs 45. With 44 tickets the call fails and leaves the balance alone; one more
    // ticket makes it succeed and brings the balance to 0.
    EXPECT_FALSE(Inv().UnlockTicketSlot(2));
    EXPECT_EQ(Profile().GetAdsCurrency(), 44);
    Profile().AddAdsCurrency(1);
    EXPECT_TRUE(Inv().UnlockTicketSlot(2));
    EXPECT_EQ(Profile().GetAdsCurrency(), 0);
    EXPECT_EQ(Inv().GetInventoryElement(2)->Type, Type::Empty);
    // The stored entry 2 turns from 2 to 0. Slot 1 stays locked, so slots need not be opened in
    // order.
    EXPECT_EQ(Profile().GetValue(Key::InventoryElements, std::vector<int>{}), (std::vector<int>{0, 2, 0, 2, 2}));
}

}  // namespace
