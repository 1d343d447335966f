#pragma once

// The information prompt every page shows its errors and notices with (its
// errorAlert:withTitle:): a prompt of the edition's look (PanePrompt) without a text field, with
// the title, the message and the single button "Dismiss", and no answer. It is the page's, shown
// through the page's prompts, so it closes with the page.

#include <string>

namespace kestrum {

class PromptSlots;

class InformationPrompt {
public:
    static void show(PromptSlots& page, const std::string& message, const std::string& withTitle);
};

} // namespace kestrum
