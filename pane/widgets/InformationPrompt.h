#pragma once

// The information prompt every page shows its errors and notices with (its
// errorAlert:withTitle:): a prompt of the edition's look (PanePrompt) without a text field, with
// the title, the message and the single button "Dismiss", and no answer.

#include <string>

namespace kestrum {

class InformationPrompt {
public:
    static void show(const std::string& message, const std::string& withTitle);
};

} // namespace kestrum
