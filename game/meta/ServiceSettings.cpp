/*
 * Loads the service keys and links from a content record and passes the two keys on to the ad and
 * analytics controllers.
 */
#include "game/meta/ServiceSettings.h"

#include "engine/scene/World.h"
#include "game/meta/ads/AdsControllerMediation.h"
#include "game/meta/analytics/AnalyticsManager.h"

void ServiceSettings::Describe(engine::Fields<ServiceSettings>& f) {
    f.Add("AdsAppKey", &ServiceSettings::AdsAppKey);
    f.Add("AnalyticsApiKey", &ServiceSettings::AnalyticsApiKey);
    f.Add("TermsOfUseLink", &ServiceSettings::TermsOfUseLink);
    f.Add("PrivacyPolicyLink", &ServiceSettings::PrivacyPolicyLink);
    f.Add("ChatInviteLink", &ServiceSettings::ChatInviteLink);
    f.Add("StoreLink", &ServiceSettings::StoreLink);
}

ServiceSettings ServiceSettings::Load(engine::World& world) {
    if (!world.Resources().Exists(Path)) return {};
    auto record = world.Resources().LoadRecord<ServiceSettings>(Path);
    return record ? *record : ServiceSettings{};
}

void ServiceSettings::Apply(AdsControllerMediation& ads, AnalyticsManager& analytics) const {
    // Starts from a copy of the controller's current settings, so that only the key changes and
    // the interstitial delays set in the scene survive.
    AdsControllerMediation::Settings adsSettings = ads.GetSettings();
    adsSettings.AppKey = AdsAppKey;
    ads.SetSettings(adsSettings);
    // Built afresh, unlike the ad settings: only the key is carried over.
    AnalyticsManager::Settings analyticsSettings;
    analyticsSettings.ApiKey = AnalyticsApiKey;
    analytics.SetSettings(analyticsSettings);
}
