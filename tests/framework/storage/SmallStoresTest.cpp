/*
 * Covers three stores keyed by enumeration members: preferences kept as JSON text, temporary
 * values held in memory, and files with one slot per member. They differ in what a read with a
 * default leaves behind, and the tests pin that down for each. Preferences keep nothing,
 * TempStorage keeps the default, and FileStorageEnum answers with it but makes no file. The file
 * tests also check when callbacks are told and that a plain Load does not disturb the files.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "framework/localization/Language.h"
#include "framework/storage/FileStorageEnum.h"
#include "framework/storage/PlayerPreferences.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempFolder.h"

using namespace Vexmor;
using Pref = PlayerPreferencesHelper::PlayerPreferencesType;

namespace {
enum class Slot { First, Second, Third };
enum class Other { A };
// The global object below registers Slot while the program starts, before any test runs. The slot
// files are named after the member names given here.
struct Registered {
    Registered() {
        engine::Types::Global().RegisterEnum<Slot>(
            "Slot", {{"First", Slot::First}, {"Second", Slot::Second}, {"Third", Slot::Third}});
    }
} registered;
}  // namespace

TEST(PlayerPreferences, ValuesAreJsonTextAndBadOnesGiveTheDefault) {
    TempFolder folder;
    engine::Preferences store(folder / "Preferences.json", folder / "Temp");
    EXPECT_EQ(PlayerPreferencesHelper::LoadDefault(store, Pref::SoundVolume, 1.0f), 1.0f);
    EXPECT_FALSE(PlayerPreferencesHelper::IsExist(store, Pref::SoundVolume));
    // Nothing is stored yet, so the change is added to the given default: 1.0 + 0.25 = 1.25.
    PlayerPreferencesHelper::Change(store, Pref::SoundVolume, 0.25f, 1.0f);
    EXPECT_EQ(PlayerPreferencesHelper::Load<float>(store, Pref::SoundVolume), 1.25f);

    EXPECT_TRUE(PlayerPreferencesHelper::Save(store, Pref::Language, SystemLanguage::Russian));
    // An enumeration is stored as its number, not as its name.
    EXPECT_EQ(store.GetText("Language"), "30");
    EXPECT_EQ(PlayerPreferencesHelper::Load<SystemLanguage>(store, Pref::Language), SystemLanguage::Russian);

    // Bare letters without quotes are not JSON, so the read falls back to 7 and logs no error.
    store.SetText("MusicVolume", "loud");
    LogCapture log;
    EXPECT_EQ(PlayerPreferencesHelper::LoadDefault(store, Pref::MusicVolume, 7), 7);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Set directly on the store, to show that Clear also removes keys that did not come through
    // the helper.
    store.SetInt("GDPR", 0);
    PlayerPreferencesHelper::Clear(store);
    EXPECT_FALSE(store.HasKey("GDPR"));
}

TEST(TempStorage, KeysAreEnumerationMembersOfTheirOwnType) {
    TempStorage temp;
    using T = TempStorage::TempStorageVariableType;
    EXPECT_FALSE(temp.LoadDefault(T::InterstitialShowed, false));
    // Reading with a default has made the entry, although nothing was set.
    EXPECT_TRUE(temp.IsExist(T::InterstitialShowed));
    // A plain Load gives the empty value of the type and makes no entry.
    EXPECT_EQ(temp.Load<int>(Other::A), 0);
    EXPECT_FALSE(temp.IsExist(Other::A));
    temp.Set(T::None, 5);
    EXPECT_EQ(temp.Load<int>(T::None), 5);
    EXPECT_EQ(temp.Load<std::string>(T::None), "");  // another type than stored: the empty value
    temp.Destroy(T::None);
    EXPECT_FALSE(temp.IsExist(T::None));
}

TEST(FileStorageEnum, SlotsPerMemberAndOneNoticePerCallback) {
    TempFolder folder;
    FileStorageEnum<Slot> store(folder / "Slots", folder / "Temp");
    EXPECT_FALSE(store.IsExist(Slot::First));
    EXPECT_EQ(store.LoadDefault(Slot::First, 4), 4);
    EXPECT_FALSE(engine::Files::IsFile(folder / "Slots" / "First"));
    // Save succeeds but still writes no file, because a default that was only read does not count
    // as a change.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(engine::Files::IsFile(folder / "Slots" / "First"));

    int notices = 0;
    FileStorageEnum<Slot>::Callback cb([&](FileStorageEnum<Slot>::ValueChange&) { ++notices; });
    store.Subscribe(cb);
    // The same callback is subscribed twice on purpose and must be told once per change.
    store.Subscribe(cb);
    EXPECT_TRUE(store.Set(Slot::Second, std::string("x"), true));
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(engine::Files::ReadWhole(folder / "Slots" / "Second").bytes, R"("x")");
    // Letting go of one slot leaves the others alone: Second still answers "x".
    store.UnLoad<int>(Slot::First);
    EXPECT_EQ(store.LoadDefault<std::string>(Slot::Second, ""), "x");
    EXPECT_TRUE(store.Destroy(Slot::Second));
    EXPECT_FALSE(store.IsExist(Slot::Second));
}

// A read without a default never writes: an unreadable file stays for a later look, a missing one is not made.
TEST(FileStorageEnum, LoadWithoutDefaultLeavesFilesAndSlotsAlone) {
    TempFolder folder;
    FileStorageEnum<Slot> store(folder / "Slots", folder / "Temp");
    // Both files are written past the store, one with broken content and one valid, so each Load
    // below has to go to the disk.
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / "Slots" / "First", "{broken", folder / "Temp").Ok());
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / "Slots" / "Third", "12", folder / "Temp").Ok());
    int notices = 0;
    FileStorageEnum<Slot>::Callback cb([&](FileStorageEnum<Slot>::ValueChange& c) {
        ++notices;
        // The slot was empty before the load, so the notice carries no earlier value.
        EXPECT_FALSE(c.Was.has_value());
    });
    store.Subscribe(cb);
    {
        LogCapture log;
        EXPECT_EQ(store.Load<int>(Slot::First), 0);
        EXPECT_EQ(store.Load<int>(Slot::Second), 0);
        // One error is for the broken file and one for the missing one. Both reads return 0, and
        // neither sends a notice.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    }
    EXPECT_EQ(engine::Files::ReadWhole(folder / "Slots" / "First").bytes, "{broken");
    EXPECT_FALSE(engine::Files::IsFile(folder / "Slots" / "Second"));
    EXPECT_FALSE(store.IsExist(Slot::Second));
    EXPECT_EQ(notices, 0);

    EXPECT_EQ(store.Load<int>(Slot::Third), 12);
    // Only a load that succeeds fills its slot and tells the subscribers, so Third brings the
    // count to 1.
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(store.Save());  // read from its file, so marked saved: nothing to write
    EXPECT_EQ(engine::Files::ReadWhole(folder / "Slots" / "Third").bytes, "12");
}
