#pragma once
// The gameplay counters kept in the profile between reports: map visits, drive and drift periods, item uses,
// chests, tickets and button clicks. Every minute of play they go out as one "PlayerInfo" event and start again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "framework/managers/GameManager.h"

class ProfileControllerWrapper;
class AnalyticsManager;
class AnalyticsPlayerActivity;
class LevelItem;

class AnalyticsCollector : public Vexmor::GameControllerMono {
public:
    struct MapsCount {
        std::string Key;
        int Value = 0;
        template <class V>
        static void JsonFields(V& f) {
            f("Key", &MapsCount::Key);
            f("Value", &MapsCount::Value);
        }
    };
    struct MapsTime {
        std::string Key;
        uint64_t Value = 0;
        template <class V>
        static void JsonFields(V& f) {
            f("Key", &MapsTime::Key);
            f("Value", &MapsTime::Value);
        }
    };
    struct LevelChest {
        std::string Key;
        bool IsRewarded = false;
        template <class V>
        static void JsonFields(V& f) {
            f("Key", &LevelChest::Key);
            f("IsRewarded", &LevelChest::IsRewarded);
        }
    };
    struct UsedItem {
        std::string Id;
        int Count = 0;
        template <class V>
        static void JsonFields(V& f) {
            f("Id", &UsedItem::Id);
            f("Count", &UsedItem::Count);
        }
    };
    struct UsedItems {
        std::string Category;
        std::vector<UsedItem> Items;
        template <class V>
        static void JsonFields(V& f) {
            f("Category", &UsedItems::Category);
            f("Items", &UsedItems::Items);
        }
    };
    struct PlayerInfoEventData {
        uint64_t Playtime = 0;
        std::vector<AnalyticsCollector::MapsCount> MapsCount;
        std::vector<AnalyticsCollector::MapsTime> MapsTime;
        std::vector<LevelChest> LevelChests;
        uint64_t DriftModeTime = 0, DriveCarTime = 0;
        int DriftModeCount = 0, SlowMoCount = 0, TicketsSpent = 0, TicketsAdded = 0;
        int ClickPlayButtonCounter = 0, ClickEditButtonCounter = 0;
        int GunRentExtend = 0, GunAmmoGet = 0, PickUpFreeGun = 0;
        std::vector<AnalyticsCollector::UsedItems> UsedItems;
        int64_t ProfileSize = 0;
        template <class V>
        static void JsonFields(V& f) {
            using P = PlayerInfoEventData;
            f("Playtime", &P::Playtime);
            f("MapsCount", &P::MapsCount);
            f("MapsTime", &P::MapsTime);
            f("LevelChests", &P::LevelChests);
            f("DriftModeTime", &P::DriftModeTime);
            f("DriveCarTime", &P::DriveCarTime);
            f("DriftModeCount", &P::DriftModeCount);
            f("SlowMoCount", &P::SlowMoCount);
            f("TicketsSpent", &P::TicketsSpent);
            f("TicketsAdded", &P::TicketsAdded);
            f("ClickPlayButtonCounter", &P::ClickPlayButtonCounter);
            f("ClickEditButtonCounter", &P::ClickEditButtonCounter);
            f("GunRentExtend", &P::GunRentExtend);
            f("GunAmmoGet", &P::GunAmmoGet);
            f("PickUpFreeGun", &P::PickUpFreeGun);
            f("UsedItems", &P::UsedItems);
            f("ProfileSize", &P::ProfileSize);
        }
    };

    static constexpr float ReportCheckSeconds = 5;
    static constexpr double ReportEverySeconds = 60;

    // Whole seconds of play on this profile over all launches. Until the game's manager keeps the counter,
    // the stored total plus the real time of this run.
    uint64_t Playtime() const;
    std::function<uint64_t()> PlaytimeSource;

    AnalyticsPlayerActivity* PlayerActivity() const;

    void AddItem(const LevelItem& item);
    void AddItem(const std::string& id, const std::string& category);
    void AddLevelChest(const std::string& key, bool isRewarded);
    void StartGameOnMap(const std::string& map);
    void StopGameOnMap(const std::string& map);
    void StartDriveCar();
    void StopDriveCar();
    void StartDriftMode();
    void StopDriftMode();
    void StartSlowMo() { Count("AnalyticsCollectorSlowMoCount", _slowMoCount, 1); }
    void OnGunRentExtend() { Count("AnalyticsCollectorGunRentExtend", _gunRentExtend, 1); }
    void OnGunAmmoGet() { Count("AnalyticsCollectorGunAmmoGet", _gunAmmoGet, 1); }
    void OnPickUpFreeGun() { Count("AnalyticsCollectorPickUpFreeGun", _pickUpFreeGun, 1); }
    void TicketsSpent(int value) { Count("AnalyticsCollectorTicketsSpent", _ticketsSpent, value); }
    void TicketsAdded(int value) { Count("AnalyticsCollectorTicketsAdded", _ticketsAdded, value); }
    void IncreaseClickPlayButtonCounter() {
        Count("AnalyticsCollectorClickPlayButtonCounter", _clickPlayButtonCounter, 1);
    }
    void IncreaseClickEditButtonCounter() {
        Count("AnalyticsCollectorClickEditButtonCounter", _clickEditButtonCounter, 1);
    }
    void SentPlayerInfoEvent();
    // Sends a first-time step once per profile, guarded by its flag key; extra is null or one named field.
    void ReportFtue(const std::string& flagKey, const std::string& stepName, const std::string& extraName = {},
                    const std::string& extraValue = {});
    // The same with a play time of the caller's own (the player's step counts the level's time).
    void ReportFtueAt(uint64_t playtime, const std::string& flagKey, const std::string& stepName,
                      const std::string& extraName = {}, const std::string& extraValue = {});

    const std::string& CurrentMap() const { return _currentMap; }

protected:
    void OnInitialize() override;

private:
    ProfileControllerWrapper* Profile() const;
    void Count(const char* key, int& field, int value);
    engine::Routine ReportLoop();
    // Play time since a start mark, never below 0: a mark from a later run than the stored total cannot wrap.
    uint64_t Since(uint64_t start) const;

    engine::Ref<AnalyticsPlayerActivity> _playerActivity;
    AnalyticsManager* _analytics = nullptr;
    double _sessionStart = 0;
    uint64_t _storedPlaytime = 0;
    std::vector<std::string> _first10Items;
    std::vector<UsedItems> _usedItems;
    std::vector<LevelChest> _levelChests;
    std::vector<MapsTime> _mapsTime;
    std::vector<MapsCount> _mapsCount;
    std::string _currentMap;
    uint64_t _startGameOnMapTime = 0, _stopGameOnMapTime = 0;
    int _clickPlayButtonCounter = 0, _clickEditButtonCounter = 0;
    int _gunRentExtend = 0, _gunAmmoGet = 0, _pickUpFreeGun = 0;
    uint64_t _driveCarStartTime = 0, _driftModeStartTime = 0;
    int _driftModeCount = 0, _slowMoCount = 0, _ticketsSpent = 0, _ticketsAdded = 0;
};
