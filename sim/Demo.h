#pragma once

// The built-in demonstration: a scenario that walks through what the device and the product
// can show today, with a picture of every step. It doubles as an example of the script
// language.

#include <filesystem>
#include <iosfwd>
#include <string_view>

namespace device {
class Device;
}

namespace sim {

class Demo {
public:
    // The demonstration's script.
    static std::string_view script();

    // Where the pictures go when no folder is named: "kestrum-demo-shots" in the current folder.
    static std::filesystem::path defaultShotsFolder();

    // Plays the script on the device, writes the pictures into the folder (made when missing),
    // then says on out where they are. Answers the exit status of a scenario run.
    static int play(device::Device&, const std::filesystem::path& shotsFolder, std::ostream& out,
        std::ostream& err);
};

} // namespace sim
