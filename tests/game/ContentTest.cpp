// Every scene, template and record of the game's content loads, with every asset it names and every reference
// it makes; and the check itself finds each kind of fault.
#include <cstdlib>
#include <fstream>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/runtime/EngineTypes.h"
#include "game/Game.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/game/ContentCheck.h"

using gametest::CheckContent;

namespace {

// A record that names a picture, as material records do.
struct Poster {
    std::string image;
    // The image is plain text to the loader. Its ending alone makes the check look for a file.
    static void Describe(engine::Fields<Poster>& f) { f.Add("image", &Poster::image); }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += "  " + l + "\n";
    return all;
}

}  // namespace

TEST(Content, EverySceneTemplateRecordAndAssetLoads) {
    // Components and records are found by their registered names, so both sets of types must be in
    // place before any content is read.
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    const char* root = std::getenv("TERVANSK_CONTENT");
    // Refuses a variable that is set but empty as well as one that is not set.
    ASSERT_TRUE(root && *root) << "TERVANSK_CONTENT names the built content";
    auto report = CheckContent(root);
    EXPECT_TRUE(report.errors.empty()) << Joined(report.errors);
    // The baked crate at least: an empty folder must not pass for a clean one.
    EXPECT_GE(report.assets, 1);
    std::cout << report.scenes << " scenes, " << report.templates << " templates, " << report.records << " records, "
              << report.assets << " asset files\n";
}

TEST(Content, TheCheckFindsMissingAssetsDanglingReferencesAndDamagedFiles) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Types::Global().RegisterComponent<enginetest::Recorder>("Recorder");
    engine::Types::Global().RegisterRecord<Poster>("Poster");
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal clears what an earlier run with the same id left behind.
    auto root = std::filesystem::temp_directory_path() / ("tervansk-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check reads it. Binary mode keeps the bytes as given.
        std::ofstream(root / path, std::ios::binary) << text;
    };
    write("palette.json", R"({"red": "#ff0000"})");
    // The one template without a fault: "@Lid" finds the child of that name.
    write("Props/Good.json", R"({"components": {"Recorder": {"target": "@Lid"}}, "children": [{"name": "Lid"}]})");
    write("Props/Radio.json", R"({"components": {"AudioSource": {"clip": "Audio/none"}}})");
    write("Props/Pointer.json", R"({"components": {"Recorder": {"target": "@Nope"}}})");
    write("Props/Orphan.json", R"({"base": "Props/Missing"})");
    write("Props/Lamp.json", R"({"components": {"Recorder": {"label": "Models/lamp.glb"}}})");
    // A system file outside the content, as the theme's fonts are, counts when it exists.
    write("Props/Sign.json", R"({"components": {"Recorder": {"label": ")" + (root / "palette.json").string() +
                                 R"("}}, "children": [{"components": {"Recorder": {"label": "/nowhere/font.ttf"}}}]})");
    // The good template is used next to an unknown component, so the scene's error must come from
    // "Spinner" alone.
    write("Scenes/Square.json", R"({"objects": [{"base": "Props/Good"}, {"components": {"Spinner": {}}}]})");
    // The lamp's missing model is reported a second time here, under the scene and the object path
    // "Shed/Object", because the check looks at built objects.
    write("Scenes/Yard.json", R"({"objects": [{"name": "Shed", "children": [{"base": "Props/Lamp"}]}]})");
    write("Data/Odd.json", R"({"$type": "NoSuchRecord"})");
    write("Data/Poster.json", R"({"$type": "Poster", "image": "Images/poster.png"})");
    write("Data/List.json", "[1, 2]");
    // Turning the literal into a std::string stops at its first zero byte, so this file and the
    // model below hold just five bytes each, a cut-off header.
    write("Audio/cut.wav", "RIFF\x24\x00\x00\x00WAVEfmt ");
    write("Models/cut.glb", "glTF\x02\x00\x00\x00");

    auto report = CheckContent(root.string());
    EXPECT_EQ(report.scenes, 2);
    // Good, Radio, Pointer, Orphan, Lamp and Sign. A template is counted before it is built, so
    // the faulty ones are included.
    EXPECT_EQ(report.templates, 6);
    // The palette is a record without a type.
    EXPECT_EQ(report.records, 3);
    EXPECT_EQ(report.assets, 2);
    const std::string all = Joined(report.errors);
    for (const char* expected :
         {"no sound 'Audio/none'", "Props/Pointer", "@Nope", "missing template 'Props/Missing'", "Scenes/Square",
          "Spinner", "NoSuchRecord", "Audio/cut.wav", "Models/cut.glb",
          "Props/Lamp: Object Recorder names a missing asset 'Models/lamp.glb'",
          "Scenes/Yard: Shed/Object Recorder names a missing asset 'Models/lamp.glb'",
          "Props/Sign: Object/Object Recorder names a missing asset '/nowhere/font.ttf'",
          "Data/Poster names a missing asset 'Images/poster.png'", "palette.json: a record needs \"$type\"",
          "Data/List.json: a data file must hold one object"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " not in:\n" << all;
    // Stands for the square scene as well: its error must not name the good template it uses.
    EXPECT_EQ(all.find("Props/Good"), std::string::npos) << all;
    // The fifteen texts above belong to thirteen errors, as the pointer and the square scene are
    // each looked for by two texts. The exact count catches an extra error that the searches would
    // let through.
    EXPECT_EQ(report.errors.size(), 13u) << all;
    std::filesystem::remove_all(root);
}

TEST(Content, ATemplatePastedFromAnotherWithoutABaseIsFlagged) {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    auto root = std::filesystem::temp_directory_path() / ("tervansk-copies-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    };
    // A crate of 28 values, a copy of it that changes two of them, and the same change written as an override.
    auto crate = [](const char* mass, const char* lidHeight) {
        // Doubled braces print as single ones, and the two {} take the mass and the lid height.
        // The 28 values are one tag, four of the body, three of the collider and five for each of
        // the four children, whose names count too.
        return fmt::format(
            R"({{"tag": "WoodSurface", "components": {{
                "Rigidbody": {{"mass": {}, "drag": 0.1, "angularDrag": 0.2, "useGravity": true}},
                "BoxCollider": {{"size": [1, 1, 1], "center": [0, 0.5, 0], "isTrigger": false}}}},
              "children": [
                {{"name": "Lid", "position": [0, {}, 0], "rotation": [0, 0, 0], "scale": [1, 0.1, 1], "tag": "A"}},
                {{"name": "Left", "position": [-0.5, 0.5, 0], "rotation": [0, 90, 0], "scale": [1, 1, 0.1], "tag": "B"}},
                {{"name": "Right", "position": [0.5, 0.5, 0], "rotation": [0, 90, 0], "scale": [1, 1, 0.1], "tag": "C"}},
                {{"name": "Floor", "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 0.1, 1], "tag": "D"}}]}})",
            mass, lidHeight);
    };
    write("Props/Crate.json", crate("20", "1"));
    write("Props/HeavyCrate.json", crate("80", "1.1"));
    // Makes the same two changes through a base, so it is not looked at as a copy. It writes just
    // four values itself (base, mass, and the lid's name and position), too few to match a crate
    // as the other side.
    write("Props/TallCrate.json", R"({"base": "Props/Crate", "components": {"Rigidbody": {"mass": 80}},
                                      "children": [{"name": "Lid", "position": [0, 1.1, 0]}]})");
    // Its single value is also in the first crate, but one is far below the least number of values
    // a copy must have.
    write("Props/Small.json", R"({"components": {"Rigidbody": {"mass": 20}}})");
    auto report = CheckContent(root.string());
    const std::string all = Joined(report.errors);
    // Both ways round, as neither names the other its base; the override and the small template pass.
    EXPECT_NE(all.find("Props/HeavyCrate: a near-copy of Props/Crate (26 of 28 values the same)"), std::string::npos)
        << all;
    // Mass and lid position differ, which leaves 26 of 28 shared, above the limit of 22.4.
    EXPECT_NE(all.find("Props/Crate: a near-copy of Props/HeavyCrate"), std::string::npos) << all;
    EXPECT_EQ(all.find("TallCrate"), std::string::npos) << all;
    EXPECT_EQ(all.find("Small"), std::string::npos) << all;
    // One error for each direction and nothing else, which also shows that the crates themselves
    // load without a fault.
    EXPECT_EQ(report.errors.size(), 2u) << all;
    std::filesystem::remove_all(root);
}
