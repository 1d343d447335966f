#include "ui/Classes.h"

#include "device/Process.h"
#include "runtime/Runtime.h"
#include "ui/ViewController.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace ui {

namespace {

// Superclasses come before their subclasses.
constexpr std::pair<const char*, const char*> layerClasses[] = {
    { "NSObject", "" },
    { "UIResponder", "NSObject" },
    { "UIView", "UIResponder" },
    { "UIWindow", "UIView" },
    { "UIImageView", "UIView" },
    { "UILabel", "UIView" },
    { "UIControl", "UIView" },
    { "UIButton", "UIControl" },
    { "UINavigationButton", "UIButton" },
    { "UITextField", "UIControl" },
    { "UISwitch", "UIControl" },
    { "UIProgressView", "UIView" },
    { "UIProgressHUD", "UIView" },
    { "UIScrollView", "UIView" },
    { "UITableView", "UIScrollView" },
    { "UITableViewCell", "UIView" },
    { "UIAlertView", "UIView" },
    { "UIActionSheet", "UIView" },
    { "UINavigationBar", "UIView" },
    { "UILayoutContainerView", "UIView" },
    { "UIViewController", "UIResponder" },
    { "UINavigationController", "UIViewController" },
    { "UIApplication", "UIResponder" },
    { "UIBarItem", "NSObject" },
    { "UIBarButtonItem", "UIBarItem" },
    { "UINavigationItem", "NSObject" },
    { "UIImage", "NSObject" },
    { "UIDevice", "NSObject" },
};

} // namespace

void registerClasses(runtime::Runtime& runtime)
{
    for (const auto& [name, superclass] : layerClasses) {
        if (runtime.getClass(name) == nullptr)
            runtime.registerClass(name, superclass);
    }
    ViewController::defineMethods(*runtime.getClass("UIViewController"));
}

runtime::Class& uiClass(std::string_view name)
{
    auto& runtime = device::Process::current().runtime();
    if (auto* found = runtime.getClass(name))
        return *found;
    registerClasses(runtime);
    if (auto* found = runtime.getClass(name))
        return *found;
    throw std::logic_error("no class of the interface layer is named " + std::string(name));
}

} // namespace ui
