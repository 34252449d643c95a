// The game's developer menu without a level, and its gun offer when no gun can be rented.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/windows/WindowController.h"
#include "game/meta/dev/DeveloperManagerWrapper.h"
#include "game/meta/windows/WindowGunOffer.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// Builds on the level fixture, so a test can choose whether a map is open before the menu is made.
class DeveloperMenuTest : public LevelTest {
protected:
    DeveloperManagerWrapper& Make() {
        auto& dev = world->CreateObject("Dev").AddComponent<DeveloperManagerWrapper>();
        // Gives the new component one frame before a test calls it.
        Frames(1);
        return dev;
    }
};
}  // namespace

TEST_F(DeveloperMenuTest, WithoutALevelTheLevelButtonsDoNothing) {
    auto& dev = Make();
    // The count belongs to the whole process, so earlier tests may have raised it; only the
    // difference matters.
    const int errors = engine::Log::ErrorCount();
    // Press and release go into separate frames, so the menu can see the key held for one frame.
    world->Input().Push(engine::InputEvent::Key("U", true));
    Frames(1);
    world->Input().Push(engine::InputEvent::Key("U", false));
    Frames(1);
    dev.HideShowUi();
    dev.HideItems();
    dev.WeaponOffer();
    EXPECT_FALSE(dev.Showd);
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
    // Logging is off in the game.
    engine::Log::Info("not recorded");
    EXPECT_TRUE(dev.ConsoleMessages().empty());
}

TEST_F(DeveloperMenuTest, NoRentableGunMeansNoOfferAndNoLeftovers) {
    OpenMap();
    auto& dev = Make();
    // Taken after the menu exists, so a difference can only come from the offer.
    const int before = Master().Field()->ChildCount();
    dev.WeaponOffer();
    Frames(1);
    EXPECT_EQ(Master().Field()->ChildCount(), before);
    EXPECT_EQ(Manager().GetController<Vexmor::WindowController>()->Get<WindowGunOffer>(), nullptr);
}
