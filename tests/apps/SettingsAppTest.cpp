/*
 * Runs the Settings application on a test phone and checks its list, a pane opened from an
 * installed bundle, the wallpaper album and the home button. SetUp writes the pane's list and icon
 * to a host folder, installs them on the phone, and gives SettingsApp a registry holding the
 * pane's code before a test launches the process. The bundle's closures and the fixture share one
 * PaneRecord, so a test can read what happened inside Settings and compare counts across a
 * relaunch. Taps and lookups run under a Process::Scope for the launched process.
 */
#include "apps/SettingsApp.h"

#include "apps/PrefsListController.h"
#include "apps/WallpaperAlbumController.h"
#include "device/Device.h"
#include "device/Process.h"
#include "foundation/PropertyList.h"
#include "prefs/BundleInstaller.h"
#include "prefs/ListDriver.h"
#include "prefs/Specifier.h"
#include "runtime/Message.h"
#include "support/DeviceFixture.h"
#include "ui/Application.h"
#include "ui/Driver.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using foundation::Value;

constexpr const char* paneBundle = "TestPaneSettings";

// What the test pane saw: its load-time entry, its switch's setter, and the
// application notices its entry observes.
struct PaneRecord {
    // Counts runs of the bundle's load entry, not openings of the pane: opening the pane twice in
    // one process leaves it at 1.
    int loads { 0 };
    std::vector<Value> enabledWrites;
    std::vector<std::string> notices;
};

class TestPaneController : public prefs::ListController {
public:
    explicit TestPaneController(std::shared_ptr<PaneRecord> record)
        : prefs::ListController("TestPaneController")
        , m_record(std::move(record))
    {
    }

    // The names bound here must match the "get" and "set" strings that writeHostList puts in the
    // list, since those strings are how the switch row names its accessors. The getter answers "0"
    // whatever was set, so a test proves a write through enabledWrites and not by reading the
    // switch back.
    void initForContentSize(gfx::Size size) override
    {
        prefs::ListController::initForContentSize(size);
        setTitle("Test Pane");
        bind("getEnabled:", [](prefs::Specifier&) { return Value("0"); });
        bind("setEnabled:specifier:", [this](const Value& value, prefs::Specifier&) {
            m_record->enabledWrites.push_back(value);
        });
        if (auto list = loadSpecifiersFromPlistName("TestPane"))
            setSpecifiers(*list);
    }

private:
    std::shared_ptr<PaneRecord> m_record;
};

// Each closure copies the shared pointer, so the record stays alive for as long as the bundle
// does, wherever the registry is moved. The class factory makes a new controller on each call.
prefs::Bundle testBundle(const std::shared_ptr<PaneRecord>& record)
{
    prefs::Bundle bundle(paneBundle);
    bundle.addClass("TestPaneController", "PSListController",
        [record] { return std::make_shared<TestPaneController>(record); });
    bundle.setLoadEntry([record] {
        ++record->loads;
        // The observers go to the notification centre of whichever process is current when the
        // entry runs, so each process that loads the bundle gets its own pair.
        auto& centre = device::Process::current().notificationCenter();
        for (const char* name : { ui::Application::willResignActiveNotification,
                 ui::Application::didEnterBackgroundNotification }) {
            centre
                .addObserver(name,
                    [record](
                        const device::Notification& note) { record->notices.push_back(note.name); })
                .release();
        }
    });
    return bundle;
}

class SettingsAppTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        testsupport::DeviceTest::SetUp();
        // The folder sits beside the phone's root, not in it: a root of /tmp/a gives
        // /tmp/a-resources. TearDown therefore removes it separately.
        m_resources = root().string() + "-resources";
        std::filesystem::create_directories(m_resources / "images");
        writeHostList(m_resources / "TestPane.plist");
        std::ofstream(m_resources / "images" / "Icon.png") << "not really an image";

        prefs::BundleRegistry registry;
        registry.add(testBundle(record));
        // The last string must equal the class name registered in testBundle, and "beta Pane" is
        // the label the tests tap.
        ASSERT_TRUE(prefs::BundleInstaller::install(fs(), *registry.find(paneBundle), m_resources,
            { "beta Pane", paneBundle, "images/Icon.png", "TestPaneController" }));
        // An entry whose bundle this program does not carry, and a broken one.
        ASSERT_TRUE(prefs::BundleInstaller::installEntry(
            fs(), { "Alpha Missing", "NotCarried", "", "MissingController" }));
        // The entry dictionary is empty, so it has no label or bundle; the expected row labels in
        // the first test show that it adds no row.
        std::string broken = "<plist><dict><key>entry</key><dict/></dict></plist>";
        ASSERT_TRUE(fs().writeFileAtomically("/Library/PreferenceLoader/Preferences/Broken.plist",
            foundation::Data(broken.begin(), broken.end())));
        // The registry is moved away here, so the lookup with find above has to come first.
        apps::SettingsApp::install(device(), std::move(registry));
    }

    void TearDown() override
    {
        testsupport::DeviceTest::TearDown();
        std::filesystem::remove_all(m_resources);
    }

    // The identifier "Enabled" is what the tests pass to setSwitch. The file is opened in binary
    // mode so that the bytes reach the disk unchanged.
    static void writeHostList(const std::filesystem::path& path)
    {
        Value root = Value::dict({ { "title", "Test Pane" },
            { "items",
                Value::array({ Value::dict({ { "cell", "PSGroupCell" } }),
                    Value::dict(
                        { { "cell", "PSSwitchCell" }, { "id", "Enabled" }, { "label", "Enabled" },
                            { "get", "getEnabled:" }, { "set", "setEnabled:specifier:" } }) }) } });
        auto bytes = foundation::writePropertyList(root, foundation::Format::Xml);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()),
                static_cast<std::streamsize>(bytes->size()));
    }

    device::Process& launchSettings()
    {
        return device().launch(apps::SettingsApp::bundleIdentifier);
    }

    // Group specifiers only divide the page into sections, so they are skipped and the labels of
    // all sections come out as one list in page order.
    static std::vector<std::string> rowLabels(prefs::ListController& page)
    {
        std::vector<std::string> labels;
        for (const auto& specifier : page.specifiers()) {
            if (specifier->cellKind() != prefs::CellKind::Group)
                labels.push_back(specifier->label());
        }
        return labels;
    }

    std::shared_ptr<PaneRecord> record = std::make_shared<PaneRecord>();

private:
    std::filesystem::path m_resources;
};

TEST_F(SettingsAppTest, ItsListOpensAnInstalledPaneFromItsBundle)
{
    {
        // The enclosing braces end this scope and drop the page pointers before the process is
        // terminated below.
        device::Process::Scope scope(launchSettings());
        auto root = apps::SettingsApp::rootController();
        ASSERT_TRUE(root);
        prefs::ListDriver lists;
        auto settings
            = std::dynamic_pointer_cast<apps::PrefsListController>(lists.frontListController());
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->title(), "Settings");
        EXPECT_EQ(settings->rootController(), root);
        // "Alpha Missing" was installed after "beta Pane" but is listed before it, so the rows do
        // not follow the order of installation.
        EXPECT_EQ(rowLabels(*settings),
            (std::vector<std::string> { "Wallpaper", "General", "Alpha Missing", "beta Pane" }));
        EXPECT_EQ(settings->table()->numberOfSections(), 2);
        EXPECT_EQ(record->loads, 0) << "nothing is loaded before the entry opens";

        // A tap succeeds even when it opens nothing, so the stack is checked as well: a size of 1
        // is the Settings list alone.
        ASSERT_TRUE(lists.tapSpecifier("Alpha Missing"));
        ASSERT_TRUE(lists.tapSpecifier("General"));
        EXPECT_EQ(root->viewControllers().size(), 1u) << "neither opens a page";

        ASSERT_TRUE(lists.tapSpecifier("beta Pane"));
        EXPECT_EQ(record->loads, 1);
        auto pane = lists.frontListController();
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->className(), "TestPaneController");
        EXPECT_EQ(pane->title(), "Test Pane");
        // The specifier is the row that was tapped and carries the entry's label, while the title
        // checked above is the one the pane sets itself.
        EXPECT_EQ(pane->specifier()->label(), "beta Pane");
        EXPECT_EQ(pane->rootController(), root);
        ASSERT_TRUE(lists.setSwitch("Enabled", true));
        EXPECT_EQ(record->enabledWrites, (std::vector<Value> { Value(true) }));

        root->popViewControllerAnimated(false);
        ASSERT_TRUE(lists.tapSpecifier("beta Pane"));
        EXPECT_EQ(record->loads, 1) << "loaded once per process";
        // The old page is still held by pane, so a new page cannot reuse its address and the
        // inequality proves that a second controller was made.
        EXPECT_NE(lists.frontListController(), pane);
    }
    device().terminate(apps::SettingsApp::bundleIdentifier);
    device().collectTerminated();
    {
        device::Process::Scope scope(launchSettings());
        ASSERT_TRUE(prefs::ListDriver().tapSpecifier("beta Pane"));
        // The record outlives the first process, so the count goes on from 1 to 2.
        EXPECT_EQ(record->loads, 2) << "a relaunched process loads the bundle again";
    }
}

TEST_F(SettingsAppTest, WallpaperLeadsToTheCameraRollAlbum)
{
    auto& settings = launchSettings();
    device::Process::Scope scope(settings);
    // A library replacing the album's loadView finds the row's specifier set.
    auto* albumClass = settings.runtime().getClass("WallpaperAlbumController");
    ASSERT_NE(albumClass, nullptr);
    runtime::Implementation<void()> previous;
    std::vector<std::string> loadedFor;
    // The hook has to be in place before the first tap, because loadView runs as the pages open.
    // It holds previous and loadedFor by reference, and previous is filled in through the last
    // argument.
    runtime::hookMessage<void()>(
        *albumClass, "loadView",
        [&](runtime::Object& self) {
            auto& page = static_cast<apps::WallpaperAlbumController&>(self);
            // A page without a specifier is recorded as an empty string, so it shows up in the
            // final comparison instead of crashing the hook.
            loadedFor.push_back(page.specifier() ? page.specifier()->identifier() : "");
            previous(self);
        },
        &previous);

    prefs::ListDriver lists;
    ASSERT_TRUE(lists.tapSpecifier("Wallpaper"));
    auto sources
        = std::dynamic_pointer_cast<apps::WallpaperAlbumController>(lists.frontListController());
    ASSERT_TRUE(sources);
    // One class serves both levels: the page of sources is not an album, and its "Camera Roll" row
    // names the same class for the page it opens.
    EXPECT_FALSE(sources->isAlbum());
    auto roll = sources->specifierForID("Camera Roll");
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->detailControllerClass(), "WallpaperAlbumController");

    ASSERT_TRUE(lists.tapSpecifier("Camera Roll"));
    auto album
        = std::dynamic_pointer_cast<apps::WallpaperAlbumController>(lists.frontListController());
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->isAlbum());
    EXPECT_EQ(album->title(), "Camera Roll");
    // This compares pointers: the album holds the very specifier object found on the page of
    // sources, not an equal copy.
    EXPECT_EQ(album->specifier(), roll);
    // The three pages are the Settings list, the sources and the album.
    EXPECT_EQ(apps::SettingsApp::rootController()->viewControllers().size(), 3u);
    EXPECT_EQ(loadedFor, (std::vector<std::string> { "Wallpaper", "Camera Roll" }));
}

TEST_F(SettingsAppTest, TheHomeButtonResignsActiveThenEntersTheBackground)
{
    device::Process::Scope scope(launchSettings());
    // The pane must be opened first, since its bundle's load entry adds the observers; without it
    // no notice would be recorded. Comparing whole vectors checks the order and that each notice
    // came exactly once.
    ASSERT_TRUE(prefs::ListDriver().tapSpecifier("beta Pane"));
    ASSERT_TRUE(ui::Driver().pressHome());
    EXPECT_EQ(record->notices,
        (std::vector<std::string> { ui::Application::willResignActiveNotification,
            ui::Application::didEnterBackgroundNotification }));
}

} // namespace
