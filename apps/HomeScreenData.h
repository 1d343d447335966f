#pragma once

// The applications and the arrangement of a new phone's home screen, from the data file
// compiled into the library (apps/resources/HomeScreen.json, listed in docs/DEVICE.md): every
// application with its name, bundle identifier, folder on the device and icon look; the pages
// with the folders; the dock; the wallpaper's device path.

#include "apps/HomeScreenLayout.h"
#include "apps/IconLook.h"
#include "apps/InstalledApplication.h"

#include <string>
#include <string_view>
#include <vector>

namespace apps {

class HomeScreenData {
public:
    struct Application {
        InstalledApplication installed;
        IconLook look;
    };

    // The data file compiled in, read once.
    static const HomeScreenData& builtIn();
    // Reads a data file of that shape; a malformed file is a programming error
    // (std::invalid_argument naming what is wrong).
    static HomeScreenData parse(std::string_view json);

    std::string wallpaperPath;
    std::vector<Application> applications;
    HomeScreenLayout layout;

    const Application* find(std::string_view bundleIdentifier) const;

private:
    // The data file's text, as compiled in.
    static std::string_view builtInText();
};

} // namespace apps
