#pragma once
// The keys and addresses that the ad network, the analytics service and the links need. They live in the
// content, are empty by default, and are never logged.

#include <string>

#include "engine/core/Types.h"

namespace engine {
class World;
}
class AdsControllerMediation;
class AnalyticsManager;

struct ServiceSettings {
    static constexpr const char* Path = "Game/Data/ServiceSettings";
    // 48 lowercase hexadecimal characters, issued by the ad network.
    std::string AdsAppKey;
    // 36 characters in GUID form, issued by the analytics service.
    std::string AnalyticsApiKey;
    std::string TermsOfUseLink;
    std::string PrivacyPolicyLink;
    std::string ChatInviteLink;
    std::string StoreLink;
    static void Describe(engine::Fields<ServiceSettings>& f);

    // The content's settings, or the empty ones when it has none.
    static ServiceSettings Load(engine::World& world);
    // Hands the keys to the services; the windows read the addresses when they open one.
    void Apply(AdsControllerMediation& ads, AnalyticsManager& analytics) const;
};
