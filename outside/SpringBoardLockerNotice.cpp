#include "outside/SpringBoardLockerNotice.h"

#include "outside/SpringBoardLockerPrompt.h"
#include "prompt/PasswordPromptView.h"

namespace outside {

std::shared_ptr<ui::AlertView> SpringBoardLockerNotice::showUnreadableSettings()
{
    auto notice = kestrum::PasswordPromptView::create(
        SpringBoardLockerPrompt::className, unreadableTitle, unreadableMessage, {}, { "Dismiss" });
    notice->show();
    return notice;
}

} // namespace outside
