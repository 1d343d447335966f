#include "sim/DeviceSession.h"

#include "contracts/OutsideComponents.h"
#include "device/Device.h"
#include "sim/TemporaryFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace sim {
namespace {

using Component = kestrum::OutsideComponents::Component;

std::shared_ptr<TemporaryFolder> scratchFolder()
{
    auto folder = TemporaryFolder::make("kestrum-sim-test");
    EXPECT_TRUE(folder.ok());
    return folder.ok() ? *folder : nullptr;
}

std::shared_ptr<DeviceSession> openOrFail(DeviceSession::Options options)
{
    options.echoLog = false;
    auto session = DeviceSession::open(options);
    EXPECT_TRUE(session.ok()) << session.error().message;
    return session.ok() ? *session : nullptr;
}

TEST(DeviceSession, FreshDeviceIsPreparedAndItsFolderGoesWithTheSession)
{
    auto session = openOrFail({});
    ASSERT_TRUE(session);
    std::filesystem::path root = session->device().root();
    EXPECT_TRUE(session->isNew());
    EXPECT_TRUE(kestrum::OutsideComponents::isInstalled(
        session->device().fileSystem(), Component::Companion));

    session.reset();
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(DeviceSession, NamedFolderIsMadeAndPreparedWhenMissingAndReusedAsItIsAfterwards)
{
    auto scratch = scratchFolder();
    ASSERT_TRUE(scratch);
    std::filesystem::path root = scratch->path() / "phone" / "one";

    auto first = openOrFail({ root, std::string("secret"), false });
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isNew());
    EXPECT_EQ(first->device().config().passphrase, "secret");
    auto& files = first->device().fileSystem();
    ASSERT_TRUE(kestrum::OutsideComponents::uninstall(files, Component::Companion));
    ASSERT_TRUE(files.createEmptyFile("/var/mobile/kept"));
    first.reset();
    ASSERT_TRUE(std::filesystem::exists(root)) << "a named folder outlives its session";

    auto second = openOrFail({ root, std::nullopt, false });
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isNew());
    EXPECT_TRUE(second->device().fileSystem().exists("/var/mobile/kept"));
    EXPECT_FALSE(kestrum::OutsideComponents::isInstalled(
        second->device().fileSystem(), Component::Companion));
}

TEST(DeviceSession, RootThatIsAFileIsRefused)
{
    auto scratch = scratchFolder();
    ASSERT_TRUE(scratch);
    std::filesystem::path file = scratch->path() / "file";
    std::ofstream(file) << "x";

    auto session = DeviceSession::open({ file, std::nullopt, false });
    ASSERT_FALSE(session.ok());
    EXPECT_NE(session.error().message.find("is not a folder"), std::string::npos);
}

} // namespace
} // namespace sim
