#include "pane/widgets/PageClosers.h"

#include "pane/model/PageTable.h"
#include "prefs/SettingsNavigation.h"
#include "ui/NavigationController.h"

namespace kestrum {

namespace {

void close(const PageTable::Line& line)
{
    switch (line.closing) {
    case PageTable::Closing::Popped:
        PageClosers::popPushedPages(line.page);
        break;
    case PageTable::Closing::WrapperDismissed:
        PageClosers::dismissModalWrapper(line.wrapper);
        break;
    }
}

} // namespace

void PageClosers::closeAllPages()
{
    for (const auto& line : PageTable::lines())
        close(line);
}

void PageClosers::closePagesOf(std::string_view pageClass)
{
    if (const auto* line = PageTable::line(pageClass))
        close(*line);
}

int PageClosers::popPushedPages(const std::string& pageClass)
{
    auto root = prefs::SettingsNavigation::rootController();
    if (!root)
        return 0;
    // A page that puts another in its place as it goes (or a pop that does not happen) must
    // not keep this going: no more pops than there were pages above the first at the start.
    const int above = static_cast<int>(root->viewControllers().size()) - 1;
    int popped = 0;
    while (popped < above) {
        auto top = root->topViewController();
        if (!top || !top->isKindOfClass(pageClass) || root->viewControllers().size() < 2)
            return popped;
        root->popViewControllerAnimated(false);
        ++popped;
        if (root->topViewController() == top)
            return popped; // it would not go; asking again would never end
    }
    return popped;
}

int PageClosers::dismissModalWrapper(const std::string& wrapperClass)
{
    auto root = prefs::SettingsNavigation::rootController();
    if (!root)
        return 0;
    int dismissed = 0;
    while (true) {
        auto shown = root->presentedViewController();
        if (!shown || !shown->isKindOfClass(wrapperClass))
            return dismissed;
        root->dismissViewControllerAnimated(false);
        ++dismissed;
        if (root->presentedViewController() == shown)
            return dismissed; // it would not go; asking again would never end
    }
}

} // namespace kestrum
