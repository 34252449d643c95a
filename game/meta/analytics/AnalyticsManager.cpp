/*
 * Turns each form of event parameters into JSON text and passes it to one analytics service
 * through Send. OnInitialize activates that service, so a replacement has to be set before it runs
 * to be activated here. Without a service, events are dropped silently.
 */
#include "game/meta/analytics/AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/meta/analytics/LocalAnalyticsFile.h"

#ifndef TERVANSK_VERSION
#define TERVANSK_VERSION "0"
#endif

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::OnInitialize() {
    auto* profile = Manager() ? Manager()->GetController<ProfileControllerWrapper>() : nullptr;
    // A service set beforehand is kept; the local file is made only when there is none.
    if (!_service && Manager())
        _service = std::make_unique<LocalAnalyticsFile>(Manager()->GetWorld().DataFolder().Root());
    if (!_service) {
        engine::Log::Warning("Analytics: no data folder; events go nowhere");
        return;
    }
    IAnalyticsService::Activation activation;
    activation.ApiKey = _settings.ApiKey;
    // Without a profile the activation counts as a first one, not an update.
    activation.FirstActivationIsUpdate = profile && profile->IsSecondEnter();
    activation.AppVersion = TERVANSK_VERSION;
    activation.Logging = true;
    _service->Activate(activation);
    // Only reported here; the first Send flushes it along with its own event.
    _service->Report("App Launched", "");
}

void AnalyticsManager::Send(const std::string& eventName, const std::string& json) {
    if (!_service) return;
    _service->Report(eventName, json);
    _service->Flush();
}

void AnalyticsManager::ReportEvent(const std::string& eventName) { Send(eventName, ""); }

void AnalyticsManager::ReportEvent(const std::string& eventName, const engine::Json& eventParams) {
    Send(eventName, eventParams.dump());
}

void AnalyticsManager::ReportEvent(const std::string& eventName, const StringParams& eventParams) {
    // The ordered object keeps the parameters in the caller's order; if a key comes twice, the
    // later value wins.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : eventParams)
        j[key] = value.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
    Send(eventName, j.dump());
}
