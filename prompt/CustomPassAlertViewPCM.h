#pragma once

// The password prompt view as the guard library shows it, under the runtime class name the
// library registers in every process it is loaded into.

#include "prompt/PasswordPromptView.h"

namespace kestrum {

class CustomPassAlertViewPCM : public PasswordPromptView {
public:
    static constexpr const char* className = "CustomPassAlertViewPCM";

    // Buttons in the order given, the first at index 0.
    static std::shared_ptr<CustomPassAlertViewPCM> create(std::string title, std::string message,
        std::weak_ptr<ui::AlertViewDelegate> delegate, std::vector<std::string> buttonTitles);

    CustomPassAlertViewPCM();
};

} // namespace kestrum
