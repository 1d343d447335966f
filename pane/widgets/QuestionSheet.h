#pragma once

// The question an application page asks about a tile (lock, unlock, hide, unhide, unhide
// all): an action sheet in the black-opaque style with the title, the page's answer button at
// index 0 and "Cancel" at index 1 in the destructive style, tagged so the page's one answer
// handler tells the questions apart, shown in the page's view through the page's prompts, so it
// closes with the page. The sheet holds its delegate (the page) weakly.

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ActionSheet;
class ActionSheetDelegate;
class View;
} // namespace ui

namespace kestrum {

class PromptSlots;

class QuestionSheet {
public:
    static std::shared_ptr<ui::ActionSheet> show(PromptSlots& page, std::string title,
        std::string answerButton, int tag, std::weak_ptr<ui::ActionSheetDelegate> delegate,
        ui::View& view);

    // The answer of a lock page's question: true (lock) for the answer button of the sheet
    // tagged `lockTag`, false (unlock) for that of the sheet tagged `unlockTag`, none for
    // "Cancel" or any other sheet.
    static std::optional<bool> lockAnswer(
        const ui::ActionSheet& sheet, int buttonIndex, int lockTag, int unlockTag);
};

} // namespace kestrum
