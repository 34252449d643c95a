#include "framework/events/EventManager.h"

namespace Vexmor {

EventSubscriber::EventSubscriber(engine::Component& owner) : _owner(owner.GetHandle()) {
    if (EventManager* bus = EventManager::Of(owner.GetWorld())) {
        _bus = engine::Ref<EventManager>(bus);
        _handle = std::make_unique<detail::SubscriberHandle<GameEvent, true>>(bus->Bus(), &owner);
    }
}

bool EventSubscriber::Check() {
    if (!_handle || !_bus) return false;
    if (!engine::Tracked::Resolve(_owner) && !_handle->IsDestroyed() && !_reported) {
        _reported = true;
        engine::Log::Info("Already destroyed object, clear events");
    }
    return _handle->Check();
}

}  // namespace Vexmor
