#pragma once
// The HUD's ticket counter: shows the balance, flies each announced gain into itself, and opens the tickets
// window.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "framework/events/EventSubscriber.h"
#include "framework/events/Messages.h"
#include "framework/storage/FileStorageString.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class ProfileControllerWrapper;

// A flying ticket label.
class CurrencyFlyItem : public engine::Component {
public:
    static void Describe(engine::Fields<CurrencyFlyItem>& f);
    void Init(int value);

private:
    engine::Ref<engine::Text> _title;
};

class LevelAdsCurrencyPanel : public engine::Component {
public:
    static constexpr float FlySeconds = 1;
    static void Describe(engine::Fields<LevelAdsCurrencyPanel>& f);

    void Start() override;
    void OnDestroy() override;
    // A flight cut short by the counter going away lands at once.
    void OnDisable() override;
    void ForceUpdate();
    void OnClickOpenTickets();
    void CreateFlyingTicket(int value, engine::Vec3 viewportPosition);
    bool Holding() const { return _noUpdate; }

private:
    void OnTicketsChanged(Vexmor::FileStorageString::ValueChange& change);
    void OnCurrencyAppear(Vexmor::GameEventCurrencyAppear& e);
    engine::Routine Fly(engine::Handle label, engine::Vec2 from);
    void Release();

    std::string _flyItem;
    engine::Ref<engine::RectTransform> _center;
    engine::Ref<engine::Text> _title;
    ProfileControllerWrapper* _profileController = nullptr;
    bool _noUpdate = false;
    int _flying = 0;
    std::vector<engine::Handle> _labels;
    std::unique_ptr<Vexmor::EventSubscriberMonoLocal<Vexmor::GameEvent>> _gameEventSubscriber;
};
