#pragma once
// Small panels of the reward flow that scenes wire by their buttons, and the count before an interstitial that
// nothing starts.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class LevelItem;

// An item offered as a bonus: its picture, and an action to spawn it.
class WindowRewardBonus : public engine::Component {
public:
    static void Describe(engine::Fields<WindowRewardBonus>& f);
    void Init(const LevelItem& item, std::function<void()> action);
    void Show();
    void Spawn();
    void Close();

private:
    engine::Ref<engine::Object> _root;
    engine::Ref<engine::Image> _image;
    std::function<void()> _action;
};

// A ticket reward to take.
class LevelRewardUi : public engine::Component {
public:
    static void Describe(engine::Fields<LevelRewardUi>& f);
    void Show(bool value);
    void GetAndClose(int tickets);

private:
    engine::Ref<engine::Object> _root;
};

// Counts the seconds up to 3, then hides itself and runs its action.
class WindowInterstitialWait : public engine::Component {
public:
    static constexpr float Seconds = 3;
    static void Describe(engine::Fields<WindowInterstitialWait>& f);
    void Init(std::function<void()> action);
    void Update() override;

private:
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _counter;
    std::vector<std::string> _phrases;
    float _timer = 0;
    std::function<void()> _action;
};
