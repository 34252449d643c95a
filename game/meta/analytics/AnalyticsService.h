#pragma once
// What the analytics front asks of an analytics service: activate with a key, take named events with their
// parameters as JSON text, and send what it holds.

#include <string>

class IAnalyticsService {
public:
    struct Activation {
        // Issued by the analytics service for the app; never written anywhere.
        std::string ApiKey;
        bool FirstActivationIsUpdate = false;
        std::string AppVersion;
        bool Logging = true;
    };
    virtual ~IAnalyticsService() = default;
    virtual void Activate(const Activation& activation) = 0;
    // Empty parameters: the event goes by its name alone.
    virtual void Report(const std::string& name, const std::string& parametersJson) = 0;
    virtual void Flush() = 0;
};
