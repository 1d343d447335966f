#include "ui/Classes.h"

#include "device/Process.h"
#include "runtime/Runtime.h"
#include "ui/ViewController.h"

#include <stdexcept>
#include <string>

namespace ui {

namespace {

// Superclasses come before their subclasses.
constexpr ClassEntry layerClasses[] = {
    { "NSObject", "" },
    { "UIResponder", "NSObject" },
    { "UIView", "UIResponder" },
    { "UIWindow", "UIView" },
    { "UIImageView", "UIView" },
    { "UILabel", "UIView" },
    { "UIKeyboard", "UIView" },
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
    { "UIImagePickerController", "UINavigationController" },
    { "UIGestureRecognizer", "NSObject" },
    { "UISwipeGestureRecognizer", "UIGestureRecognizer" },
    { "UIApplication", "UIResponder" },
    { "UIBarItem", "NSObject" },
    { "UIBarButtonItem", "UIBarItem" },
    { "UINavigationItem", "NSObject" },
    { "UIImage", "NSObject" },
    { "UIDevice", "NSObject" },
};

} // namespace

void registerMissingClasses(runtime::Runtime& runtime, std::span<const ClassEntry> table)
{
    for (const auto& [name, superclass] : table) {
        if (runtime.getClass(name) == nullptr)
            runtime.registerClass(name, superclass);
    }
}

runtime::Class* findClassRegisteringLayer(
    std::string_view name, void (*registerLayer)(runtime::Runtime&))
{
    auto& runtime = device::Process::current().runtime();
    if (auto* found = runtime.getClass(name))
        return found;
    registerLayer(runtime);
    return runtime.getClass(name);
}

void registerClasses(runtime::Runtime& runtime)
{
    registerMissingClasses(runtime, layerClasses);
    ViewController::defineMethods(*runtime.getClass("UIViewController"));
}

runtime::Class& uiClass(std::string_view name)
{
    if (auto* found = findClassRegisteringLayer(name, registerClasses))
        return *found;
    throw std::logic_error("no class of the interface layer is named " + std::string(name));
}

} // namespace ui
