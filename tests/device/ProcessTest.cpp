#include "device/Log.h"
#include "support/DeviceFixture.h"

namespace {

class ProcessTest : public testsupport::DeviceTest { };

TEST_F(ProcessTest, LaunchRunsTheApplicationInsideItsProcess)
{
    std::string seen;
    device().registerApplication("com.apple.Preferences", [&](device::Process& process) {
        seen = device::Process::current().bundleIdentifier();
        EXPECT_EQ(&process, &device::Process::current());
    });
    device::Process& settings = device().launch("com.apple.Preferences");
    EXPECT_EQ(seen, "com.apple.Preferences");
    EXPECT_EQ(&device().launch("com.apple.Preferences"), &settings);
    EXPECT_EQ(device::Process::currentOrNull(), nullptr);
}

} // namespace
