/*
 * Checks which processes a registered library is loaded into, and when its constructor runs. The
 * fixture registers applications and a library whose constructor notes the process's bundle
 * identifier in loadedInto. A test then puts the library's file and its filter, a property list,
 * into the device's file system and launches processes; both have to be there at launch for
 * anything to load. Registration alone loads nothing, and since the filter is consulted at launch,
 * a changed one takes effect with the next fresh process.
 */
#include "device/LibraryFilter.h"

#include "foundation/PropertyList.h"
#include "support/DeviceFixture.h"

#include <string>
#include <vector>

namespace {

using device::Process;

constexpr const char* library = "Watcher.dylib";

class LibraryFilterTest : public testsupport::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // Applications linking the interface framework, and one that links nothing.
        for (const char* identifier :
            { "com.apple.springboard", "com.apple.camera", "com.example.photoshare" })
            device().registerApplication(identifier, [](Process&) {});
        // The empty list of frameworks keeps a filter on com.apple.UIKit from reaching this
        // process; the registrations above, which name no frameworks, are reached by it.
        device().registerApplication("com.example.daemon",
            device::Device::Application { .loadClasses = {}, .didLaunch = {}, .frameworks = {} });
        device().registerFilteredLibrary(library,
            [this](Process& process) { loadedInto.push_back(process.bundleIdentifier()); });
    }

    void installLibraryFile(const char* name = library)
    {
        // The file stays empty: only its presence counts, as the code that runs is the function
        // registered under that name. A failed ASSERT here leaves this helper, not the test that
        // called it.
        ASSERT_TRUE(fs().createEmptyFile(device::LibraryFilter::libraryPath(name)));
    }

    void writeFilter(const std::vector<std::string>& bundles, const char* name = library)
    {
        foundation::Array names;
        // Inside the loop, name is a bundle identifier and hides the parameter; in the filter's
        // path below it is the library's name again.
        for (const std::string& name : bundles)
            names.push_back(name);
        auto bytes = foundation::writePropertyList(
            foundation::Value::dict({ { "Filter",
                foundation::Value::dict({ { "Bundles", foundation::Value(names) } }) } }),
            foundation::Format::Xml);
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(fs().createDirectories(device::LibraryFilter::libraryFolder));
        ASSERT_TRUE(fs().writeFileAtomically(device::LibraryFilter::filterPath(name), *bytes));
    }

    // Launches each process afresh and answers those the library went into.
    std::vector<std::string> launchAll()
    {
        loadedInto.clear();
        for (const char* identifier : { "com.apple.springboard", "com.apple.camera",
                 "com.example.photoshare", "com.example.daemon", "com.example.unregistered" }) {
            // Launching a process that is already running does not load libraries again, so each
            // is ended first.
            device().terminate(identifier);
            device().launch(identifier);
        }
        return loadedInto;
    }

    std::vector<std::string> loadedInto;
};

TEST_F(LibraryFilterTest, ALibraryLoadsOnlyWhereItsFilterSays)
{
    struct Case {
        const char* what;
        std::vector<std::string> bundles;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> everyApplication { "com.apple.springboard", "com.apple.camera",
        "com.example.photoshare" };
    const Case cases[] = {
        { "bundle identifiers", { "com.apple.springboard", "com.apple.camera" },
            { "com.apple.springboard", "com.apple.camera" } },
        { "the interface framework reaches every application", { "com.apple.UIKit" },
            everyApplication },
        { "an unregistered process is named by its identifier", { "com.example.unregistered" },
            { "com.example.unregistered" } },
        { "names matching nothing", { "com.apple.mobilemail", "com.apple.MessageUI" }, {} },
        { "no names", {}, {} },
    };
    installLibraryFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewrites the filter of a library that stays registered; the launches that follow must go
        // by the new names.
        writeFilter(c.bundles);
        EXPECT_EQ(launchAll(), c.expected);
    }
}

TEST_F(LibraryFilterTest, NoLibraryFileOrNoFilterLoadsNothing)
{
    writeFilter({ "com.apple.UIKit" });
    EXPECT_EQ(launchAll(), std::vector<std::string> {}) << "the filter alone loads nothing";

    installLibraryFile();
    ASSERT_TRUE(fs().removeFile(device::LibraryFilter::filterPath(library)));
    EXPECT_EQ(launchAll(), std::vector<std::string> {}) << "the library file alone loads nothing";
    EXPECT_TRUE(device().logLines().empty()) << "a library without a filter is no fault";

    ASSERT_TRUE(fs().writeFileAtomically(
        device::LibraryFilter::filterPath(library), foundation::Data { 'n', 'o', 'p', 'e' }));
    EXPECT_EQ(launchAll(), std::vector<std::string> {});
    // A filter that is there but cannot be used leaves a line in the log, while a missing one was
    // passed over in silence above.
    ASSERT_FALSE(device().logLines().empty());
    EXPECT_TRUE(device().logLines().front().starts_with("Substrate: "))
        << device().logLines().front();
}

// The constructor runs once per process, after the application's classes and before its launch,
// in the order the libraries were registered; the process lists what was loaded into it.
TEST_F(LibraryFilterTest, TheConstructorRunsBetweenTheClassesAndTheLaunch)
{
    std::vector<std::string> steps;
    // Takes the place of the camera application the fixture registered, whose launch would note no
    // steps.
    device().registerApplication("com.apple.camera",
        device::Device::Application {
            .loadClasses = [&](Process&) { steps.push_back("classes"); },
            .didLaunch = [&](Process&) { steps.push_back("launch"); },
        });
    device().registerFilteredLibrary("Second.dylib", [&](Process&) { steps.push_back("second"); });
    for (const char* name : { library, "Second.dylib" }) {
        installLibraryFile(name);
        writeFilter({ "com.apple.camera" }, name);
    }
    // Registering a name again adds to the earlier registration and does not replace it. Both go
    // by the same filter and file, so the process lists the library twice, around Second.dylib.
    // The fixture's constructor notes into loadedInto, so only this one shows among the steps.
    device().registerFilteredLibrary(library, [&](Process&) { steps.push_back("watcher"); });

    Process& camera = device().launch("com.apple.camera");
    // The camera is already running, so this must add no step; each appears just once below.
    device().launch("com.apple.camera");
    EXPECT_EQ(steps, (std::vector<std::string> { "classes", "second", "watcher", "launch" }));
    EXPECT_EQ(
        camera.loadedLibraries(), (std::vector<std::string> { library, "Second.dylib", library }));
}

TEST(LibraryFilter, ReadingRefusesNamesOutsideTheFolder)
{
    // A library is named by a bare file name: a separator could lead out of the folder or beneath
    // it, the dot names are folders, and an empty name stands for no file.
    for (const char* name : { "", "../Evil.dylib", "sub/Evil.dylib", "..", "." }) {
        SCOPED_TRACE(name);
        device::FileSystem fileSystem(std::filesystem::temp_directory_path());
        EXPECT_FALSE(device::LibraryFilter::read(fileSystem, name));
    }
}

} // namespace
