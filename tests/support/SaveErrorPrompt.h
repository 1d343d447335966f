#pragma once

// The information prompt a page shows when the store did not write a change other than a
// password or the safety word: "Save Error" / "Your change could not be saved.".
//
//     EXPECT_TRUE(testsupport::isSaveErrorPrompt(topAlert()));

#include "ui/AlertView.h"

#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

inline ::testing::AssertionResult isSaveErrorPrompt(const std::shared_ptr<ui::AlertView>& alert)
{
    if (!alert)
        return ::testing::AssertionFailure() << "no prompt is shown";
    if (alert->title() != "Save Error" || alert->message() != "Your change could not be saved.")
        return ::testing::AssertionFailure()
            << "the prompt is \"" << alert->title() << "\" / \"" << alert->message() << "\"";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
