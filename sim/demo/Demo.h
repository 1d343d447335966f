#pragma once

// The demonstration: a tour of what the device and the product can show, in chapters. Each
// chapter is a scenario script (sim/demo/tour/NAME.scenario) that pictures every step, so the tour
// doubles as an example of the script language.
//
// The tour plays on one device, each chapter continuing where the one before left it (the
// application in front stays in front). A chapter played on its own first plays the chapters
// before it on the fresh device, without keeping their pictures, so it starts as it does in
// the tour.
//
// Adding a chapter: its script in sim/demo/tour/, and one entry in the table of chapters in
// Demo.cpp, at its place in the tour.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace device {
class Device;
}

namespace sim {

class Demo {
public:
    struct Chapter {
        std::string_view name; // what `kestrum-sim demo NAME` takes
        std::string_view summary; // one line for the list of chapters
        std::string_view script; // its file in sim/demo/tour/
    };

    // The chapters, in the order of the tour.
    static std::span<const Chapter> chapters();

    // Writes one line a chapter: its name and its summary.
    static void list(std::ostream& out);

    // Where the pictures go when no folder is named: "kestrum-demo-shots" in the current folder.
    static std::filesystem::path defaultShotsFolder();

    struct Options {
        std::filesystem::path shotsFolder { defaultShotsFolder() };
        std::optional<std::string> chapter; // nothing: the whole tour
        double pictureScale { 2 }; // pixels a point: two, as the phone's screen has
    };

    // Plays the whole tour, or only the chosen chapter, on the device and writes the pictures
    // into the folder, one subfolder a chapter (made when missing); then says on out where
    // they are. Answers the exit status of a scenario run (a script error for an unknown
    // chapter).
    static int play(device::Device&, const Options&, std::ostream& out, std::ostream& err);
};

} // namespace sim
