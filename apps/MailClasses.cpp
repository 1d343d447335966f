/*
 * Registers mail's runtime classes in layers, the interface classes first, then the composer's,
 * then the application's own. Lookups by name go through the topmost layer, so they cover all
 * three.
 */
#include "apps/MailClasses.h"

#include "runtime/Runtime.h"
#include "ui/Classes.h"

#include <stdexcept>
#include <string>

namespace apps {

namespace {

constexpr ui::ClassEntry composerClasses[] = {
    { "MFMailComposeViewController", "UINavigationController" },
};

constexpr ui::ClassEntry mailClasses[] = {
    { "MailNavigationController", "UINavigationController" },
};

} // namespace

void registerComposerClasses(runtime::Runtime& runtime)
{
    // Must come first: the entries registered next name UINavigationController as their
    // superclass.
    ui::registerClasses(runtime);
    ui::registerMissingClasses(runtime, composerClasses);
}

void registerMailClasses(runtime::Runtime& runtime)
{
    registerComposerClasses(runtime);
    ui::registerMissingClasses(runtime, mailClasses);
}

runtime::Class& mailClass(std::string_view name)
{
    if (auto* found = ui::findClassRegisteringLayer(name, registerMailClasses))
        return *found;
    throw std::logic_error("no class of mail is named " + std::string(name));
}

} // namespace apps
