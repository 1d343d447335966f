/*
 * Checks the objects a device keeps by type: local makes one on first use and hands the same one
 * back later, while findLocal only looks and answers null when there is none. The second test
 * makes a device of its own, so that its end can be watched through a flag shared with the test.
 */
#include "support/DeviceFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace {

class DeviceLocalsTest : public testsupport::DeviceTest { };

// Something a layer above keeps per phone; it notes when it goes.
struct PhoneNote {
    std::optional<std::string> text;
    std::shared_ptr<bool> gone;
    ~PhoneNote()
    {
        if (gone)
            *gone = true;
    }
};
struct OtherPhoneNote {
    int value { 0 };
};

TEST_F(DeviceLocalsTest, OneObjectPerTypeMadeOnFirstUseAndKeptWithTheDevice)
{
    EXPECT_EQ(device().findLocal<PhoneNote>(), nullptr) << "nothing is made by looking";
    PhoneNote& note = device().local<PhoneNote>();
    EXPECT_FALSE(note.text);
    note.text = "kept";
    EXPECT_EQ(&device().local<PhoneNote>(), &note);
    EXPECT_EQ(device().findLocal<PhoneNote>(), &note);
    EXPECT_EQ(device().findLocal<OtherPhoneNote>(), nullptr) << "each type has its own";
    device().local<OtherPhoneNote>().value = 3;
    EXPECT_EQ(device().local<PhoneNote>().text, "kept");

    // Processes come and go; the device's objects stay.
    device().launch("com.apple.Preferences");
    device().terminateAll();
    EXPECT_EQ(device().findLocal<PhoneNote>(), &note);
}

TEST_F(DeviceLocalsTest, TheyGoWithTheDevice)
{
    auto gone = std::make_shared<bool>(false);
    auto phone = device::Device::create(root() / "another phone");
    phone->local<PhoneNote>().gone = gone;
    EXPECT_EQ(device().findLocal<PhoneNote>(), nullptr) << "another device has its own";
    EXPECT_FALSE(*gone);
    // The flag is read on both sides of this reset and the test holds its own reference to it, so
    // the note's end is tied to the device's and can still be seen afterwards.
    phone.reset();
    EXPECT_TRUE(*gone);
}

} // namespace
