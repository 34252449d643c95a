/*
 * Drives a GameManager's profile and data controllers through files on disk, and checks the
 * one-per-world rule of SingletonMono. The fixture registers the test types before it creates the
 * manager, since the controllers look up enumeration names and data classes in those global
 * tables. Each controller test then adds a controller, passes settings if it needs them, and calls
 * Install before the first read. Results are read back both through the controller and from the
 * files, so a value that stayed in memory would be noticed.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "framework/managers/DataBaseController.h"
#include "framework/managers/GameManager.h"
#include "framework/managers/LogManager.h"
#include "framework/managers/ProfileController.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/framework/FrameworkFixture.h"

using namespace Vexmor;

namespace {
enum class ProfileKey { AdsCurrency, Volume };

// Counts OnInit calls over all Catalogue objects. It outlives a single test, so SetUp puts it back
// to zero.
int gInits = 0;
struct Catalogue : DataBase {
    static void Describe(engine::Fields<Catalogue>& f) { f.Add("Name", &Catalogue::Name); }
    std::string Name;

protected:
    void OnInit() override { ++gInits; }
};
struct Other : DataBase {
    static void Describe(engine::Fields<Other>&) {}
};

class Single : public SingletonMono<Single> {};

class ControllersTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::Types::Global().RegisterEnum<ProfileKey>(
            "ProfileKey", {{"AdsCurrency", ProfileKey::AdsCurrency}, {"Volume", ProfileKey::Volume}});
        engine::Types::Global().RegisterRecord<Catalogue>("Catalogue");
        engine::Types::Global().RegisterRecord<Other>("Other");
        engine::Types::Global().RegisterComponent<Single>("Single");
        DataBaseTypes::Register<Catalogue>("Catalogue");
        DataBaseTypes::Register<Other>("Other");
        manager = &world->CreateObject("Manager").AddComponent<GameManager>();
        gInits = 0;
    }
    GameManager* manager = nullptr;
};
}  // namespace

TEST_F(ControllersTest, ProfileKeysByMemberOrNameReachOneFileAndEveryChangeIsWritten) {
    ProfileController::ProfileControllerSettings settings;
    settings.Autosave = false;
    auto& profile = manager->AddController<ProfileController>();
    profile.SetSettings(settings).Install();
    EXPECT_TRUE(profile.Set(ProfileKey::AdsCurrency, 12));
    EXPECT_EQ(engine::Files::ReadWhole(Saves() / "AdsCurrency").bytes, "12");
    EXPECT_EQ(profile.Get<int>("AdsCurrency", 0), 12);
    // Volume has no value yet, so this read returns the default and also writes it, which the next
    // line finds in the file.
    EXPECT_EQ(profile.Get(ProfileKey::Volume, 1.5), 1.5);
    EXPECT_EQ(engine::Files::ReadWhole(Saves() / "Volume").bytes, "1.5");
    // Written past the controller, which has not seen this key. Remove still deletes the file, and
    // the Get after it writes its default of 4.
    std::ofstream(Saves() / "Stale") << "3";
    EXPECT_TRUE(profile.Remove("Stale"));
    EXPECT_FALSE(engine::Files::IsFile(Saves() / "Stale"));
    EXPECT_EQ(profile.Get<int>("Stale", 4), 4);
    // Size is in bytes: "12" takes 2, "1.5" takes 3 and "4" takes 1.
    EXPECT_EQ(profile.Size(), 6);
}

TEST_F(ControllersTest, ADataAssetIsListedOrLoadedOnceAndAMissingOneIsReportedEachTime) {
    Write("Data/Catalogue.json", R"({ "Name": "items" })");
    auto& data = manager->AddController<DataBaseController>();
    data.Install();
    int misses = 0;
    // The comparison adds 0 or 1. The lambda holds a reference to a local, so the listener has to
    // be removed before the test returns.
    int id =
        engine::Log::AddListener([&](engine::LogLevel, std::string_view m) { misses += m == "Cant find data Other"; });
    auto first = data.Get<Catalogue>("Catalogue");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name, "items");
    EXPECT_EQ(data.Get<Catalogue>("Catalogue"), first);
    EXPECT_EQ(gInits, 1);
    EXPECT_EQ(data.Get<Other>("Other"), nullptr);
    EXPECT_EQ(data.Get<Other>("Other"), nullptr);
    engine::Log::RemoveListener(id);
    EXPECT_EQ(misses, 2);
}

TEST_F(ControllersTest, ASecondAssetOfOneClassEndsTheInstall) {
    Write("Game/A.json", "{}");
    DataBaseController::DataBaseControllerSettings s;
    s.Path = "Data/";
    // Both entries name one class. The first is loaded and initialised, and the second makes
    // Install throw before another OnInit, so the count stays at 1.
    s.DataBases = {{"Catalogue", "Game/A"}, {"Catalogue", "Game/A"}};
    auto& data = manager->AddController<DataBaseController>();
    data.SetSettings(s);
    EXPECT_THROW(data.Install(), std::runtime_error);
    EXPECT_EQ(gInits, 1);
}

TEST_F(ControllersTest, SingletonsKeepTheFirstCopyAndGiveNoneOnceQuitting) {
    engine::Object& a = world->CreateObject("A");
    auto& first = a.AddComponent<Single>();
    // The new component is gone along with its object when this returns, so its reference must not
    // be kept.
    world->CreateObject("B").AddComponent<Single>();
    EXPECT_EQ(world->Find("B"), nullptr);
    EXPECT_EQ(Single::Of(*world), &first);
    EXPECT_EQ(&a.GetScene(), &world->PersistentScene());
    world->Quit();
    EXPECT_EQ(Single::Of(*world), nullptr);
}
