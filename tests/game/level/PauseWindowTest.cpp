// The pause window saves once per opening, says when a save failed, and offers no save in the lobby.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/level/windows/PauseWindows.h"
#include "tests/game/level/LevelFixture.h"

using leveltest::LevelTest;

namespace {
// Drives the real pause and settings windows, built from small window files, through the window
// controller held by the manager. A test loads a map or a bare scene, opens a window, calls its
// click methods as buttons would, and reads the outcome from the objects named Save and Caption in
// the file. Those names must stay in step with the paths in the helpers, which dereference what
// they find without a check.
class PauseWindowTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        Write("Game/Windows/WindowPause.json", R"({"components": {"WindowPause": {
                "_saveButtonText": "@Save/Caption", "_saveGroup": "@Save", "_saveButton": "@Save"}},
            "children": [{"name": "Save", "components": {"CanvasGroup": {}, "UiButton": {}},
                          "children": [{"name": "Caption", "components": {"Text": {}}}]}]})");
        Write("Game/Windows/WindowSettings.json", R"({"components": {"WindowSettings": {}}})");
    }
    WindowPause& Open() { return Manager().GetController<Vexmor::WindowController>()->Show<WindowPause>(); }
    std::string Caption(WindowPause& w) {
        return w.GetObject().Find("Save/Caption")->GetComponent<engine::Text>()->GetText();
    }
    bool SaveUsable(WindowPause& w) {
        return w.GetObject().Find("Save")->GetComponent<engine::UiButton>()->Interactable();
    }
};
}  // namespace

TEST_F(PauseWindowTest, SavesOncePerOpeningAndReportsAFailedWrite) {
    OpenMap();
    WindowPause& pause = Open();
    EXPECT_TRUE(Master().IsPause());
    pause.OnClickSave();
    Frames(2);
    EXPECT_EQ(Caption(pause), "Saved!");
    EXPECT_FALSE(SaveUsable(pause));

    // The reference outlives the closing: the caption below is read through it after the window is
    // opened again, so the test relies on Show bringing back the same object.
    pause.ClickClose();
    EXPECT_FALSE(Master().IsPause());
    std::filesystem::remove_all(Saves() / "TestMap");
    // A directory with something in it now takes the place of the earlier save, so the next write
    // has to fail.
    std::filesystem::create_directories(Saves() / "TestMap" / "blocked");
    Named("Crate")->GetObject().SetPosition({9, 0, 9});
    Open().OnClickSave();
    Frames(2);
    EXPECT_EQ(Caption(pause), "Save failed");
    // After a failure the button stays usable for another try, whereas a successful save disables
    // it.
    EXPECT_TRUE(SaveUsable(pause));
}

TEST_F(PauseWindowTest, TheLobbyHasNoMapToSave) {
    Write("Scenes/Lobby.json", R"({"objects": [{"name": "Lobby"}]})");
    ASSERT_TRUE(world->LoadSceneNow("Lobby"));
    WindowPause& pause = Open();
    // With no level in the scene the whole button object is switched off, not merely made
    // non-interactable.
    EXPECT_FALSE(pause.GetObject().Find("Save")->ActiveSelf());
}

TEST_F(PauseWindowTest, DeveloperTapsNeedElevenOnEachTargetToSwitchTheOverlayOn) {
    StartGame<GameManagerWrapper>();
    auto& manager = dynamic_cast<GameManagerWrapper&>(Manager());
    engine::Object& overlay = world->CreateObject("Dev", &manager.GetObject());
    overlay.SetActive(false);
    manager.Dev = engine::Ref<Vexmor::DeveloperManager>(overlay.AddComponent<Vexmor::DeveloperManager>());
    OpenMap();
    auto& settings = Manager().GetController<Vexmor::WindowController>()->Show<WindowSettings>();
    // The two targets count separately: 11 and 10 taps leave the overlay off although they add up
    // to 21, and the eleventh on the second target switches it on.
    for (int i = 0; i < 11; ++i) settings.OnClickVer();
    for (int i = 0; i < 10; ++i) settings.OnClickSet();
    EXPECT_FALSE(overlay.ActiveSelf());
    settings.OnClickSet();
    EXPECT_TRUE(overlay.ActiveSelf());
    // Switching on activates the overlay's object but leaves its show type at Hided.
    EXPECT_EQ(manager.Dev->CurrentShowType(), Vexmor::DeveloperManager::ShowType::Hided);
}
