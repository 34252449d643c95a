#pragma once
// The analytics front: activates the service at start-up and sends named events with their parameters.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/common/JsonConvert.h"
#include "framework/managers/GameManager.h"
#include "game/meta/analytics/AnalyticsService.h"

class AnalyticsManager : public Vexmor::GameController {
public:
    struct Settings {
        // Issued by the analytics service for the app; empty by default and never logged.
        std::string ApiKey;
    };
    using StringParams = std::vector<std::pair<std::string, std::string>>;

    AnalyticsManager();
    ~AnalyticsManager() override;
    void SetSettings(const Settings& s) { _settings = s; }
    // Replaces the service; by default the local file of this build is made at initialisation.
    void SetService(std::unique_ptr<IAnalyticsService> service) { _service = std::move(service); }
    IAnalyticsService* Service() { return _service.get(); }

    void ReportEvent(const std::string& eventName);
    void ReportEvent(const std::string& eventName, const engine::Json& eventParams);
    // Empty values go as null.
    void ReportEvent(const std::string& eventName, const StringParams& eventParams);
    // A record, written as the JSON of its described fields.
    template <class R>
    requires Vexmor::detail::HasJsonFields<R>
    void ReportEvent(const std::string& eventName, const R& record) {
        auto j = Vexmor::jsonio::NewValue();
        Vexmor::JsonCodec<R>::Write(record, *j);
        ReportEvent(eventName, *j);
    }
    void CheckLastExitStatus() {}

protected:
    void OnInitialize() override;

private:
    void Send(const std::string& eventName, const std::string& json);
    Settings _settings;
    std::unique_ptr<IAnalyticsService> _service;
};
