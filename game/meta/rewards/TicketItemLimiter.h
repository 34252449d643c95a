#pragma once
// Three ticket grants from a shop tile, then a pause of 12 hours of device time before the next three.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class ProfileControllerWrapper;
namespace WindowShopElememts {
class TicketItem;
}

class TicketItemLimiter : public engine::Component {
public:
    static constexpr int Grants = 3;
    static constexpr int64_t PauseSeconds = 43200;
    struct State {
        bool Enabled = true;
        int Left = Grants;
        int64_t PauseEnd = 0;
    };
    static void Describe(engine::Fields<TicketItemLimiter>& f);

    // Ends a pause that is over, then reads the counter.
    static State Refresh(ProfileControllerWrapper& profile, int64_t now);
    // Counts a grant; the third starts the pause. The pause end is stored before the counter, so that a crash
    // between the two cannot leave the counter full with no pause to end it.
    static State Grant(ProfileControllerWrapper& profile, int64_t now);
    // "HH:MM:SS" of the time left.
    static std::string TimeLeft(int64_t seconds);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Refresh();
    void OnPurchaseEvent();
    bool IsEnable() const { return _isEnable; }

private:
    int64_t Now() const;
    void Show(const State& s);
    engine::Ref<engine::CanvasGroup> _ticketItemCanv;
    engine::Ref<WindowShopElememts::TicketItem> _ticket;
    engine::Ref<engine::Text> _timer;
    engine::Ref<engine::Text> _count;
    int64_t _time = 0;
    bool _isEnable = true;
};
