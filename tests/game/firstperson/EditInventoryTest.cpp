// The Edit-mode inventory panel: a second tap deletes, a tap on another slot moves or swaps, the catalogue's
// choice goes into a slot for its tickets, and a locked slot is no target for either.

#include "engine/ui/Text.h"
#include "game/firstperson/LevelInventoryController.h"
#include "game/firstperson/inventory/EditInventoryViews.h"
#include "tests/game/firstperson/FirstPersonFixture.h"

namespace {

using Key = ProfileControllerWrapper::Key;

class EditInventoryTest : public fptest::FirstPersonTest {
protected:
    void Open() {
        Profile().SetValue(Key::InventoryElements, std::vector<int>{0, 0, 0, 2, 2});
        std::string slots;
        for (int i = 0; i < 5; ++i)
            slots += std::string(i ? "," : "") + R"({"name": "S)" + std::to_string(i) +
                     R"(", "components": {"RectTransform": {},
                         "InventoryEditModeSlot": {"_emptyView": "@Free", "_ticketsCost": "@Cost"}},
                         "children": [{"name": "Free", "active": false},
                                      {"name": "Cost", "components": {"RectTransform": {}, "Text": {}}}]})";
        OpenPlay(R"({"name": "Panel", "components": {"RectTransform": {}, "Canvas": {}, "CanvasGroup": {},
                     "InventoryEditModeView": {"_slots": ["@S0", "@S1", "@S2", "@S3", "@S4"]}},
                     "children": [)" +
                 slots + "]},");
        Step(2);
    }
    LevelInventoryController& Inv() { return *Master().GetController<LevelInventoryController>(); }
    LevelItemEquip& Gun(float x) { return dynamic_cast<LevelItemEquip&>(Place("Pistol", {x, 1, 2})); }
    Inventory::InventoryEditModeSlot& Slot(int i) {
        return *Named<Inventory::InventoryEditModeSlot>("S" + std::to_string(i));
    }
    LevelItemEquip* In(int i) { return Inv().GetInventoryElement(i)->Item.Get(); }
    bool Free(int i) { return Slot(i).GetObject().Find("Free")->ActiveSelf(); }
};

TEST_F(EditInventoryTest, TapsMoveSwapAndDeleteItemsBetweenOpenSlots) {
    Open();
    LevelItemEquip& a = Gun(0);
    LevelItemEquip& b = Gun(1);
    Inv().SetItem(&a, 0, false, false);
    Inv().SetItem(&b, 1, false, false);
    // Filled then filled: a swap. The slot in delete mode marks every other open slot as a target.
    Slot(0).OnClick();
    EXPECT_TRUE(Slot(0).DeleteActive);
    EXPECT_FALSE(Free(0));
    EXPECT_TRUE(Free(1));
    EXPECT_TRUE(Free(2));
    EXPECT_FALSE(Free(3));
    Slot(1).OnClick();
    EXPECT_EQ(In(0), &b);
    EXPECT_EQ(In(1), &a);
    // Filled then empty: a move.
    Slot(1).OnClick();
    Slot(2).OnClick();
    EXPECT_EQ(In(1), nullptr);
    EXPECT_EQ(In(2), &a);
    // Onto a locked slot: nothing moves and nothing is lost.
    Slot(2).OnClick();
    Slot(3).OnClick();
    EXPECT_EQ(In(2), &a);
    EXPECT_TRUE(Inv().GetInventoryElement(3)->Locked());
    // A locked slot names its price, as the model has it.
    for (int i : {3, 4})
        EXPECT_EQ(Slot(i).GetObject().Find("Cost")->GetComponent<engine::Text>()->GetText(),
                  std::to_string(Inv().GetInventoryElement(i)->Cost));
    EXPECT_EQ(Slot(4).GetObject().Find("Cost")->GetComponent<engine::Text>()->GetText(), "350");
    // A second tap on the slot in delete mode deletes its item.
    Slot(2).OnClick();
    Step(1);
    EXPECT_EQ(In(2), nullptr);
    EXPECT_EQ(Count<LevelItemEquip>("Pistol"), 1);
}

TEST_F(EditInventoryTest, TheCataloguesChoiceGoesIntoAnOpenSlotForItsTicketsAndALockedSlotRefusesIt) {
    Open();
    Profile().SetValue(Key::AdsCurrency, 100);
    const Data::LevelItem* record = Data().GetItemById("Pistol");
    ASSERT_NE(record, nullptr);
    const int cost = record->TicketCost();
    // A record whose template is no equip item chooses nothing.
    Inv().OnSelectItem(Data().GetItemById("Crate"));
    EXPECT_EQ(Inv().Item.Get(), nullptr);
    Inv().OnSelectItem(record);
    LevelItemEquip* chosen = Inv().Item.Get();
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->GetObject().ActiveInHierarchy());
    Slot(4).OnClick();
    EXPECT_EQ(Profile().GetAdsCurrency(), 100);
    EXPECT_EQ(In(4), nullptr);
    Slot(1).OnClick();
    ASSERT_NE(In(1), nullptr);
    EXPECT_NE(In(1), chosen);
    EXPECT_TRUE(In(1)->GetObject().ActiveInHierarchy());
    EXPECT_EQ(In(1)->DataId(), "Pistol");
    EXPECT_EQ(Profile().GetAdsCurrency(), 100 - cost);
    // The change of a slot cleared the choice, and its template copy is gone.
    Step(1);
    EXPECT_EQ(Inv().Item.Get(), nullptr);
    std::vector<LevelItemEquip*> pistols;
    world->FindAll(pistols, true);
    std::erase_if(pistols, [](auto* p) { return p->DataId() != "Pistol" || p->GetObject().IsDestroying(); });
    EXPECT_EQ(pistols, std::vector<LevelItemEquip*>{In(1)});
}

}  // namespace
