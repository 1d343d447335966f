#include "prefs/ViewController.h"

#include "prefs/Classes.h"
#include "prefs/Specifier.h"
#include "ui/DeviceInfo.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <stdexcept>

namespace prefs {

ViewController::ViewController(std::string_view className)
{
    setObjectClass(loadedClass(className));
}

ViewController::~ViewController() = default;

gfx::Size ViewController::standardContentSize()
{
    gfx::Rect screen = ui::DeviceInfo::screenBounds();
    return { screen.width(),
        screen.height() - ui::Window::statusBarHeight - ui::NavigationBar::height };
}

void ViewController::initForContentSize(gfx::Size size)
{
    m_contentSize = size;
}

void ViewController::setSpecifier(std::shared_ptr<Specifier> specifier)
{
    m_specifier = std::move(specifier);
}

void ViewController::pushController(std::shared_ptr<ViewController> page, bool animated)
{
    auto navigation = rootController();
    if (!navigation)
        navigation = navigationController();
    if (!navigation)
        throw std::logic_error(className() + " has no navigation controller to push a page on");
    page->setRootController(navigation);
    page->setParentController(std::static_pointer_cast<ui::ViewController>(shared_from_this()));
    navigation->pushViewController(std::move(page), animated);
}

} // namespace prefs
