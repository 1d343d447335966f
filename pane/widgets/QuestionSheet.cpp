#include "pane/widgets/QuestionSheet.h"

#include "pane/widgets/PromptSlots.h"
#include "ui/ActionSheet.h"

namespace kestrum {

std::shared_ptr<ui::ActionSheet> QuestionSheet::show(PromptSlots& page, std::string title,
    std::string answerButton, int tag, std::weak_ptr<ui::ActionSheetDelegate> delegate,
    ui::View& view)
{
    auto sheet = ui::ActionSheet::create(std::move(title), std::move(delegate), std::nullopt,
        std::nullopt, { std::move(answerButton), "Cancel" });
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackOpaque);
    sheet->setDestructiveButtonIndex(1);
    sheet->setTag(tag);
    page.show(sheet, view);
    return sheet;
}

std::optional<bool> QuestionSheet::lockAnswer(
    const ui::ActionSheet& sheet, int buttonIndex, int lockTag, int unlockTag)
{
    if (buttonIndex != 0)
        return std::nullopt;
    if (sheet.tag() == lockTag)
        return true;
    if (sheet.tag() == unlockTag)
        return false;
    return std::nullopt;
}

} // namespace kestrum
