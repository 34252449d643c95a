#pragma once
// Whole-file access for the data folder, and the one routine that replaces a file safely.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The steps of a safe replace, in the order they run.
enum class WriteStage { OpenTemp, Write, Flush, Rename, FlushFolder };

const char* ToString(WriteStage stage);

struct [[nodiscard]] WriteResult {
    // The stage that failed, or none. A failed FlushFolder means the new bytes are in place but may not survive a
    // power cut.
    std::optional<WriteStage> failedStage;
    std::string error;

    bool Ok() const { return !failedStage; }
};

enum class ReadStatus { Ok, Missing, Unreadable };

struct [[nodiscard]] ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    std::string error;

    bool Ok() const { return status == ReadStatus::Ok; }
};

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool operator==(const FolderEntry&) const = default;
};

class Files final {
public:
    // Writes into a temporary file in tempDir, checks every write, flushes it to disk, renames it over path and
    // flushes path's folder. On failure before the rename the old file is untouched and the temporary file is gone.
    // tempDir must be on path's file system; empty means path's own folder. It is created when missing.
    static WriteResult WriteAtomic(const std::filesystem::path& path, std::string_view bytes,
                                   const std::filesystem::path& tempDir = {});

    // Tests make a stage fail by returning true for it; an empty hook turns this off.
    using FaultHook = std::function<bool(WriteStage)>;
    static void SetFaultHook(FaultHook hook);

    // Adds bytes to the end of path (created when missing) by a safe replace of the whole file, so that a failed
    // append leaves the old contents whole. An unreadable old file fails at OpenTemp without being touched.
    static WriteResult Append(const std::filesystem::path& path, std::string_view bytes,
                              const std::filesystem::path& tempDir = {});

    static ReadResult ReadWhole(const std::filesystem::path& path);

    // Entries sorted by name, so that callers see the same order on every machine; empty when path is no folder.
    static std::vector<FolderEntry> ListFolder(const std::filesystem::path& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool CreateFolder(const std::filesystem::path& path);
    static bool IsFile(const std::filesystem::path& path);
    static bool IsFolder(const std::filesystem::path& path);
    // True when no file is there afterwards.
    static bool DeleteFile(const std::filesystem::path& path);
    // Deletes a folder with everything in it; true when nothing is there afterwards.
    static bool DeleteTree(const std::filesystem::path& path);
    static std::optional<std::uint64_t> Length(const std::filesystem::path& path);

    // Whether a resource path stays below whatever root it is joined to: relative, no "..", no NUL, not empty.
    static bool IsContainedPath(std::string_view relative);
    // root joined with relative, or none when relative could leave root.
    static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root,
                                                              std::string_view relative);
};

}  // namespace engine
