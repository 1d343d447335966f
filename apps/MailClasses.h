#pragma once

// The class objects of mail: MFMailComposeViewController (UINavigationController), the composer
// every application may present, and MailNavigationController (UINavigationController), the
// Mail application's own navigation.

#include <string_view>

namespace runtime {
class Class;
class Runtime;
} // namespace runtime

namespace apps {

// Registers the interface layer's classes and the composer's (what an application linking the
// message framework has) when not loaded yet.
void registerComposerClasses(runtime::Runtime& runtime);
// The composer's and the Mail application's.
void registerMailClasses(runtime::Runtime& runtime);

// The named class in the current process, registering the mail classes on first use; an unknown
// name is a programming error (std::logic_error).
runtime::Class& mailClass(std::string_view name);

} // namespace apps
