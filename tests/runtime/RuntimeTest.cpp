#include "runtime/Runtime.h"

#include "runtime/Message.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using runtime::Class;
using runtime::Implementation;
using runtime::Object;

// NSObject <- UIResponder <- UIViewController <- PLCameraPageController
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime.registerClass("NSObject");
        runtime.registerClass("UIResponder", "NSObject");
        base = &runtime.registerClass("UIViewController", "UIResponder");
        derived = &runtime.registerClass("PLCameraPageController", "UIViewController");
        runtime::defineMethod<void(bool)>(
            *base, "viewDidAppear:", [this](Object& self, bool animated) {
                calls.push_back("base " + self.className() + (animated ? " yes" : " no"));
            });
    }

    runtime::Runtime runtime;
    Class* base = nullptr;
    Class* derived = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RuntimeTest, ClassesAreAnsweredOnlyOnceLoaded)
{
    EXPECT_EQ(runtime.getClass("PLFetchingAlbum"), nullptr);
    EXPECT_FALSE(runtime.isKindOf("PLFetchingAlbum", "NSObject"));

    ASSERT_EQ(runtime.getClass("PLCameraPageController"), derived);
    EXPECT_EQ(derived->superclass(), base);
    EXPECT_TRUE(runtime.isKindOf("PLCameraPageController", "UIResponder"));
    EXPECT_TRUE(runtime.isKindOf("PLCameraPageController", "PLCameraPageController"));
    EXPECT_FALSE(runtime.isKindOf("UIViewController", "PLCameraPageController"));

    // Loading a class again is harmless; loading it under another parent is a fault.
    EXPECT_EQ(&runtime.registerClass("UIViewController", "UIResponder"), base);
    EXPECT_THROW(runtime.registerClass("UIViewController", "NSObject"), std::logic_error);
    EXPECT_THROW(runtime.registerClass("UIView", "UIMissing"), std::logic_error);
}

TEST_F(RuntimeTest, ObjectsAnswerClassQuestionsOfTheirMostDerivedClass)
{
    struct Controller : Object {
        explicit Controller(Class& cls)
            : Object(cls)
        {
        }
    };
    struct CameraPage : Controller {
        CameraPage(Class& base, Class& own)
            : Controller(base)
        {
            setObjectClass(own);
        }
    };
    CameraPage page(*base, *derived);
    EXPECT_EQ(page.className(), "PLCameraPageController");
    EXPECT_TRUE(page.isKindOfClass("UIViewController"));
    EXPECT_TRUE(page.isMemberOfClass("PLCameraPageController"));
    EXPECT_FALSE(page.isMemberOfClass("UIViewController"));
    EXPECT_FALSE(page.isKindOfClass("UIView"));
}

TEST_F(RuntimeTest, SendLooksUpAlongTheChainAndOverridesWin)
{
    Object page(*derived);
    runtime::send<void(bool)>(page, "viewDidAppear:", true);
    EXPECT_EQ(calls, std::vector<std::string> { "base PLCameraPageController yes" });

    runtime::defineMethod<int()>(*base, "tag", [](Object&) { return 1; });
    runtime::defineMethod<int()>(*derived, "tag", [](Object&) { return 2; });
    Object plain(*base);
    EXPECT_EQ(runtime::send<int()>(plain, "tag"), 1);
    EXPECT_EQ(runtime::send<int()>(page, "tag"), 2);
    EXPECT_TRUE(runtime::respondsToSelector(page, "tag"));
    EXPECT_FALSE(runtime::respondsToSelector(page, "loadView"));
}

TEST_F(RuntimeTest, MisusedSelectorsAreClearProgrammingErrors)
{
    Object page(*derived);
    auto messageOf = [](auto&& call) {
        try {
            call();
        } catch (const std::logic_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };

    const std::string wrongSignature
        = messageOf([&] { runtime::send<void(int)>(page, "viewDidAppear:", 1); });
    EXPECT_NE(wrongSignature.find("viewDidAppear:"), std::string::npos) << wrongSignature;
    EXPECT_NE(wrongSignature.find("void (int)"), std::string::npos) << wrongSignature;
    EXPECT_NE(wrongSignature.find("void (bool)"), std::string::npos) << wrongSignature;

    const std::string unknown = messageOf([&] { runtime::send<void>(page, "loadView"); });
    EXPECT_NE(unknown.find("loadView"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("PLCameraPageController"), std::string::npos) << unknown;

    Implementation<void()> previous;
    EXPECT_THROW(runtime::hookMessage<void()>(
                     *derived, "viewDidAppear:", [](Object&) {}, &previous),
        std::logic_error);
    EXPECT_THROW(
        runtime::defineMethod<int()>(*derived, "viewDidAppear:", [](Object&) { return 0; }),
        std::logic_error);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RuntimeTest, HookOnTheDefiningClassCallsItsOwnPreviousImplementation)
{
    Implementation<void(bool)> previous;
    runtime::hookMessage<void(bool)>(
        *base, "viewDidAppear:",
        [&](Object& self, bool animated) {
            calls.push_back("hook");
            previous(self, animated);
        },
        &previous);

    Object page(*derived);
    runtime::send<void(bool)>(page, "viewDidAppear:", false);
    EXPECT_EQ(calls, (std::vector<std::string> { "hook", "base PLCameraPageController no" }));
}

TEST_F(RuntimeTest, HookOnASubclassCallsTheInheritedImplementationAndLeavesTheParentAlone)
{
    Implementation<void(bool)> previousOnPage;
    runtime::hookMessage<void(bool)>(
        *derived, "viewDidAppear:",
        [&](Object& self, bool animated) {
            calls.push_back("page hook");
            previousOnPage(self, animated);
        },
        &previousOnPage);

    Object controller(*base);
    runtime::send<void(bool)>(controller, "viewDidAppear:", true);
    EXPECT_EQ(calls, std::vector<std::string> { "base UIViewController yes" });
    calls.clear();

    // A hook installed on the parent afterwards is still reached from the subclass.
    Implementation<void(bool)> previousOnBase;
    runtime::hookMessage<void(bool)>(
        *base, "viewDidAppear:",
        [&](Object& self, bool animated) {
            calls.push_back("base hook");
            previousOnBase(self, animated);
        },
        &previousOnBase);

    Object page(*derived);
    runtime::send<void(bool)>(page, "viewDidAppear:", true);
    EXPECT_EQ(calls,
        (std::vector<std::string> { "page hook", "base hook", "base PLCameraPageController yes" }));
}

TEST_F(RuntimeTest, HookOfASelectorNobodyAnswersLeavesNoPrevious)
{
    Implementation<void()> previous = [](Object&) {};
    bool ran = false;
    runtime::hookMessage<void()>(
        *derived, "applicationDidResume", [&](Object&) { ran = true; }, &previous);
    EXPECT_FALSE(previous);

    Object page(*derived);
    runtime::send<void>(page, "applicationDidResume");
    EXPECT_TRUE(ran);
}

} // namespace
