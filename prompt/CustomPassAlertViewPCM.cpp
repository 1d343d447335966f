#include "prompt/CustomPassAlertViewPCM.h"

namespace kestrum {

std::shared_ptr<CustomPassAlertViewPCM> CustomPassAlertViewPCM::create(std::string title,
    std::string message, std::weak_ptr<ui::AlertViewDelegate> delegate,
    std::vector<std::string> buttonTitles)
{
    return make<CustomPassAlertViewPCM>(
        std::move(title), std::move(message), std::move(delegate), std::move(buttonTitles));
}

CustomPassAlertViewPCM::CustomPassAlertViewPCM()
    : PasswordPromptView(className)
{
}

} // namespace kestrum
