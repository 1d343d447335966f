#include "contracts/EditionRule.h"

#include <gtest/gtest.h>
#include <string>

namespace kestrum {
namespace {

using Edition = EditionRule::Edition;

// Every version gets one edition, and the guard starts exactly where the iOS 6 edition runs;
// only a version below 4.0 is older than every edition.
TEST(EditionRuleTest, EditionAndGuardByVersion)
{
    struct Case {
        std::string version;
        Edition edition;
        bool olderThanEveryEdition { false };
    };
    const Case cases[] = {
        { "3.1.3", Edition::iOS4, true }, // older than any edition: the oldest one
        { "0", Edition::iOS4, true },
        { "3.99.9", Edition::iOS4, true },
        { "4", Edition::iOS4 },
        { "4.3", Edition::iOS4 },
        { "4.3.5", Edition::iOS4 },
        { "04.9", Edition::iOS4 },
        { "5", Edition::iOS5 },
        { "5.0", Edition::iOS5 },
        { "5.1.1", Edition::iOS5 },
        { "5.99", Edition::iOS5 },
        { "6", Edition::iOS6 }, // a missing number counts as 0: "6" is "6.0"
        { "6.0", Edition::iOS6 },
        { "6.0.0", Edition::iOS6 },
        { "06.0", Edition::iOS6 },
        { "6.1.3", Edition::iOS6 },
        { "7.0b2", Edition::iOS6 },
        { "10.2", Edition::iOS6 }, // two digits are one number, not "1"
        { "12", Edition::iOS6 },
        { "99999999999999999999.1", Edition::iOS6 }, // longer than any integer type
        { "5.1.", Edition::iOS5 },
        { "5 beta", Edition::iOS5 },
        { "", Edition::iOS6 }, // unreadable: the current edition
        { "abc", Edition::iOS6 },
        { "iOS 5.1", Edition::iOS6 },
        { ".5", Edition::iOS6 },
        { " 5.1", Edition::iOS6 },
        { "-5", Edition::iOS6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version \"" + c.version + "\"");
        EXPECT_EQ(EditionRule::editionFor(c.version), c.edition);
        EXPECT_EQ(EditionRule::guardStarts(c.version), c.edition == Edition::iOS6);
        EXPECT_EQ(EditionRule::olderThanEveryEdition(c.version), c.olderThanEveryEdition);
        EXPECT_EQ(EditionRule::keepsPlainSettings(EditionRule::editionFor(c.version)),
            c.edition != Edition::iOS6);
    }
}

} // namespace
} // namespace kestrum
