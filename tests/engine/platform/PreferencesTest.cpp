/*
 * Exercises the preference store through its file: values are set, flushed and read back by a
 * newly opened store, so the checks see what reached the disk and not what is in memory. Damaged
 * files, failed writes and values that cannot be saved are covered as well. A fixture supplies the
 * folder, the file path and a log capture that gathers messages over the whole test.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void TearDown() override { Files::SetFaultHook({}); }

    // Each call loads the file anew, also while another store is still open on it.
    Preferences Open() { return Preferences(_file, _folder / "Temp"); }
    void WriteFile(std::string_view bytes) { ASSERT_TRUE(Files::WriteAtomic(_file, bytes).Ok()); }

    // Declared before _file, which is built from it.
    TempFolder _folder;
    fs::path _file = _folder / Preferences::FileName;
    LogCapture _log;
};

TEST_F(PreferencesTest, ValuesSurviveAFlushWithTheirTypes) {
    {
        Preferences prefs = Open();
        EXPECT_FALSE(prefs.HasKey("Language"));
        // The quotes belong to the value, so they have to be escaped on the way out and restored
        // on the way in.
        prefs.SetText("Language", "\"ru\"");
        prefs.SetInt("GDPR", 0);
        prefs.SetFloat("SoundVolume", 0.1f);
        prefs.SetFloat("MusicVolume", 1.0f);
        prefs.SetText("Ünïcode key", "Привет");
        ASSERT_TRUE(prefs.Flush());
    }
    Preferences prefs = Open();
    EXPECT_TRUE(prefs.HasKey("GDPR"));
    EXPECT_EQ(prefs.GetText("Language"), "\"ru\"");
    // The fallback 7 differs from the stored 0, so a lost key would show.
    EXPECT_EQ(prefs.GetInt("GDPR", 7), 0);
    EXPECT_EQ(prefs.GetFloat("SoundVolume"), 0.1f);
    // A whole number is the risky case: written as a plain 1 it could come back as an int, and
    // GetFloat would then give its fallback.
    EXPECT_EQ(prefs.GetFloat("MusicVolume"), 1.0f);
    EXPECT_EQ(prefs.GetText("Ünïcode key"), "Привет");
    // Another type under the key, or no key, gives the fallback.
    EXPECT_EQ(prefs.GetInt("SoundVolume", 5), 5);
    EXPECT_EQ(prefs.GetFloat("GDPR", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetText("Missing", "none"), "none");
    // The file stays readable by a person.
    EXPECT_NE(Files::ReadWhole(_file).bytes.find("\"SoundVolume\": 0.1"), std::string::npos);
    EXPECT_EQ(_log.Count(LogLevel::Warning) + _log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, DeletingReachesTheFile) {
    Preferences prefs = Open();
    prefs.SetInt("A", 1);
    prefs.SetInt("B", 2);
    prefs.DeleteKey("A");
    // Deleting a key that does not exist does nothing and must not spoil the flush.
    prefs.DeleteKey("Never there");
    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(Open().HasKey("A"));
    EXPECT_EQ(Open().GetInt("B"), 2);
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(Open().HasKey("B"));
}

// Any fault condemns the whole file: nothing is salvaged, not even the readable GDPR in the first
// case. The bytes are moved to a numbered copy, so they are not lost. 3000000000 is too large
// because an int ends at 2147483647.
TEST_F(PreferencesTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string cases[] = {
        "{\"GDPR\": 0,",        // cut off mid-write
        "",                     // empty
        "[1, 2]",               // no object
        "{\"A\": null}",        // a value of no supported type
        "{\"A\": [1]}",         //
        "{\"A\": 3000000000}",  // beyond int
        "\xff\xfe{}",           // not UTF-8
    };
    // Numbers go up because the copies from earlier rounds stay in the folder: the first round
    // gives damaged-1, the second damaged-2.
    int n = 0;
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        ++n;
        WriteFile(bytes);
        Preferences prefs = Open();
        EXPECT_FALSE(prefs.HasKey("GDPR"));
        EXPECT_FALSE(prefs.HasKey("A"));
        fs::path aside = _folder / ("Preferences.damaged-" + std::to_string(n) + ".json");
        EXPECT_EQ(prefs.SetAside(), aside);
        EXPECT_EQ(Files::ReadWhole(aside).bytes, bytes);
        EXPECT_FALSE(Files::IsFile(_file));
        // The log spans all rounds, but each copy has a new name, so an earlier warning cannot
        // satisfy this check.
        EXPECT_TRUE(_log.Contains(LogLevel::Warning, aside.string()));
        // The game goes on and saves anew beside the damaged copy.
        prefs.SetInt("GDPR", 0);
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(Open().GetInt("GDPR", 1), 0);
        Files::DeleteFile(_file);
    }
    EXPECT_EQ(_log.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, AFailedFlushKeepsTheValuesForTheNextTry) {
    Preferences prefs = Open();
    prefs.SetInt("GDPR", 0);
    Files::SetFaultHook([](WriteStage stage) { return stage == WriteStage::Rename; });
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(_log.Contains(LogLevel::Error, "Preferences not saved"));
    Files::SetFaultHook({});
    EXPECT_FALSE(Files::IsFile(_file));
    // Nothing is set again in between, so the store must still know that its values are unsaved.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Open().GetInt("GDPR", 1), 0);
}

// JSON has no way to write NaN or infinity. The throw has to come before the value is stored, or
// the key would exist afterwards.
TEST_F(PreferencesTest, NonFiniteFloatsAreRefused) {
    Preferences prefs = Open();
    EXPECT_THROW(prefs.SetFloat("A", std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(prefs.SetFloat("A", std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_FALSE(prefs.HasKey("A"));
}

}  // namespace
