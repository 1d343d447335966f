#pragma once

// The home screen's search page, one swipe right of the first page: the owner types a text and
// the page lists the installed applications whose names hold it. Like the phone's search, it
// looks at what is installed, not at which icons the home screen shows, so an application whose
// icon is hidden is found too. A tap on a result brings the application forward through
// `SBUIController activateApplication:` (ForeignActivation), as a tap on its icon would. One
// per home screen process.

#include <string>
#include <vector>

namespace device {
class Process;
}

namespace apps {

class SBSearchController {
public:
    struct Result {
        std::string name;
        std::string bundleIdentifier;
    };

    explicit SBSearchController(device::Process& process);
    // The controller of the current process, which must be the home screen's.
    static SBSearchController& shared();

    // Shows the page with the text typed into its field; the results are the installed
    // applications whose names hold it (letters compared without regard to case), by name.
    void search(const std::string& text);
    // Closes the page (the home button, a tap on a result).
    void dismiss();
    bool isShown() const { return m_shown; }
    const std::string& text() const { return m_text; }
    const std::vector<Result>& results() const { return m_results; }

private:
    device::Process& m_process;
    bool m_shown { false };
    std::string m_text;
    std::vector<Result> m_results;
};

} // namespace apps
