/*
 * Gathers play statistics (used items, chests, map visits, driving, drifting and several counters)
 * and sends them as one PlayerInfo event whenever enough play time has passed. Changes are written
 * to the profile as they happen, so a batch carries over to the next launch, where OnInitialize
 * loads it and closes periods left open. ReportLoop calls SentPlayerInfoEvent, which closes the
 * running periods, fills the event, empties the batch and opens the periods again. FTUE steps are
 * reported apart from the batch, each held to one report by a flag in the profile.
 */
#include "game/meta/AnalyticsCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/level/items/LevelItem.h"
#include "game/level/profile/ProfileControllerWrapper.h"
#include "game/managers/GameControllers.h"
#include "game/meta/analytics/AnalyticsManager.h"
#include "game/meta/analytics/AnalyticsPlayerActivity.h"

using Key = ProfileControllerWrapper::Key;

// Looked up on each call and null without a manager, so callers test the result. Items, chests and
// counters still collect in the fields when there is no profile.
ProfileControllerWrapper* AnalyticsCollector::Profile() const {
    return Manager() ? Manager()->GetController<ProfileControllerWrapper>() : nullptr;
}

// A function set in PlaytimeSource comes first, then the game's own manager. Under any other
// manager the total loaded in OnInitialize plus the whole seconds since then is used, with a
// negative run counted as 0.
uint64_t AnalyticsCollector::Playtime() const {
    if (PlaytimeSource) return PlaytimeSource();
    if (auto* wrapper = dynamic_cast<GameManagerWrapper*>(Manager())) return wrapper->Playtime();
    double run = GetWorld().Time().RealtimeSinceStartup() - _sessionStart;
    return _storedPlaytime + static_cast<uint64_t>(std::max(0.0, std::trunc(run)));
}

// Guards the unsigned subtraction. GameTimeCounter stores its total only on pause and quit, so
// after a kill a stored start mark can lie above the play time of the next launch: start 130 and
// now 100 give 0 here instead of wrapping round to a huge number.
uint64_t AnalyticsCollector::Since(uint64_t start) const {
    uint64_t now = Playtime();
    return now > start ? now - start : 0;
}

AnalyticsPlayerActivity* AnalyticsCollector::PlayerActivity() const { return _playerActivity.Get(); }

// The number in the profile takes precedence over the field, which serves only when there is no
// profile. The sum is made in 64 bits and then clamped between 0 and the largest int, so 2 stored
// and a value of -5 give 0, and a full counter stays full.
void AnalyticsCollector::Count(const char* key, int& field, int value) {
    auto* profile = Profile();
    int64_t stored = profile ? profile->Get(key, 0) : field;
    field = static_cast<int>(std::clamp<int64_t>(stored + value, 0, std::numeric_limits<int>::max()));
    if (profile) profile->Set(key, field);
}

void AnalyticsCollector::OnInitialize() {
    _playerActivity = &GetObject().AddComponent<AnalyticsPlayerActivity>();
    _analytics = Manager() ? Manager()->GetController<AnalyticsManager>() : nullptr;
    _sessionStart = GetWorld().Time().RealtimeSinceStartup();
    auto* profile = Profile();
    // Without a profile there is nothing to resume, and the report loop is not started either.
    if (!profile) return;
    _storedPlaytime = profile->GetValue(Key::TotalGameTime, uint64_t{0});
    _usedItems = profile->GetValue(Key::AnalyticsCollectorUsedItems, _usedItems);
    _levelChests = profile->GetValue(Key::AnalyticsCollectorLevelChests, _levelChests);
    _first10Items = profile->GetValue(Key::AnalyticsCollectorFirst10Items, _first10Items);
    // Must be loaded before the open periods are closed below: StopGameOnMap adds to this list and
    // writes all of it back, so with the list still empty it would replace the times stored for
    // other maps.
    _mapsTime = profile->GetValue(Key::AnalyticsCollectorMapsTime, _mapsTime);
    _mapsCount = profile->GetValue(Key::AnalyticsCollectorMapsCount, _mapsCount);
    _currentMap = profile->GetValue(Key::AnalyticsCollectorMapCurrent, std::string{});
    // Periods a crash or kill left open are closed from the start marks that run stored.
    _startGameOnMapTime = profile->GetValue(Key::AnalyticsCollectorMapTimeStart, uint64_t{0});
    _driveCarStartTime = profile->GetValue(Key::AnalyticsCollectorDriveCarStartTime, uint64_t{0});
    _driftModeStartTime = profile->GetValue(Key::AnalyticsCollectorDriftModeStartTime, uint64_t{0});
    // With a start mark of 500 and a play time of 620, this books 120 seconds to the map that was
    // open.
    if (_startGameOnMapTime > 0) StopGameOnMap(_currentMap);
    if (_driveCarStartTime != 0) StopDriveCar();
    if (_driftModeStartTime != 0) StopDriftMode();
    _driftModeCount = profile->Get(Key::AnalyticsCollectorDriftModeCount, 0);
    _slowMoCount = profile->Get(Key::AnalyticsCollectorSlowMoCount, 0);
    _ticketsSpent = profile->Get(Key::AnalyticsCollectorTicketsSpent, 0);
    _ticketsAdded = profile->Get(Key::AnalyticsCollectorTicketsAdded, 0);
    _clickPlayButtonCounter = profile->Get(Key::AnalyticsCollectorClickPlayButtonCounter, 0);
    _clickEditButtonCounter = profile->Get(Key::AnalyticsCollectorClickEditButtonCounter, 0);
    _gunRentExtend = profile->Get(Key::AnalyticsCollectorGunRentExtend, 0);
    _gunAmmoGet = profile->Get(Key::AnalyticsCollectorGunAmmoGet, 0);
    _pickUpFreeGun = profile->Get(Key::AnalyticsCollectorPickUpFreeGun, 0);
    StartRoutine(ReportLoop());
}

// Wakes at a fixed real-time step but measures the interval in play time, counted from the last
// report stored in the profile. Short launches therefore add up to one interval, and a new profile
// counts from 0.
engine::Routine AnalyticsCollector::ReportLoop() {
    auto* profile = Profile();
    uint64_t last = profile ? profile->GetValue(Key::AnalyticsCollectorLastSentTime, uint64_t{0}) : 0;
    for (;;) {
        co_await engine::WaitRealSeconds(ReportCheckSeconds);
        uint64_t now = Playtime();
        // Compared as doubles because play time can be lower than the stored mark after a kill:
        // 900 against 1000 gives -100 and waits on, where unsigned numbers would wrap and report
        // at once.
        if (static_cast<double>(now) - static_cast<double>(last) < ReportEverySeconds) continue;
        last = now;
        SentPlayerInfoEvent();
        if (auto* p = Profile()) p->SetValue(Key::AnalyticsCollectorLastSentTime, last);
    }
}

void AnalyticsCollector::AddItem(const LevelItem& item) {
    const auto* data = item.Data();
    // An item without data is counted under the empty category.
    AddItem(item.DataId(), data ? engine::EnumName(data->Category()) : std::string{});
}

void AnalyticsCollector::AddItem(const std::string& id, const std::string& category) {
    auto* profile = Profile();
    // Keeps the first ten ids in order, repeats included, and then stops growing.
    // SentPlayerInfoEvent leaves this list alone, so it spans the profile's whole life and not one
    // batch.
    if (_first10Items.size() < 10) {
        _first10Items.push_back(id);
        if (profile) profile->SetValue(Key::AnalyticsCollectorFirst10Items, _first10Items);
        // Reached only by the addition that makes the list ten long; the flag also holds the event
        // back if the profile already records it as sent.
        if (_first10Items.size() == 10 && profile && !profile->Get(Key::AnalyticsFtueFirst10ItemsEventSent, false)) {
            auto params = Vexmor::jsonio::NewValue();
            engine::json::MakeObject(*params);
            Vexmor::jsonio::SetUInt(engine::json::SetMember(*params, "Playtime"), Playtime());
            Vexmor::jsonio::SetString(engine::json::SetMember(*params, "StepName"), "First10Items");
            Vexmor::JsonCodec<std::vector<std::string>>::Write(_first10Items,
                                                               engine::json::SetMember(*params, "ItemsId"));
            if (_analytics) _analytics->ReportEvent("FTUE", *params);
            profile->Set(Key::AnalyticsFtueFirst10ItemsEventSent, true);
        }
    }
    // Counts are kept per category and then per id. The same id added twice in one category gives
    // one entry with a count of 2, while under two categories it gives two entries with a count of
    // 1.
    auto group = std::find_if(_usedItems.begin(), _usedItems.end(), [&](auto& g) { return g.Category == category; });
    if (group == _usedItems.end()) group = _usedItems.insert(_usedItems.end(), UsedItems{category, {}});
    auto entry = std::find_if(group->Items.begin(), group->Items.end(), [&](auto& e) { return e.Id == id; });
    if (entry == group->Items.end())
        group->Items.push_back({id, 1});
    else
        ++entry->Count;
    if (profile) profile->SetValue(Key::AnalyticsCollectorUsedItems, _usedItems);
}

void AnalyticsCollector::AddLevelChest(const std::string& key, bool isRewarded) {
    // Each call adds an entry, so opening the same chest again is listed again.
    _levelChests.push_back({key, isRewarded});
    if (auto* profile = Profile()) profile->SetValue(Key::AnalyticsCollectorLevelChests, _levelChests);
}

// Counts the visit at its start and its time at its end. The map name and start mark go to the
// profile right away, since they are what lets the next launch close the visit if this one ends
// abruptly.
void AnalyticsCollector::StartGameOnMap(const std::string& map) {
    engine::Log::Info("StartGameOnMap");
    auto entry = std::find_if(_mapsCount.begin(), _mapsCount.end(), [&](auto& e) { return e.Key == map; });
    if (entry == _mapsCount.end())
        _mapsCount.push_back({map, 1});
    else
        ++entry->Value;
    engine::Log::Info("{}", _mapsCount.size());
    for (auto& e : _mapsCount) engine::Log::Info("{} {}", e.Key, e.Value);
    _startGameOnMapTime = Playtime();
    _currentMap = map;
    if (auto* profile = Profile()) {
        profile->SetValue(Key::AnalyticsCollectorMapCurrent, map);
        profile->SetValue(Key::AnalyticsCollectorMapTimeStart, _startGameOnMapTime);
        profile->SetValue(Key::AnalyticsCollectorMapsCount, _mapsCount);
    }
}

void AnalyticsCollector::StopGameOnMap(const std::string& map) {
    // A visit that was never started books nothing.
    if (_currentMap.empty() && _startGameOnMapTime == 0) return;
    _stopGameOnMapTime = Playtime();
    uint64_t seconds = Since(_startGameOnMapTime);
    auto entry = std::find_if(_mapsTime.begin(), _mapsTime.end(), [&](auto& e) { return e.Key == map; });
    if (entry == _mapsTime.end())
        _mapsTime.push_back({map, seconds});
    else
        entry->Value += seconds;
    // Cleared only after the last use of map: callers in this class pass _currentMap itself by
    // reference, so clearing it sooner would book the time under an empty name.
    _currentMap.clear();
    _startGameOnMapTime = 0;
    if (auto* profile = Profile()) {
        profile->SetValue(Key::AnalyticsCollectorMapCurrent, std::string{});
        profile->SetValue(Key::AnalyticsCollectorMapTimeStart, uint64_t{0});
        profile->SetValue(Key::AnalyticsCollectorMapsTime, _mapsTime);
    }
}

// The mark is play time, with 0 standing for no open drive, and is stored so that OnInitialize can
// close the drive after a crash.
void AnalyticsCollector::StartDriveCar() {
    _driveCarStartTime = Playtime();
    if (auto* profile = Profile()) profile->SetValue(Key::AnalyticsCollectorDriveCarStartTime, _driveCarStartTime);
    if (_playerActivity) _playerActivity->StartDriveCar();
}

void AnalyticsCollector::StopDriveCar() {
    auto* profile = Profile();
    if (_driveCarStartTime != 0 && profile) {
        // The running total lives in the profile alone, with no field beside it. A total of 40, a
        // start at 300 and now at 360 store 100.
        uint64_t total = profile->GetValue(Key::AnalyticsCollectorDriveCarTotalTime, uint64_t{0});
        profile->SetValue(Key::AnalyticsCollectorDriveCarTotalTime, total + Since(_driveCarStartTime));
    }
    _driveCarStartTime = 0;
    if (profile) profile->SetValue(Key::AnalyticsCollectorDriveCarStartTime, uint64_t{0});
    if (_playerActivity) _playerActivity->StopDriveCar();
}

void AnalyticsCollector::StartDriftMode() {
    _driftModeStartTime = Playtime();
    auto* profile = Profile();
    if (profile) profile->SetValue(Key::AnalyticsCollectorDriftModeStartTime, _driftModeStartTime);
    // Drift sessions are counted when they start, so closing one adds only time.
    Count("AnalyticsCollectorDriftModeCount", _driftModeCount, 1);
}

void AnalyticsCollector::StopDriftMode() {
    auto* profile = Profile();
    if (_driftModeStartTime != 0 && profile) {
        uint64_t total = profile->GetValue(Key::AnalyticsCollectorDriftModeTotalTime, uint64_t{0});
        profile->SetValue(Key::AnalyticsCollectorDriftModeTotalTime, total + Since(_driftModeStartTime));
    }
    _driftModeStartTime = 0;
    if (profile) profile->SetValue(Key::AnalyticsCollectorDriftModeStartTime, uint64_t{0});
}

void AnalyticsCollector::SentPlayerInfoEvent() {
    auto* profile = Profile();
    // Noted before the Stop calls, which reset the very marks tested here; the end of the method
    // needs these flags to know which periods to open again.
    bool drift = _driftModeStartTime != 0, map = _startGameOnMapTime != 0 || !_currentMap.empty(),
         drive = _driveCarStartTime != 0;
    // Closing the periods moves their time up to now into the totals, so the event includes them.
    // This has to come before the data is filled.
    if (drift) StopDriftMode();
    if (map) StopGameOnMap(_currentMap);
    if (drive) StopDriveCar();

    PlayerInfoEventData data;
    data.Playtime = Playtime();
    data.UsedItems = _usedItems;
    data.LevelChests = _levelChests;
    data.MapsCount = _mapsCount;
    data.MapsTime = _mapsTime;
    if (profile) {
        data.DriftModeTime = profile->GetValue(Key::AnalyticsCollectorDriftModeTotalTime, uint64_t{0});
        data.DriveCarTime = profile->GetValue(Key::AnalyticsCollectorDriveCarTotalTime, uint64_t{0});
        data.ProfileSize = profile->Size();
    }
    data.DriftModeCount = _driftModeCount;
    data.SlowMoCount = _slowMoCount;
    data.TicketsSpent = _ticketsSpent;
    data.TicketsAdded = _ticketsAdded;
    data.ClickPlayButtonCounter = _clickPlayButtonCounter;
    data.ClickEditButtonCounter = _clickEditButtonCounter;
    data.GunRentExtend = _gunRentExtend;
    data.GunAmmoGet = _gunAmmoGet;
    data.PickUpFreeGun = _pickUpFreeGun;
    engine::Log::Info("Total profile size {}", data.ProfileSize);

    // The event data has been filled above, so the batch can start again from nothing.
    _usedItems.clear();
    _levelChests.clear();
    _mapsCount.clear();
    _mapsTime.clear();
    for (int* field : {&_driftModeCount, &_slowMoCount, &_ticketsSpent, &_ticketsAdded, &_clickPlayButtonCounter,
                       &_clickEditButtonCounter, &_gunRentExtend, &_gunAmmoGet, &_pickUpFreeGun})
        *field = 0;
    // The profile gets the same reset, otherwise the next launch would load numbers that were
    // already reported. Count also reads the profile first and would go on from the old values.
    if (profile) {
        profile->SetValue(Key::AnalyticsCollectorUsedItems, _usedItems);
        profile->SetValue(Key::AnalyticsCollectorLevelChests, _levelChests);
        profile->SetValue(Key::AnalyticsCollectorMapsCount, _mapsCount);
        profile->SetValue(Key::AnalyticsCollectorMapsTime, _mapsTime);
        profile->SetValue(Key::AnalyticsCollectorDriftModeTotalTime, uint64_t{0});
        profile->SetValue(Key::AnalyticsCollectorDriveCarTotalTime, uint64_t{0});
        for (Key k : {Key::AnalyticsCollectorDriftModeCount, Key::AnalyticsCollectorSlowMoCount,
                      Key::AnalyticsCollectorTicketsSpent, Key::AnalyticsCollectorTicketsAdded,
                      Key::AnalyticsCollectorClickPlayButtonCounter, Key::AnalyticsCollectorClickEditButtonCounter,
                      Key::AnalyticsCollectorGunRentExtend, Key::AnalyticsCollectorGunAmmoGet,
                      Key::AnalyticsCollectorPickUpFreeGun})
            profile->SetValue(k, 0);
    }
    if (_analytics) _analytics->ReportEvent("PlayerInfo", data);

    // Opens the periods again with a start mark of now, so the next report holds only time after
    // this one. The Start methods also count, so a drift or map visit that goes on enters the new
    // batch with a count of 1.
    if (drift) StartDriftMode();
    // StopGameOnMap has emptied _currentMap by now, so the name is taken from the active scene.
    if (map) StartGameOnMap(GetWorld().ActiveScene().Name());
    if (drive) StartDriveCar();
}

void AnalyticsCollector::ReportFtue(const std::string& flagKey, const std::string& stepName,
                                    const std::string& extraName, const std::string& extraValue) {
    ReportFtueAt(Playtime(), flagKey, stepName, extraName, extraValue);
}

// Sends an FTUE step at most once per profile, with flagKey as its record. Without a profile
// nothing is sent, as there would be no record of it. The play time is a parameter, so a caller
// can report a moment other than now.
void AnalyticsCollector::ReportFtueAt(uint64_t playtime, const std::string& flagKey, const std::string& stepName,
                                      const std::string& extraName, const std::string& extraValue) {
    auto* profile = Profile();
    if (!profile || profile->Get(flagKey, false)) return;
    auto params = Vexmor::jsonio::NewValue();
    engine::json::MakeObject(*params);
    Vexmor::jsonio::SetUInt(engine::json::SetMember(*params, "Playtime"), playtime);
    Vexmor::jsonio::SetString(engine::json::SetMember(*params, "StepName"), stepName);
    // The extra member is written only when it has a name; extraValue is ignored otherwise.
    if (!extraName.empty()) Vexmor::jsonio::SetString(engine::json::SetMember(*params, extraName), extraValue);
    if (_analytics) _analytics->ReportEvent("FTUE", *params);
    profile->Set(flagKey, true);
}
