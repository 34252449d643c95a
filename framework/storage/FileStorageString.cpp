/*
 * Runs the cache, the files and the change notices behind the store's templates. A set value goes
 * through SetAny, which updates the cached record, calls the key's subscribers and then has
 * SaveVariable turn it into text and replace the file. The record also remembers the text its file
 * holds, and a value that serializes to the same text costs no write. LoadDefault hands the text
 * from ReadFile to NoteFileText before it sets the parsed value, so a load need not rewrite the
 * file it came from.
 */
#include "framework/storage/FileStorageString.h"

#include "engine/platform/DeviceClock.h"
#include "engine/platform/Files.h"

namespace Vexmor {

FileStorageString::FileStorageString(const std::filesystem::path& dataRoot, const std::filesystem::path& tempDir,
                                     std::string prefix)
    : _path(dataRoot / "Saves"), _damaged(dataRoot / "Damaged"), _temp(tempDir), _prefix(std::move(prefix)) {
    if (!engine::Files::CreateFolder(_path)) engine::Log::Error("could not create the save folder {}", _path.string());
}

bool FileStorageString::IsValidKey(std::string_view key) {
    if (key.empty() || key == "." || key == "..") return false;
    // The length 3 is given because the NUL would otherwise end the set after two characters.
    return key.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool FileStorageString::CheckKey(std::string_view key) const {
    if (IsValidKey(key)) return true;
    engine::Log::Error("refused the profile key '{}': keys name one file in the save folder", key);
    return false;
}

// Null both for a key that is not cached and for one that was removed; the pointer lasts until the
// entry is emptied or erased.
FileStorageString::Variable* FileStorageString::Find(const std::string& key) {
    auto it = _values.find(key);
    return it == _values.end() || !it->second ? nullptr : &*it->second;
}

std::any FileStorageString::Cached(const std::string& key) {
    Variable* v = Find(key);
    return v ? v->Value : std::any();
}

bool FileStorageString::SetAny(const std::string& key, std::any value, std::string (*toJson)(const std::any&),
                               bool save) {
    std::any was = Cached(key);
    auto it = _values.find(key);
    if (it == _values.end()) it = _values.emplace(key, std::nullopt).first;
    if (!it->second) it->second = Variable{key, {}, false, {}, {}, false};
    Variable& record = *it->second;
    record.Value = std::move(value);
    record.toJson = toJson;
    // Text left by a load. If the file holds 5 and the parsed value serializes to 5 again,
    // SaveVariable finds the two equal and skips the write. The text is taken out here so that it
    // cannot pass for the file content of a later record.
    if (auto read = _readText.find(key); read != _readText.end()) {
        record.fileText = std::move(read->second);
        record.fileKnown = true;
        _readText.erase(read);
    }
    record.Saved = false;
    Notify(key, std::move(was), record.Value);
    if (!save) return true;
    // The notice may have changed the cache: write what it holds now.
    Variable* now = Find(key);
    // No record means a callback removed the key, so there is nothing to write and that counts as
    // success.
    return now ? SaveVariable(*now) : true;
}

void FileStorageString::NoteFileText(const std::string& key, const std::string& text) {
    if (Variable* v = Find(key)) {
        v->fileText = text;
        v->fileKnown = true;
    } else {
        _readText[key] = text;
    }
}

bool FileStorageString::SaveVariable(Variable& record) {
    // Saved is left as it was, so a pending record is still written by a Save() after
    // SetSave(true).
    if (_noSave) return true;
    if (!record.toJson || !record.Value.has_value()) return true;
    std::string text;
    try {
        text = record.toJson(record.Value);
    } catch (const std::exception& e) {
        engine::Log::Error("profile key '{}' was not written: {}", record.Key, e.what());
        return false;
    }
    if (record.fileKnown && record.fileText == text) {
        record.Saved = true;
        return true;
    }
    ++_diskAccesses;
    engine::WriteResult r = engine::Files::WriteAtomic(FileOf(record.Key), text, _temp);
    if (!r.Ok()) {
        engine::Log::Error("profile key '{}' was not written ({} failed): {}", record.Key,
                           engine::ToString(*r.failedStage), r.error);
        // A folder flush that failed still leaves the new bytes in place.
        if (*r.failedStage != engine::WriteStage::FlushFolder) {
            // Makes the next attempt go to disk. If the file is known to hold A, writing B fails
            // and A is set again, a comparison with the remembered A would skip that write.
            record.fileKnown = false;
            return false;
        }
    }
    // Reached after a failed FlushFolder as well: the record then counts as written and Save()
    // passes over it, while the caller still gets false.
    record.Saved = true;
    record.fileText = std::move(text);
    record.fileKnown = true;
    return r.Ok();
}

bool FileStorageString::Save() {
    bool ok = true;
    // SaveVariable stands left of && so that a failure does not stop the remaining keys. It sends
    // no notice, so no callback can change the map during this walk.
    for (auto& [key, v] : _values)
        if (v && !v->Saved) ok = SaveVariable(*v) && ok;
    return ok;
}

// Fills text only on Ok. Missing and Unreadable are kept apart because LoadDefault writes the
// default for the first and leaves the file alone for the second.
FileStorageString::Read FileStorageString::ReadFile(const std::string& key, std::string& text) {
    ++_diskAccesses;
    engine::ReadResult r = engine::Files::ReadWhole(FileOf(key));
    if (r.status == engine::ReadStatus::Missing) return Read::Missing;
    if (r.status == engine::ReadStatus::Unreadable) {
        engine::Log::Error("profile key '{}' could not be read, its file is left as it is: {}", key, r.error);
        return Read::Unreadable;
    }
    text = std::move(r.bytes);
    return Read::Ok;
}

void FileStorageString::KeepDamaged(const std::string& key, const std::string& text, const std::string& why,
                                    bool inPart) {
    const char* what = inPart ? "held a record it could not read, which is left out" : "held no readable value";
    // The time in the name keeps earlier copies from being replaced: key Gold at millisecond 1000
    // becomes Gold.1000.
    std::filesystem::path copy = _damaged / (key + "." + std::to_string(engine::DeviceClock::UnixMilliseconds()));
    ++_diskAccesses;
    engine::WriteResult r;
    if (engine::Files::CreateFolder(_damaged))
        r = engine::Files::WriteAtomic(copy, text, _temp);
    else
        r.failedStage = engine::WriteStage::OpenTemp, r.error = "no folder " + _damaged.string();
    if (r.Ok())
        engine::Log::Warning("profile key '{}' {} ({}); kept a copy at {}", key, what, why, copy.string());
    else
        engine::Log::Warning("profile key '{}' {} ({}); a copy could not be kept: {}", key, what, why, r.error);
}

// Forgets the cached record, including a change not yet written; the file and the subscriptions
// stay.
void FileStorageString::UnLoad(const std::string& key) {
    if (IsExist(key)) _values.erase(key);
}

bool FileStorageString::Destroy(const std::string& key) {
    if (!CheckKey(key)) return false;
    std::any was = Cached(key);
    bool ok = true;
    ++_diskAccesses;
    if (engine::Files::IsFile(FileOf(key)) && !engine::Files::DeleteFile(FileOf(key))) {
        engine::Log::Error("could not delete the file of profile key '{}'", key);
        ok = false;
    }
    Notify(key, std::move(was), {});
    // Emptied after the notice, so a callback reading the key still finds the old cached value.
    // This happens even when the deletion failed, and a later load then reads the old file again.
    _values[key] = std::nullopt;
    return ok;
}

bool FileStorageString::IsExist(const std::string& key) {
    if (!CheckKey(key)) return false;
    if (Find(key)) return true;
    ++_diskAccesses;
    return engine::Files::IsFile(FileOf(key));
}

bool FileStorageString::Clear() {
    for (const engine::FolderEntry& e : engine::Files::ListFolder(_path)) {
        bool ok = e.isFolder ? engine::Files::DeleteTree(_path / e.name) : engine::Files::DeleteFile(_path / e.name);
        if (!ok) {
            engine::Log::Error("could not clear {} from the save folder", e.name);
            return false;
        }
    }
    return true;
}

// Adds up the bytes of the files directly in the folder, so values held only in the cache are not
// counted; a file whose length cannot be read adds nothing.
uint64_t FileStorageString::Size() const {
    uint64_t total = 0;
    for (const engine::FolderEntry& e : engine::Files::ListFolder(_path))
        if (!e.isFolder)
            if (auto n = engine::Files::Length(_path / e.name)) total += *n;
    return total;
}

// Equal callbacks are not merged: one added twice is called twice and needs two calls of
// Unsubscribe.
void FileStorageString::Subscribe(const std::string& key, Callback callback) {
    _variableUpdateDictionary[key].push_back(std::move(callback));
}

void FileStorageString::Unsubscribe(const std::string& key, const Callback& callback) {
    auto it = _variableUpdateDictionary.find(key);
    if (it == _variableUpdateDictionary.end()) return;
    auto& list = it->second;
    // Walks backwards and removes one match: a, b, a becomes a, b. The test comes before the
    // decrement, so with three entries i runs 2, 1, 0 and never wraps inside the body.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i] == callback) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// Makes Save() look at the record again, though a text equal to the known file text still skips
// the disk.
void FileStorageString::SetUnSave(const std::string& key) {
    if (Variable* v = Find(key)) v->Saved = false;
}

void FileStorageString::Notify(const std::string& key, std::any was, std::any become) {
    ValueChange change{std::move(was), std::move(become), key};
    FireVariableChange(change);
}

void FileStorageString::FireVariableChange(ValueChange& change) {
    auto it = _variableUpdateDictionary.find(change.Key);
    if (it == _variableUpdateDictionary.end() || it->second.empty()) return;
    // Callbacks may subscribe or unsubscribe while the round runs, which would upset a walk over
    // the live list.
    std::vector<Callback> snapshot = it->second;
    for (const Callback& c : snapshot) {
        try {
            c(change);
        } catch (const std::exception& e) {
            engine::Log::Error("a change callback of profile key '{}' failed: {}", change.Key, e.what());
            // One callback that throws ends the round, so those subscribed after it do not hear of
            // this change.
            return;
        }
    }
}

}  // namespace Vexmor
