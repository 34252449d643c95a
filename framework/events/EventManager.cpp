#include "framework/events/EventManager.h"

namespace Vexmor {

EventSubscriber::EventSubscriber(engine::Component& owner) : _owner(owner.GetHandle()) {
    if (EventManager* bus = EventManager::Instance(owner.GetWorld()))
        _handle = std::make_unique<detail::SubscriberHandle<GameEvent, true>>(bus->Bus(), &owner);
}

bool EventSubscriber::Check() {
    if (!_handle || !EventManager::Instance()) return false;
    if (!engine::Tracked::Resolve(_owner) && !_handle->IsDestroyed() && !_reported) {
        _reported = true;
        engine::Log::Info("Already destroyed object, clear events");
    }
    return _handle->Check();
}

}  // namespace Vexmor
