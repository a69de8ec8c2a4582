/*
 * Checks host::keyName: letters name themselves, function, keypad, cursor and punctuation keys
 * take short display names, and a code with no name gives an empty string.
 */
#include "host/keys.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyName, CursorKeysTakeTheirLinuxNamesAndKeypadKeysTheirOwn) {
    EXPECT_EQ(host::keyName('S'), "S");
    EXPECT_EQ(host::keyName(host::VK_F5), "F5");
    EXPECT_EQ(host::keyName(host::VK_ADD), "Num +");
    EXPECT_EQ(host::keyName(host::VK_NUMPAD0 + 7), "Num 7");
    EXPECT_EQ(host::keyName(host::VK_DECIMAL), "Num .");
    EXPECT_EQ(host::keyName(host::VK_HOME), "Home");
    EXPECT_EQ(host::keyName(host::VK_PRIOR), "PgUp");
    EXPECT_EQ(host::keyName(host::VK_NEXT), "PgDown");
    EXPECT_EQ(host::keyName(host::VK_DELETE), "Del");
    EXPECT_EQ(host::keyName(host::VK_OEM_2), "/");
    EXPECT_EQ(host::keyName(0xFF), "");
}

}  // namespace
