/*
 * Checks the file layer against a real temporary folder: atomic writes and appends, reads,
 * listings, deletion and the containment of resource paths. Most tests share a fixture that gives
 * each a fresh folder, a target file and a separate place for temporary files. Failures are
 * provoked in two ways, by a fault hook that makes a chosen write stage fail, and by real
 * obstacles such as a folder where a file should go. The hook is global to Files, so it must be
 * cleared before any later write that is meant to succeed.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The check does not stop the test: a failed read is reported with its error, and the bytes then
// go to the caller's own comparison.
std::string Read(const fs::path& path) {
    ReadResult read = Files::ReadWhole(path);
    EXPECT_TRUE(read.Ok()) << read.error;
    return read.bytes;
}

class FilesTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves a test early, so a hook still set there cannot break the
    // next test.
    void TearDown() override { Files::SetFaultHook({}); }

    // Must stay the first member: the two paths below are built from it, and members are
    // initialised in order of declaration.
    TempFolder _folder;
    fs::path _file = _folder / "Profile";
    // Only a path. Nothing here creates the folder, so the first write has to.
    fs::path _temp = _folder / "Temp";
};

TEST_F(FilesTest, WriteAtomicCreatesAndReplacesLeavingNoTemporaryFile) {
    ASSERT_TRUE(Files::WriteAtomic(_file, "first", _temp).Ok());
    EXPECT_EQ(Read(_file), "first");
    // 1 MiB, followed by an empty write: the file must shrink to nothing, with no tail of the
    // longer content left.
    std::string big(1 << 20, 'x');
    ASSERT_TRUE(Files::WriteAtomic(_file, big, _temp).Ok());
    EXPECT_EQ(Read(_file), big);
    ASSERT_TRUE(Files::WriteAtomic(_file, "", _temp).Ok());
    EXPECT_EQ(Read(_file), "");
    EXPECT_TRUE(Files::ListFolder(_temp).empty());
    // Without a temporary folder the file's own folder serves.
    ASSERT_TRUE(Files::WriteAtomic(_folder / "Other", "beside").Ok());
    EXPECT_EQ(Read(_folder / "Other"), "beside");
}

// Append goes through the same staged write, so a fault in the Write stage must leave the earlier
// bytes whole.
TEST_F(FilesTest, AppendCreatesThenAddsAndAFailedAppendKeepsTheOldBytes) {
    ASSERT_TRUE(Files::Append(_file, "one", _temp).Ok());
    ASSERT_TRUE(Files::Append(_file, "\ntwo", _temp).Ok());
    EXPECT_EQ(Read(_file), "one\ntwo");
    Files::SetFaultHook([](WriteStage stage) { return stage == WriteStage::Write; });
    EXPECT_FALSE(Files::Append(_file, "lost", _temp).Ok());
    Files::SetFaultHook({});
    EXPECT_EQ(Read(_file), "one\ntwo");
    // A folder in the file's place cannot be read, and is left alone.
    EXPECT_FALSE(Files::Append(_folder / "", "x", _temp).Ok());
}

// Fails each stage in turn. Up to and including the rename the old file must survive; once the
// rename is done the new content is visible, yet the result still reports failure.
TEST_F(FilesTest, EachFailingStageIsReportedAndKeepsTheOldFile) {
    struct Case {
        WriteStage stage;
        // After the rename the new bytes are in place, though not known to be durable.
        const char* expected;
    };
    const Case cases[] = {
        {WriteStage::OpenTemp, "old"}, {WriteStage::Write, "old"},       {WriteStage::Flush, "old"},
        {WriteStage::Rename, "old"},   {WriteStage::FlushFolder, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.stage));
        // Puts the known content back each round, so the outcome does not depend on the stage
        // tried before.
        ASSERT_TRUE(Files::WriteAtomic(_file, "old", _temp).Ok());
        Files::SetFaultHook([&](WriteStage stage) { return stage == c.stage; });
        WriteResult result = Files::WriteAtomic(_file, "new", _temp);
        // Cleared before the checks, because the ASSERT below can leave the test and the next
        // round's first write has to succeed.
        Files::SetFaultHook({});
        ASSERT_FALSE(result.Ok());
        EXPECT_EQ(result.failedStage, c.stage);
        EXPECT_NE(result.error.find(_file.string()), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(ToString(c.stage)), std::string::npos) << result.error;
        EXPECT_EQ(Read(_file), c.expected);
        // A failed write cleans up its temporary file as well.
        EXPECT_TRUE(Files::ListFolder(_temp).empty());
    }
}

TEST_F(FilesTest, RealFailuresNameTheirStage) {
    // A folder where the file should be: the rename cannot replace it.
    ASSERT_TRUE(Files::CreateFolder(_file));
    // The temporary file can be written, so the failure shows only at the last move onto the
    // folder.
    WriteResult rename = Files::WriteAtomic(_file, "bytes", _temp);
    EXPECT_EQ(rename.failedStage, WriteStage::Rename);
    EXPECT_TRUE(Files::ListFolder(_temp).empty());
    EXPECT_TRUE(Files::IsFolder(_file));

    // A file where the temporary folder should be.
    ASSERT_TRUE(Files::WriteAtomic(_folder / "NotAFolder", "x").Ok());
    // No file can be made beneath a plain file, so this fails before the target is touched.
    WriteResult open = Files::WriteAtomic(_folder / "Target", "bytes", _folder / "NotAFolder");
    EXPECT_EQ(open.failedStage, WriteStage::OpenTemp);
    EXPECT_FALSE(Files::IsFile(_folder / "Target"));
}

TEST_F(FilesTest, ReadTellsMissingFromUnreadable) {
    EXPECT_EQ(Files::ReadWhole(_folder / "Nothing").status, ReadStatus::Missing);
    ReadResult folder = Files::ReadWhole(_folder.Path());
    EXPECT_EQ(folder.status, ReadStatus::Unreadable);
    EXPECT_NE(folder.error.find(_folder.Path().string()), std::string::npos);
    // The length is given because the bytes hold a null; without it the string would end after the
    // a.
    std::string binary("a\0b\xff", 4);
    ASSERT_TRUE(Files::WriteAtomic(_file, binary).Ok());
    EXPECT_EQ(Read(_file), binary);
    EXPECT_EQ(Files::Length(_file), 4u);
    // No value, as opposed to 0, tells a missing file from an empty one.
    EXPECT_EQ(Files::Length(_folder / "Nothing"), std::nullopt);
}

TEST_F(FilesTest, FoldersListSortedAndDeleteWhole) {
    fs::path saves = _folder / "Saves";
    ASSERT_TRUE(Files::CreateFolder(saves / "Deep" / "Er"));
    ASSERT_TRUE(Files::CreateFolder(saves));  // already there
    for (const char* name : {"b", "a", "C"}) ASSERT_TRUE(Files::WriteAtomic(saves / name, name).Ok());
    // Order is by byte value, so capitals come before small letters, and folders are mixed in with
    // files. Er is absent because the listing does not descend.
    std::vector<FolderEntry> expected{{"C", false}, {"Deep", true}, {"a", false}, {"b", false}};
    EXPECT_EQ(Files::ListFolder(saves), expected);
    EXPECT_TRUE(Files::ListFolder(_folder / "Nothing").empty());

    EXPECT_TRUE(Files::DeleteFile(saves / "a"));
    EXPECT_FALSE(Files::IsFile(saves / "a"));
    EXPECT_TRUE(Files::DeleteFile(saves / "a"));  // nothing there is the wanted state
    // A folder is not a file to delete; DeleteTree is the call for that.
    EXPECT_FALSE(Files::DeleteFile(saves / "Deep"));
    EXPECT_TRUE(Files::DeleteTree(saves));
    EXPECT_FALSE(Files::IsFolder(saves));
    EXPECT_TRUE(Files::DeleteTree(saves));
}

// Judges the path by its text; the root used here need not exist. Climbing above the root,
// absolute paths, embedded nulls and paths that name the root itself, such as Game/.., are all
// refused.
TEST(FilesPaths, ResourcePathsCannotLeaveTheirRoot) {
    struct Case {
        std::string relative;
        bool contained;
    };
    const Case cases[] = {
        {"Game/Prefabs/Crate.json", true},
        {"./Game/a.json", true},
        {"Game/..a/b", true},  // a name that merely starts with dots
        {"", false},
        {"..", false},
        {"../outside", false},
        {"Game/../../outside", false},
        {"Game/..", false},
        {"/etc/passwd", false},
        {"//server/share", false},
        {std::string("Game/a\0/../../x", 15), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(Files::IsContainedPath(c.relative), c.contained);
        auto resolved = Files::ResolveInside("/data/root", c.relative);
        // Both functions must agree on every row, so a caller may use either one.
        EXPECT_EQ(resolved.has_value(), c.contained);
        if (resolved) {
            // Finding the prefix at position 0 means the path starts with it. The closing slash
            // matters: /data/rootless would match without it.
            EXPECT_EQ(resolved->string().rfind("/data/root/", 0), 0u) << resolved->string();
        }
    }
}

}  // namespace
