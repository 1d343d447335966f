/*
 * Checks which component libraries a new device starts with, and that installing or uninstalling a
 * component twice succeeds both times. The results are read back from the fixture's file system,
 * by library path or through isInstalled.
 */
#include "contracts/OutsideComponents.h"

#include "contracts/Paths.h"
#include "support/DeviceFixture.h"

#include <gtest/gtest.h>

namespace kestrum {
namespace {

using Component = OutsideComponents::Component;

class OutsideComponentsTest : public testsupport::DeviceTest { };

TEST_F(OutsideComponentsTest, NewDeviceHasTheCompanionAndTheLockerButNotTheLiteEdition)
{
    OutsideComponents::prepareNewDevice(device());

    EXPECT_TRUE(fs().exists(paths::companionLibrary));
    EXPECT_TRUE(fs().exists(paths::lockerLibrary));
    EXPECT_FALSE(fs().exists(paths::liteEditionLibrary));
}

TEST_F(OutsideComponentsTest, InstallAndUninstallAreIdempotent)
{
    // The components take turns on one file system, and each is uninstalled before the next
    // begins.
    for (Component component :
        { Component::Companion, Component::Locker, Component::LiteEdition }) {
        EXPECT_TRUE(OutsideComponents::install(fs(), component));
        EXPECT_TRUE(OutsideComponents::install(fs(), component));
        EXPECT_TRUE(OutsideComponents::isInstalled(fs(), component));
        EXPECT_TRUE(fs().exists(OutsideComponents::libraryPath(component)));

        EXPECT_TRUE(OutsideComponents::uninstall(fs(), component));
        // By now the component is already gone, and uninstalling it must still report success.
        EXPECT_TRUE(OutsideComponents::uninstall(fs(), component));
        EXPECT_FALSE(OutsideComponents::isInstalled(fs(), component));
    }
}

} // namespace
} // namespace kestrum
