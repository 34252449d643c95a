/*
 * Tests the string-keyed file store against a temporary folder, with the emphasis on what survives
 * when something goes wrong. Store reads and writes through the class under test, while Put and
 * Text go to the files directly, so cache and disk can be compared. Damaged counts the files that
 * were set aside. Failing writes are produced by a fault hook in engine::Files, which is shared by
 * the whole process and has to be cleared after use.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "framework/storage/FileStorageString.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempFolder.h"

using namespace Vexmor;
namespace fs = std::filesystem;

namespace {
class FileStorageTest : public ::testing::Test {
protected:
    // Built on first use, so a test may put files in place before the store exists. Later calls
    // return the same store with its cache.
    FileStorageString& Store() {
        if (!store) store = std::make_unique<FileStorageString>(folder.Path(), folder / "Temp");
        return *store;
    }
    fs::path File(const std::string& key) { return folder / "Saves" / key; }
    void Put(const std::string& key, const std::string& text) {
        fs::create_directories(folder / "Saves");
        std::ofstream(File(key), std::ios::binary) << text;
    }
    // Reads the file past the store's cache. A failed read gives a marker in angle brackets, so a
    // missing file and an unreadable one can be told apart in a comparison.
    std::string Text(const std::string& key) {
        auto r = engine::Files::ReadWhole(File(key));
        return r.Ok() ? r.bytes
                      : "<" + std::string(r.status == engine::ReadStatus::Missing ? "missing" : "unreadable") + ">";
    }
    int Damaged() { return static_cast<int>(engine::Files::ListFolder(folder / "Damaged").size()); }
    // The hook is global, so it is cleared here too, in case an ASSERT leaves a test before its
    // own reset.
    void TearDown() override { engine::Files::SetFaultHook({}); }

    TempFolder folder;
    std::unique_ptr<FileStorageString> store;
};

struct Notes {
    std::vector<std::string> seen;
    void On(FileStorageString::ValueChange& c) {
        // A value that did not exist before converts to 0, hence "Tickets:0->5" for the first
        // write.
        auto v = FileStorageString::GetValueConverted<int>(c);
        seen.push_back(c.Key + ":" + std::to_string(v.Was) + "->" + std::to_string(v.Become));
    }
};
}  // namespace

TEST_F(FileStorageTest, FirstReadWritesTheDefaultAndLaterReadsComeFromTheCache) {
    Notes notes;
    Store().Subscribe("Tickets", FileStorageString::Callback(&notes, &Notes::On));
    EXPECT_EQ(Store().LoadDefault<int>("Tickets", 5), 5);
    EXPECT_EQ(Text("Tickets"), "5");
    EXPECT_EQ(notes.seen, std::vector<std::string>{"Tickets:0->5"});

    Put("Name", R"(  "Ann"  )");
    EXPECT_EQ(Store().LoadDefault<std::string>("Name", ""), "Ann");
    // Loading also wrote the value back in the store's own form, without the outer spaces.
    EXPECT_EQ(Text("Name"), R"("Ann")");
    // Changed behind the store's back. The next read must still give "Ann", and the unchanged
    // access count shows that the disk was not touched.
    Put("Name", R"("Bob")");
    uint64_t before = Store().DiskAccesses();
    EXPECT_EQ(Store().LoadDefault<std::string>("Name", ""), "Ann");
    EXPECT_EQ(Store().DiskAccesses(), before);
}

TEST_F(FileStorageTest, UnreadableContentIsKeptAsideAndTheGameGoesOnWithTheDefault) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text fails as an int for a different reason; 99999999999, for one, does not fit in 32
    // bits. The random bytes need an explicit length because they begin with a zero byte, which
    // would otherwise end the string.
    const Case cases[] = {{"truncated", "[1,2"},
                          {"empty", ""},
                          {"wrong type", R"("seven")"},
                          {"random bytes", std::string("\x00\xff\x13\x88garbage", 12)},
                          {"out of range", "99999999999"}};
    int n = 0;
    for (const Case& c : cases) {
        std::string key = "Key" + std::to_string(n++);
        Put(key, c.text);
        LogCapture log;
        EXPECT_EQ(Store().LoadDefault<int>(key, 3), 3) << c.what;
        EXPECT_EQ(Text(key), "3") << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, key)) << c.what;
        // Each case sets aside exactly one file, so the count keeps up with n, which was raised
        // when the key was made.
        EXPECT_EQ(Damaged(), n) << c.what;
    }
}

// A record list that read in part: the text with the records left out is kept aside before the value is written
// back without them.
TEST_F(FileStorageTest, ARecordListReadInPartKeepsTheWholeTextAside) {
    Put("Map", "[5,\"x\",7]");
    LogCapture log;
    // Records count from 0, so "x" is record 1. It is left out, and 5 and 7 are kept in their
    // order.
    const RecordList<int> back = Store().LoadDefault<RecordList<int>>("Map", {});
    EXPECT_EQ(std::vector<int>(back.begin(), back.end()), (std::vector<int>{5, 7}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "record 1")) << "the warning says which record";
    EXPECT_EQ(Damaged(), 1);
    EXPECT_EQ(Text("Map"), "[5,7]");
}

TEST_F(FileStorageTest, AFailedWriteAtAnyStageKeepsTheOldValueAndIsReported) {
    const engine::WriteStage stages[] = {engine::WriteStage::OpenTemp, engine::WriteStage::Write,
                                         engine::WriteStage::Flush, engine::WriteStage::Rename,
                                         engine::WriteStage::FlushFolder};
    int n = 0;
    for (engine::WriteStage stage : stages) {
        std::string key = "K" + std::to_string(n++);
        // Saved before the fault is set, so there is an old value "1" on disk that the failed
        // write could harm.
        ASSERT_TRUE(Store().Set(key, 1, true));
        // Fails just the one stage under test; the stages before it run normally.
        engine::Files::SetFaultHook([stage](engine::WriteStage s) { return s == stage; });
        LogCapture log;
        EXPECT_FALSE(Store().Set(key, 2, true)) << engine::ToString(stage);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, key));
        engine::Files::SetFaultHook({});
        // Before the rename the old value stands; a failed folder flush leaves the new bytes in place.
        EXPECT_EQ(Text(key), stage == engine::WriteStage::FlushFolder ? "2" : "1") << engine::ToString(stage);
        // Although Set returned false, the cache already holds the new value.
        EXPECT_EQ(Store().LoadDefault<int>(key, 0), 2);
        // The value stays in memory and goes out with the next save.
        EXPECT_TRUE(Store().Save());
        EXPECT_EQ(Text(key), "2");
        // Neither the failed write nor the good one leaves a temporary file behind.
        EXPECT_TRUE(engine::Files::ListFolder(folder / "Temp").empty());
    }
    EXPECT_TRUE(engine::Files::ListFolder(folder / "Saves").size() == 5u);
}

TEST_F(FileStorageTest, ANumberThatIsNotFiniteIsNotWrittenAndTheFileStaysReadable) {
    ASSERT_TRUE(Store().Set("Scale", 1.5f, true));
    LogCapture log;
    // JSON has no way to write a NaN, so the store refuses it before the file is changed.
    EXPECT_FALSE(Store().Set("Scale", std::numeric_limits<float>::quiet_NaN(), true));
    EXPECT_EQ(Text("Scale"), "1.5");
    // A second store has an empty cache, so this value must come from the file itself.
    FileStorageString again(folder.Path(), folder / "Temp");
    EXPECT_EQ(again.LoadDefault<float>("Scale", 0), 1.5f);
}

TEST_F(FileStorageTest, UnchangedValuesAreNotWrittenAgain) {
    ASSERT_TRUE(Store().Set("A", 4, true));
    // With every stage failing, a true result from Set shows that no write was tried.
    engine::Files::SetFaultHook([](engine::WriteStage) { return true; });
    EXPECT_TRUE(Store().Set("A", 4, true));
    engine::Files::SetFaultHook({});
}

TEST_F(FileStorageTest, KeysThatWouldLeaveTheFolderAreRefused) {
    LogCapture log;
    // Covers the empty key, the two dot names, both kinds of separator and an embedded zero byte,
    // which needs the explicit length to stay in the string.
    for (const std::string& key :
         std::vector<std::string>{"", ".", "..", "../x", "a/b", "a\\b", std::string("a\0b", 3)}) {
        EXPECT_FALSE(Store().Set(key, 1, true)) << key;
        EXPECT_EQ(Store().LoadDefault<int>(key, 9), 9) << key;
        EXPECT_FALSE(Store().IsExist(key));
        EXPECT_FALSE(Store().Destroy(key));
    }
    // Each of the four calls reports one error for each of the 7 keys, 28 in all.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 7 * 4);
    EXPECT_FALSE(fs::exists(folder / "x"));
    EXPECT_TRUE(engine::Files::ListFolder(folder / "Saves").empty());
}

TEST_F(FileStorageTest, SubscribersHearBeforeTheWriteAndAFailingOneStopsOnlyThatNotice) {
    std::vector<std::string> heard;
    Store().Subscribe("Sound", FileStorageString::Callback([&](FileStorageString::ValueChange& c) {
                          // At this point the file is still missing, which proves that notices go
                          // out before the write.
                          heard.push_back("first saw file " + Text(c.Key));
                          throw std::runtime_error("no");
                      }));
    Store().Subscribe("Sound",
                      FileStorageString::Callback([&](FileStorageString::ValueChange&) { heard.push_back("second"); }));
    LogCapture log;
    EXPECT_TRUE(Store().Set("Sound", 1, true));
    // The exception ends the notice, so the second subscriber is not called, but the value is
    // still written.
    EXPECT_EQ(heard, std::vector<std::string>{"first saw file <missing>"});
    EXPECT_EQ(Text("Sound"), "1");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    Notes notes;
    FileStorageString::Callback cb(&notes, &Notes::On);
    Store().Subscribe("Other", cb);
    // A callback built anew from the same object and method counts as equal, so the original need
    // not be kept for unsubscribing.
    Store().Unsubscribe("Other", FileStorageString::Callback(&notes, &Notes::On));
    // The last argument is false, so the value stays in memory and no file appears.
    Store().Set("Other", 1, false);
    EXPECT_TRUE(notes.seen.empty());
    EXPECT_EQ(Text("Other"), "<missing>");
}

TEST_F(FileStorageTest, DestroyRemovesTheFileAndTheNextReadWritesTheDefault) {
    Put("Old", "12");
    EXPECT_TRUE(Store().IsExist("Old"));
    EXPECT_TRUE(Store().Destroy("Old"));
    EXPECT_FALSE(Store().IsExist("Old"));
    EXPECT_EQ(Store().LoadDefault<int>("Old", 1), 1);
    EXPECT_EQ(Text("Old"), "1");

    fs::create_directories(folder / "Saves" / "Sub");
    std::ofstream(folder / "Saves" / "Sub" / "x") << "12345";
    // The file "Old" holds "1", one byte. The five bytes in the subfolder are not counted.
    EXPECT_EQ(Store().Size(), 1u);
    EXPECT_TRUE(Store().Clear());
    EXPECT_TRUE(engine::Files::ListFolder(folder / "Saves").empty());
}

TEST_F(FileStorageTest, AFileThatCannotBeOpenedIsLeftAlone) {
    // A folder in the file's place cannot be read, whoever runs the test.
    Store();
    fs::create_directories(File("Locked"));
    std::ofstream(File("Locked") / "inside") << "41";
    LogCapture log;
    // Unlike damaged content, which is set aside and replaced, something that cannot be opened
    // stays in place. The caller gets the default, and the Save after it succeeds without writing
    // over the entry.
    EXPECT_EQ(Store().LoadDefault<int>("Locked", 7), 7);
    EXPECT_TRUE(Store().Save());
    EXPECT_TRUE(fs::is_directory(File("Locked")));
    EXPECT_EQ(Damaged(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Locked"));
}
