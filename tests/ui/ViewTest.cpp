#include "ui/View.h"

#include "UiTest.h"

#include <gtest/gtest.h>

namespace {

using ViewTest = uitest::UiTest;

TEST_F(ViewTest, ClassNameIsThePhones)
{
    auto view = ui::View::create({ 0, 0, 10, 10 });
    EXPECT_EQ(view->className(), "UIView");
    EXPECT_TRUE(view->isKindOfClass("UIResponder"));
}

} // namespace
