#pragma once
// The analytics counters that the rest of the game feeds. For now only the ticket counters: the reports to the
// analytics service come with the meta subsystem.

#include "framework/managers/GameManager.h"

class AnalyticsCollector : public Vexmor::GameControllerMono {
public:
    void TicketsAdded(int value) { Add("AnalyticsCollectorTicketsAdded", value); }
    void TicketsSpent(int value) { Add("AnalyticsCollectorTicketsSpent", value); }
    void OnPickUpFreeGun() { Add("AnalyticsCollectorPickUpFreeGun", 1); }

private:
    void Add(const char* key, int value);
};
