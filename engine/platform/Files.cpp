/*
 * Reads, lists, deletes and replaces files, and checks resource paths, handing failures back as
 * return values. WriteAtomic uses POSIX calls directly because it needs fsync and exclusive
 * creation; the other operations mostly rest on std::filesystem with error codes. Append is
 * ReadWhole followed by WriteAtomic, and ResolveInside relies on IsContainedPath. Two pieces of
 * state are shared across the process: the fault hook, asked before each write stage, and the
 * counter in temporary file names.
 */
#include "engine/platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The hook lives in a function-local static, so it is constructed on first use, whichever caller
// comes first.
Files::FaultHook& FaultHookSlot() {
    static Files::FaultHook hook;
    return hook;
}

// Runs a system call and reports its errno, or EIO when a test asked this stage to fail.
class Stage {
public:
    explicit Stage(WriteStage stage) : _stage(stage) {}

    // An unset hook never injects a failure. WriteAtomic asks before it does a stage's main work,
    // so an injected failure skips that work.
    bool Injected() const {
        const auto& hook = FaultHookSlot();
        return hook && hook(_stage);
    }

    WriteResult Fail(const fs::path& path, int error) const {
        return {_stage, fmt::format("cannot replace '{}': {} failed: {}", path.string(), ToString(_stage),
                                    std::strerror(error))};
    }

private:
    WriteStage _stage;
};

// A signal can interrupt a call before it has done anything; EINTR then means try again. The call
// must return a negative value on failure and leave the reason in errno.
int Retry(const std::function<int()>& call) {
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// write may accept fewer bytes than it was given, so the loop drops what was taken and goes on
// with the rest. Of 10 bytes with 4 accepted, the next call gets the last 6. Empty input succeeds
// without a call.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes is no error to the system and leaves errno stale, so a reason
            // is set for the caller to report.
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

fs::path TempPathFor(const fs::path& path, const fs::path& tempDir) {
    // Process id and a counter keep two writers of the same file apart.
    static std::atomic<unsigned> counter{0};
    // For "save.json" in process 4711 the first name is "save.json.4711.0.tmp" and the next one
    // ends in ".1.tmp".
    return tempDir / fmt::format("{}.{}.{}.tmp", path.filename().string(), ::getpid(), counter++);
}

// A rename is recorded in the folder, not in the file, so the folder needs its own fsync to make
// the new entry durable. An empty folder stands for the current one, as with a bare file name.
// Returns 0 or an errno value.
int FlushFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int result = Retry([fd] { return ::fsync(fd); });
    // errno is saved here because the close below may overwrite it.
    int error = result < 0 ? errno : 0;
    ::close(fd);
    return error;
}

}  // namespace

const char* ToString(WriteStage stage) {
    switch (stage) {
        case WriteStage::OpenTemp:
            return "opening the temporary file";
        case WriteStage::Write:
            return "writing";
        case WriteStage::Flush:
            return "flushing to disk";
        case WriteStage::Rename:
            return "renaming over the old file";
        case WriteStage::FlushFolder:
            return "flushing the folder";
    }
    return "?";
}

void Files::SetFaultHook(FaultHook hook) { FaultHookSlot() = std::move(hook); }

WriteResult Files::WriteAtomic(const fs::path& path, std::string_view bytes, const fs::path& tempDir) {
    const fs::path folder = path.parent_path();
    const fs::path tempFolder = tempDir.empty() ? folder : tempDir;

    Stage openTemp(WriteStage::OpenTemp);
    std::error_code ec;
    // An error here is not checked: if the folder is still missing, the open below fails and
    // reports why.
    if (!tempFolder.empty()) fs::create_directories(tempFolder, ec);
    if (openTemp.Injected()) return openTemp.Fail(path, EIO);
    const fs::path temp = TempPathFor(path, tempFolder);
    // O_EXCL makes the open fail if the name is already taken, so a file left by another writer is
    // never truncated.
    int fd = Retry([&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
    if (fd < 0) return openTemp.Fail(path, errno);

    // Shared exit for failures after the temporary file was created and before it was renamed. The
    // error is passed by value, so the close and unlink here cannot change the errno being
    // reported.
    auto abandon = [&](const Stage& stage, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return stage.Fail(path, error);
    };

    Stage writing(WriteStage::Write);
    if (writing.Injected()) return abandon(writing, EIO);
    if (!WriteAll(fd, bytes)) return abandon(writing, errno);

    Stage flush(WriteStage::Flush);
    if (flush.Injected()) return abandon(flush, EIO);
    // The bytes must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete contents.
    if (Retry([fd] { return ::fsync(fd); }) < 0) return abandon(flush, errno);
    // A failed close can mean lost bytes on some file systems.
    int closed = ::close(fd);
    // Marks the descriptor as gone even when close failed, so that abandon does not close a number
    // that may already belong to another file.
    fd = -1;
    if (closed < 0) return abandon(flush, errno);

    Stage renaming(WriteStage::Rename);
    if (renaming.Injected()) return abandon(renaming, EIO);
    if (::rename(temp.c_str(), path.c_str()) < 0) return abandon(renaming, errno);

    Stage flushFolder(WriteStage::FlushFolder);
    // From here on abandon no longer applies: the temporary name has become path, and the new
    // contents stay in place even if this stage fails.
    if (flushFolder.Injected()) return flushFolder.Fail(path, EIO);
    if (int error = FlushFolder(folder)) return flushFolder.Fail(path, error);
    return {};
}

WriteResult Files::Append(const std::filesystem::path& path, std::string_view bytes,
                          const std::filesystem::path& tempDir) {
    // A missing file yields empty bytes, so the append then writes just the new ones. The cost of
    // each append grows with the size of the whole file.
    ReadResult old = ReadWhole(path);
    if (old.status == ReadStatus::Unreadable) return {WriteStage::OpenTemp, old.error};
    old.bytes.append(bytes);
    return WriteAtomic(path, old.bytes, tempDir);
}

ReadResult Files::ReadWhole(const fs::path& path) {
    std::error_code ec;
    auto status = fs::status(path, ec);
    // Tested before ec, because the status call may also set ec for a missing file, which would
    // then count as unreadable.
    if (status.type() == fs::file_type::not_found) return {ReadStatus::Missing, {}, {}};
    if (ec) return {ReadStatus::Unreadable, {}, fmt::format("cannot read '{}': {}", path.string(), ec.message())};
    // Folders, pipes and devices are turned away before opening, as opening a pipe could block.
    if (status.type() != fs::file_type::regular) {
        return {ReadStatus::Unreadable, {}, fmt::format("cannot read '{}': not a file", path.string())};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {ReadStatus::Unreadable, {}, fmt::format("cannot read '{}': {}", path.string(), std::strerror(errno))};
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {ReadStatus::Unreadable, {}, fmt::format("cannot read '{}': read failed", path.string())};
    return {ReadStatus::Ok, std::move(bytes), {}};
}

std::vector<FolderEntry> Files::ListFolder(const fs::path& path) {
    std::vector<FolderEntry> entries;
    std::error_code ec;
    // An error while opening or stepping ends the loop without throwing, and the entries gathered
    // so far are returned.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read is listed as not being a folder.
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return entries;
}

bool Files::CreateFolder(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Asks for the outcome rather than using create_directories' result, which is false when the
    // folder already existed.
    return fs::is_directory(path, ec);
}

bool Files::IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Files::IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Files::DeleteFile(const fs::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is removed as a link, while a
    // real folder is refused even when empty.
    if (fs::is_directory(fs::symlink_status(path, ec))) return false;
    // Removing a missing file sets no error, so that counts as success.
    fs::remove(path, ec);
    return !ec;
}

bool Files::DeleteTree(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec;
}

std::optional<std::uint64_t> Files::Length(const fs::path& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

bool Files::IsContainedPath(std::string_view relative) {
    // A backslash would be a separator on another system, so it is refused everywhere.
    if (relative.empty() || relative.find('\0') != std::string_view::npos ||
        relative.find('\\') != std::string_view::npos)
        return false;
    fs::path path{std::string(relative)};
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Compares whole path parts: "a..b" passes, while "a/../b" is refused although it would end up
    // inside the root.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

std::optional<fs::path> Files::ResolveInside(const fs::path& root, std::string_view relative) {
    if (!IsContainedPath(relative)) return std::nullopt;
    // Normalising works on the text alone, turning "a/./b" into "a/b", so the target need not
    // exist.
    return (root / fs::path{std::string(relative)}).lexically_normal();
}

}  // namespace engine
