// The guard's files on a phone and where the device loads it.

#include "GuardTest.h"
#include "device/LibraryFilter.h"
#include "guard/KestrumProPCMInstaller.h"

namespace guardtest {
namespace {

using kestrum::KestrumProPCMInstaller;

// Runs the installer on a bare device and checks both halves of loading: the filter read back from
// the installed files decides which processes qualify, and a launch shows whether the library goes
// in. Neither test launches a guarded application.
class InstallerTest : public testsupport::DeviceTest { };

TEST_F(InstallerTest, FilterAdmitsTheHomeScreenSettingsCameraAndEveryApplication)
{
    ASSERT_TRUE(KestrumProPCMInstaller::installFiles(fs()));
    EXPECT_TRUE(fs().exists(kestrum::paths::guardLibrary));
    auto filter = device::LibraryFilter::read(fs(), kestrum::KestrumProPCM::libraryName);
    ASSERT_TRUE(filter) << filter.error().message;
    EXPECT_EQ(filter->bundles(),
        (std::vector<std::string> { "com.apple.springboard", "com.apple.Preferences",
            "com.apple.camera", "com.apple.UIKit" }));
    const std::vector<std::string> uiKit = { device::Device::uiKitFramework };
    // Admitted through the UIKit framework passed with it, as its own identifier is not in the
    // list; the home screen passes by identifier with no frameworks, and the daemon has neither.
    EXPECT_TRUE(filter->admits("com.example.photoshare", uiKit));
    EXPECT_TRUE(filter->admits("com.apple.springboard", {}));
    EXPECT_FALSE(filter->admits("com.example.daemon", {}));
}

TEST_F(InstallerTest, LibraryLoadsOnlyWhileItsFilesAreThere)
{
    // Registering alone loads nothing: the first launch below finds no library until installFiles
    // has run.
    KestrumProPCMInstaller::registerLibrary(device());
    device().registerApplication("com.example.plain",
        { [](device::Process& process) { ui::registerClasses(process.runtime()); }, {} });
    // Terminates the process after looking, so the next call launches afresh and meets the files
    // as they then are.
    auto loaded = [this] {
        device::Process& process = device().launch("com.example.plain");
        bool found = !process.loadedLibraries().empty();
        device().terminate("com.example.plain");
        return found;
    };
    EXPECT_FALSE(loaded());
    ASSERT_TRUE(KestrumProPCMInstaller::installFiles(fs()));
    EXPECT_TRUE(loaded());
}

} // namespace
} // namespace guardtest
