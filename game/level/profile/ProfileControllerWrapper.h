/*
 * Gives the game typed access to its stored values. Most callers name a value by Key and pass a
 * default, which is returned when nothing is stored and also fixes the type that is read. The
 * small accessors bind a key to its type and default in one place, so that callers cannot disagree
 * about them. Changes to tickets and hidden items go through methods of their own, which keep the
 * limits and the uniqueness of the list.
 */
#pragma once
// The game's profile: the named keys of every persistent value and the typed operations that many places share.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/managers/ProfileController.h"

class ProfileControllerWrapper : public Vexmor::ProfileController {
public:
    // Member names are the profile's file names; the values are stored nowhere but keep their gaps.
    enum class ProfilerControllerVariableType : int32_t {
        TotalGameTime = 0,
        AdsItemCounter = 1,
        AdsCurrency = 2,
        TutorialStep = 3,
        MusicVolume = 5,
        AudioVolume = 6,
        FirstEnter = 7,
        SecondEnter = 8,
        ViewDistance = 9,
        ResolutionScale = 10,
        NextRateUsShowTime = 13,
        SlowMoTutor = 14,
        AnalyticsFtueFirstMapEventSent = 16,
        AnalyticsFtueFirst10ItemsEventSent = 17,
        AnalyticsFtueFirstWeaponEventSent = 18,
        AnalyticsFtueFirstCarEventSent = 19,
        AnalyticsFtueFirstNpcKillingEventSent = 20,
        AnalyticsFtueFirstSlowMoEventSent = 21,
        AnalyticsFtueFirstDriftModeEventSent = 22,
        AnalyticsCollectorFirst10Items = 23,
        AnalyticsCollectorMapsTime = 24,
        AnalyticsCollectorMapsCount = 25,
        AnalyticsCollectorMapCurrent = 26,
        AnalyticsCollectorMapTimeStart = 27,
        AnalyticsCollectorDriveCarStartTime = 28,
        AnalyticsCollectorDriveCarTotalTime = 29,
        AnalyticsCollectorDriftModeStartTime = 30,
        AnalyticsCollectorDriftModeTotalTime = 31,
        AnalyticsCollectorDriftModeCount = 32,
        AnalyticsCollectorSlowMoCount = 33,
        AnalyticsCollectorTicketsSpent = 34,
        AnalyticsCollectorTicketsAdded = 35,
        AnalyticsCollectorLastSentTime = 36,
        AnalyticsCollectorUsedItems = 37,
        AnalyticsCollectorLevelChests = 38,
        FpsTested = 39,
        InventoryElements = 40,
        AnalyticsFtueFirstItemSpawnEventSent = 41,
        AnalyticsFtueFirstOpenShopEventSent = 42,
        AnalyticsFtueFirstClickEditEventSent = 43,
        AnalyticsFtueFirstPlayerMovementEventSent = 44,
        AnalyticsCollectorClickPlayButtonCounter = 45,
        AnalyticsCollectorClickEditButtonCounter = 46,
        AnalyticsFtueFirstMapLoadedEventSent = 48,
        AnalyticsFtueFirstMapSelectionEventSent = 49,
        AnalyticsPlayerActivitySentNumber = 50,
        AnalyticsFtueFirstOpenMapsEventSent = 51,
        HiddenItems = 52,
        ShowFps = 53,
        FirstRateUsShowed = 57,
        AnalyticsCollectorGunRentExtend = 59,
        AnalyticsCollectorGunAmmoGet = 60,
        AnalyticsCollectorPickUpFreeGun = 61,
        TicketTimer = 62,
        TicketCounter = 63,
        DiscordLink = 64,
    };
    using Key = ProfilerControllerVariableType;

    // Static, so the key table can be registered without a profile instance.
    static void RegisterKeys();

    // T is deduced from the default, so the default chooses the stored type: 0 reads an int, 0.0f
    // a float and false a bool. Use the same type for reading and writing a key.
    template <class T>
    T GetValue(Key key, const T& def) {
        return Get(key, def);
    }
    // The string overloads reach values whose keys are not members of the enum, such as names
    // built at run time.
    template <class T>
    T GetValue(const std::string& key, const T& def) {
        return Get(key, def);
    }
    template <class T>
    bool SetValue(Key key, const T& value) {
        return Set(key, value);
    }
    template <class T>
    bool SetValue(const std::string& key, const T& value) {
        return Set(key, value);
    }
    // Declaring this overload hides the base's Subscribe for callers that hold this class, and the
    // base's name is spelled out to reach it from here. The enum key is first turned into its
    // string form by KeyOf.
    void Subscribe(Key key, Vexmor::FileStorageString::Callback callback) {
        ProfileController::Subscribe(KeyOf(key), std::move(callback));
    }
    // Uses the same KeyOf conversion as Subscribe, so both calls address the same entry.
    void Unsubscribe(Key key, const Vexmor::FileStorageString::Callback& callback) {
        ProfileController::Unsubscribe(KeyOf(key), callback);
    }

    // A profile with no stored balance counts as 0 tickets.
    int GetAdsCurrency() { return Get(Key::AdsCurrency, 0); }
    // The sum saturates: a balance never wraps round to a debt.
    void AddAdsCurrency(int value);
    // The balance stops at 0; the analytics hear the amount asked.
    void RemoveAdsCurrency(int value);
    int TutorialStep() { return Get(Key::TutorialStep, 0); }
    // Stores the step as given, without comparing it with the stored one, so a lower number moves
    // the tutorial back.
    void CompleteTutorial(int step) { Set(Key::TutorialStep, step); }
    bool IsShowFps() { return Get(Key::ShowFps, false); }
    // Stays false throughout the first launch; OnInitialize sets the flag from the second launch
    // on.
    bool IsSecondEnter() { return Get(Key::SecondEnter, false); }
    // The cached list itself.
    std::vector<std::string> GetHiddenItems() { return Get(Key::HiddenItems, std::vector<std::string>{}); }
    void SaveHiddenItems(const std::string& id);

protected:
    void OnInitialize() override;
    // Deliberately empty: the base's late step is not run for this class.
    void OnLateInitialize() override {}
};
