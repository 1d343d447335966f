#pragma once

// One way a person holding the phone can reach photos, the camera or mail: the steps of the
// scenario language that take it, the application whose process shows what it reaches, and how
// to see on screen that it was reached. The guard report plays each way on a copy of the device.

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// What a way reaches, named after the application whose lock guards it.
enum class GuardTarget { Photos, Camera, Mail };

// Where the way goes through: the home screen's icons and switcher, whose openings the locker
// answers, or the inside of a running process, where only the guard library can ask.
enum class GuardRoute { HomeScreen, InsideProcess };

// How the reached view shows on screen, as an expectation of the scenario language.
struct GuardView {
    enum class Kind {
        Front, // the application is in front: `expect front ARGUMENT`
        Presented, // `expect presented ARGUMENT`
        Title, // the top page's title: `expect title ARGUMENT`
        NewestPicture, // the camera's image well shows the newest picture of the Camera Roll
    };
    Kind kind { Kind::Front };
    std::string argument;
};

struct GuardWay {
    std::string name; // "Settings' Wallpaper Camera Roll"
    std::string process; // bundle identifier of the process that shows what the way reaches
    GuardTarget reaches { GuardTarget::Photos };
    GuardRoute route { GuardRoute::InsideProcess };
    // The application the setup opens through the home screen (its password is typed when its
    // lock asks); empty when the setup opens none.
    std::string opens;
    // Played first, on a freshly started phone, to bring it where a person finds it (say, with
    // the Camera open); every prompt they meet is answered with the right password.
    std::vector<std::string> setup;
    // The steps measured: the first prompt, or the first step that cannot be done, ends them.
    std::vector<std::string> steps;
    GuardView view;
};

// The application whose lock guards the target, its name and the title of the guard's prompt
// for it.
struct GuardTargetInfo {
    GuardTarget target;
    std::string_view bundleIdentifier;
    std::string_view name;
    std::string_view promptTitle;
};

} // namespace sim
