/*
 * Closes an application as a tap on its close box in the app switcher would, by sending messages
 * to the home screen's own classes. It goes from the icon map to the model, the icon and its view,
 * then hands that view to the switcher.
 */
#include "guard/SpringBoardSwitcher.h"

#include "device/Process.h"
#include "runtime/Message.h"
#include "runtime/Runtime.h"
#include "ui/View.h"

#include <memory>

namespace kestrum {

namespace {

using ObjectSignature = runtime::Object&();
using IconSignature = std::shared_ptr<runtime::Object>(const std::string&);
using IconViewSignature = std::shared_ptr<ui::View>(const std::shared_ptr<runtime::Object>&);
using CloseBoxSignature = void(const std::shared_ptr<ui::View>&);

} // namespace

bool SpringBoardSwitcher::closeApplication(const std::string& bundleIdentifier)
{
    runtime::Runtime& runtime = device::Process::current().runtime();
    runtime::Class* mapClass = runtime.getClass("SBIconViewMap");
    runtime::Class* switcherClass = runtime.getClass("SBAppSwitcherController");
    // In a process without these classes the call ends here, before anything is sent.
    if (mapClass == nullptr || switcherClass == nullptr)
        return false;

    // Class operations are sent to an object standing for the class.
    runtime::Object mapClassObject(*mapClass);
    runtime::Object& map = runtime::send<ObjectSignature>(mapClassObject, "switcherMap");
    runtime::Object& model = runtime::send<ObjectSignature>(map, "iconModel");
    std::shared_ptr<runtime::Object> icon = runtime::send<IconSignature>(
        model, "applicationIconForDisplayIdentifier:", bundleIdentifier);
    // No icon means the identifier is unknown to the model.
    if (!icon)
        return false;
    std::shared_ptr<ui::View> iconView
        = runtime::send<IconViewSignature>(map, "iconViewForIcon:", icon);
    if (!iconView)
        return false;

    runtime::Object switcherClassObject(*switcherClass);
    runtime::Object& switcher
        = runtime::send<ObjectSignature>(switcherClassObject, "sharedInstance");
    runtime::send<CloseBoxSignature>(switcher, "iconCloseBoxTapped:", iconView);
    // True says the tap was sent, not that the application has ended.
    return true;
}

} // namespace kestrum
