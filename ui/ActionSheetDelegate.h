#pragma once

// The answer of an action sheet: the index of the button the owner chose,
// counted from 0. A dismissal without a button choice reaches no delegate method.

#include "ui/Forward.h"

namespace ui {

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;

    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int /*buttonIndex*/) { }
};

} // namespace ui
