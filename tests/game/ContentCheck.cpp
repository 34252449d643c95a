/*
 * Walks a content folder, loads each data, model, image and sound file in one live world and
 * gathers what goes wrong into a report. Data files are sorted into scenes, templates and records;
 * built objects and records are written back to JSON and searched for asset names without a file.
 * Errors arrive in three ways: pushed by the checks, heard from the log, or caught as exceptions.
 * Templates are compared with one another after all files are read.
 */
#include "tests/game/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Image.h"
#include "engine/assets/ModelLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/level/LevelMaster.h"
#include "framework/managers/GameManager.h"

namespace gametest {
namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr std::string_view TemplateKeys[] = {"components", "children", "base"};
constexpr std::string_view AssetEndings[] = {".glb", ".gltf", ".png", ".jpg", ".wav", ".ogg", ".ttf", ".otf"};
// A template without a base that writes this share of another's values, or more, was pasted from it; below this
// many values a template is cheap to restate.
constexpr double NearCopyShare = 0.8;
// A template of 19 values is never reported as the copy, but it can still be the one that a larger
// template is compared with.
constexpr size_t NearCopyLeast = 20;

// A template's values as it writes them, each with its place; children are placed by name.
struct WrittenTemplate {
    // A value reads as place, equals sign and JSON text, such as ".components.Rigidbody.mass=20"
    // or "/Lid.position=[0,1,0]".
    std::string path;
    bool hasBase = false;
    std::set<std::string> values;
};

bool EndsWith(std::string_view s, std::string_view end) {
    // The size test must come first, as the unsigned subtraction would wrap round for a text
    // shorter than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The resource path of a data file: relative, without its ending.
std::string ResourcePath(const fs::path& file, const fs::path& root) {
    // The generic form uses forward slashes on every platform, which the later test for "Scenes/"
    // needs. Props/Crate.json becomes "Props/Crate".
    std::string path = fs::relative(file, root).generic_string();
    for (std::string_view ending : {".jsonc", ".json"})
        if (EndsWith(path, ending)) return path.substr(0, path.size() - ending.size());
    return path;
}

// Fields that name an asset file by its full name are plain texts to the loader, read when first drawn or played:
// look for every such text in what the components hold, and for its file.
void FindAssetNames(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        if (std::any_of(std::begin(AssetEndings), std::end(AssetEndings),
                        [&](std::string_view e) { return EndsWith(text, e); }))
            out.push_back(text);
    } else if (j.is_structured()) {
        for (const Json& e : j) FindAssetNames(e, out);
    }
}

// An asset text is a resource path, or a file of the system's such as a font.
bool AssetExists(World& world, const std::string& name) {
    // With an error code the file test returns false for a missing path instead of throwing.
    std::error_code ec;
    if (fs::path(name).is_absolute()) return fs::is_regular_file(name, ec);
    return world.Resources().AssetFileFor(name, {}).has_value();
}

void CheckAssetNames(World& world, const Json& fields, const std::string& what, ContentReport& report) {
    std::vector<std::string> names;
    FindAssetNames(fields, names);
    for (const std::string& name : names)
        if (!AssetExists(world, name))
            report.errors.push_back(fmt::format("{} names a missing asset '{}'", what, name));
}

// Looks at what the live components hold, not at the file's text, so a name inherited from a base
// template is checked too. Goes down through the children, and the object's path in the message
// tells which one holds the name.
void CheckNamedAssets(World& world, Object& o, const std::string& file, ContentReport& report) {
    for (int i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (!c.Type() || !c.Type()->fromComponent) continue;
        Json fields;
        SaveContext inspect;
        detail::WriteRecord(fields, c.Type()->fromComponent(&c), *c.Type(), inspect);
        CheckAssetNames(world, fields, fmt::format("{}: {} {}", file, o.Path(), c.TypeName()), report);
    }
    for (int i = 0; i < o.ChildCount(); ++i) CheckNamedAssets(world, o.Child(i), file, report);
}

// Flattens a template into a set of placed values. The root's own name is left out, so renaming a
// pasted template does not hide it. An empty object adds nothing, while an empty array counts as
// one value.
void CollectValues(const Json& j, const std::string& place, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "children" && it->is_array()) {
                // Placing children by name keeps the values equal when children are reordered.
                // Children without a name share the place "?".
                for (const Json& child : *it)
                    CollectValues(child, place + "/" + (child.is_object() ? child.value("name", "?") : "?"), out);
            } else if (!(place.empty() && it.key() == "name")) {
                CollectValues(*it, place + "." + it.key(), out);
            }
        }
    } else if (j.is_array() && std::any_of(j.begin(), j.end(), [](const Json& e) { return e.is_structured(); })) {
        // Arrays holding objects or arrays are split by index. A plain one such as [0, 1, 0] stays
        // a single value, so changing one number changes all of it.
        for (size_t i = 0; i < j.size(); ++i) CollectValues(j[i], place + "[" + std::to_string(i) + "]", out);
    } else {
        out.insert(place + "=" + j.dump());
    }
}

// Compares in both directions, so two copies without a base are reported once each. A template
// with a base is skipped as the copy but still serves as the other side.
void FindNearCopies(const std::vector<WrittenTemplate>& written, ContentReport& report) {
    for (const WrittenTemplate& copy : written) {
        if (copy.hasBase || copy.values.size() < NearCopyLeast) continue;
        for (const WrittenTemplate& other : written) {
            if (&other == &copy) continue;
            // Measuring against the larger side keeps a small template that is fully contained in
            // a big one from counting as its copy. With 28 values the limit is 22.4, so 23 shared
            // ones are enough.
            const size_t larger = std::max(copy.values.size(), other.values.size());
            size_t shared = 0;
            for (const std::string& v : copy.values) shared += other.values.count(v);
            if (static_cast<double>(shared) >= NearCopyShare * static_cast<double>(larger))
                report.errors.push_back(
                    fmt::format("{}: a near-copy of {} ({} of {} values the same) that has no "
                                "\"base\": start it from a base template",
                                copy.path, other.path, shared, larger));
        }
    }
}

// The caller must have made sure that "$type" is there, as the const lookup of a missing key is
// undefined.
void ReadRecordFile(World& world, const std::string& path, const Json& j, ContentReport& report) {
    const Json& type = j["$type"];
    const std::string name = type.is_string() ? type.get<std::string>() : "";
    const TypeInfo* info = Types::Global().Find(name);
    if (!info || !info->createRecord) {
        report.errors.push_back(path + ": \"$type\" names no record type: " + type.dump());
        return;
    }
    std::shared_ptr<void> record = info->createRecord();
    LoadContext context{path, nullptr};
    context.SetAssets(&world.Resources());
    detail::ReadRecord(j, record.get(), *info, context);
    context.ResolveDeferred();
    // Writing the record back shows the texts its type really took from the file, and those are
    // searched for asset names.
    Json fields;
    detail::WriteRecord(fields, record.get(), *info, SaveContext{});
    CheckAssetNames(world, fields, path, report);
}

// The folder decides first, then the keys: anything under Scenes/ is a scene, an object with a
// template key is a template, and the rest are records. A file that holds no object is reported
// and counted as none of them.
void CheckDataFile(World& world, const fs::path& file, const fs::path& root, ContentReport& report,
                   std::vector<WrittenTemplate>& written) {
    const std::string path = ResourcePath(file, root);
    if (path.rfind("Scenes/", 0) == 0) {
        ++report.scenes;
        // Seven characters are "Scenes/", so "Scenes/Square" loads "Square". A false result pushes
        // nothing here.
        if (world.LoadSceneNow(path.substr(7)))
            for (int i = 0; i < world.ActiveScene().RootCount(); ++i)
                CheckNamedAssets(world, world.ActiveScene().Root(i), path, report);
        // Running a frame brings out errors that are logged only once the scene is live.
        world.Frame(1.0f / 60);
        return;
    }
    const Json* j = world.Resources().LoadJson(path);
    if (!j || !j->is_object()) {
        report.errors.push_back(fs::relative(file, root).generic_string() + ": a data file must hold one object");
        return;
    }
    if (std::any_of(std::begin(TemplateKeys), std::end(TemplateKeys),
                    [&](std::string_view key) { return j->contains(key); })) {
        ++report.templates;
        // Filled in before the template is built, so one that throws while being built still takes
        // part in the search for copies.
        WrittenTemplate& w = written.emplace_back();
        w.path = path;
        w.hasBase = j->contains("base");
        CollectValues(*j, "", w.values);
        // Level objects exist only under a level root, as in a map.
        Object& level = world.CreateObject("Level");
        level.AddComponent<Vexmor::LevelMaster>();
        if (Object* o = world.Instantiate(path, &level)) {
            // Named from its own root, as a template stands alone.
            o->SetParent(nullptr);
            CheckNamedAssets(world, *o, path, report);
            // Back under the level, so that destroying the level takes the template with it.
            o->SetParent(&level);
        }
        world.Destroy(level);
        world.Frame(1.0f / 60);
        return;
    }
    // Anything else is a record, read as the type it names.
    ++report.records;
    if (!j->contains("$type")) {
        report.errors.push_back(fs::relative(file, root).generic_string() +
                                ": a record needs \"$type\" naming its record type");
        return;
    }
    ReadRecordFile(world, path, *j, report);
}

// The decoded result is thrown away, since a damaged file shows itself by an exception or a logged
// error. Files with other endings, fonts among them, are passed over and not counted.
void CheckAssetFile(const fs::path& file, ContentReport& report) {
    const std::string ext = file.extension().string();
    if (ext == ".glb" || ext == ".gltf") {
        ++report.assets;
        LoadModel(file);
    } else if (ext == ".png" || ext == ".jpg") {
        ++report.assets;
        LoadImage(file);
    } else if (ext == ".wav" || ext == ".ogg") {
        ++report.assets;
        AudioClip::TryLoad(file.string(), file.filename().string());
    }
}

}  // namespace

ContentReport CheckContent(const std::string& root) {
    ContentReport report;
    // Set up before the world and removed after the inner block has destroyed it, so errors logged
    // while it starts or shuts down are collected too. The listener writes into the local report
    // and must be gone before that is returned.
    int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) report.errors.emplace_back(m);
    });
    {
        World world(WorldSettings{root, 1});
        world.AddSystem<AudioSystem>(AudioSettings{AudioMode::Silent});
        // Level templates are checked under a level root, which needs a manager to register with.
        world.CreateObject("Manager").AddComponent<Vexmor::GameManager>();
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            // The build's own files share the folder with the baked content.
            if (it->is_directory() && it->path().filename() == "CMakeFiles") it.disable_recursion_pending();
            if (it->is_regular_file()) files.push_back(it->path());
        }
        if (ec) report.errors.push_back(root + ": cannot be read: " + ec.message());
        // Directory order is unspecified; sorting keeps the order of loading and of the errors the
        // same from run to run.
        std::sort(files.begin(), files.end());
        std::vector<WrittenTemplate> written;
        for (const fs::path& file : files) {
            // Caught per file, so a damaged one ends its own check and the walk goes on.
            try {
                if (EndsWith(file.string(), ".json") || EndsWith(file.string(), ".jsonc"))
                    CheckDataFile(world, file, root, report, written);
                else
                    CheckAssetFile(file, report);
            } catch (const ContentError& e) {
                report.errors.emplace_back(e.what());
            }
        }
        FindNearCopies(written, report);
    }
    Log::RemoveListener(listener);
    return report;
}

}  // namespace gametest
