// The game's controls.ini lines over its default keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/player/controls.h"

namespace moat {
namespace {

// Parses one text of good and damaged lines over the default keys, then checks that accepted lines
// replace an action's whole key list, rejected ones leave the default in place, and each rejection
// adds a warning in file order.
TEST(ControlsConfigTest, LinesOverrideTheDefaultsAndDamagedOnesAreSkipped) {
    ControlsConfig c = houseControls();
    c.parse("# my keys\n"
            "hand = q\n"
            "shoot = mouse1, lctrl\n"
            "door\n"                 // 4: no '='
            "jump = space\n"         // 5: unknown action
            "crouch = ctrl\n"        // 6: unknown key
            "pad.hand = x\n"
            "pad.forward = a\n"      // 8: the stick cannot be bound
            "mouse_sensitivity = 0.5\n"
            "pad_look_speed = fast\n"  // 10: not a number
            "drop =\n",
            "controls.ini");
    EXPECT_EQ(c.keys["hand"], std::vector<std::string>{"q"});
    EXPECT_EQ(c.keys["shoot"], (std::vector<std::string>{"mouse1", "lctrl"}));
    EXPECT_EQ(c.keys["crouch"], std::vector<std::string>{"c"});
    EXPECT_EQ(c.keys["door"], std::vector<std::string>{"f"});
    // An empty right side is a valid line: it leaves the action without keys and adds no warning.
    EXPECT_TRUE(c.keys["drop"].empty());
    EXPECT_EQ(c.pad["hand"], std::vector<std::string>{"x"});
    EXPECT_FLOAT_EQ(c.mouseSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(c.padLookSpeed, houseControls().padLookSpeed);
    ASSERT_EQ(c.warnings.size(), 5u);
    const char* lines[] = {"controls.ini:4:", "controls.ini:5:", "controls.ini:6:", "controls.ini:8:", "controls.ini:10:"};
    for (size_t i = 0; i < 5; i++) {
        // A search from position 0 backwards can match only at the start, so 0 means the warning
        // begins with this prefix. The leading comment line counts too, which puts the door line
        // at 4.
        EXPECT_EQ(c.warnings[i].rfind(lines[i], 0), 0u) << c.warnings[i];
        EXPECT_NE(c.warnings[i].find("line skipped"), std::string::npos);
    }
    EXPECT_NE(c.warnings[2].find("'ctrl'"), std::string::npos);
}

}  // namespace
}  // namespace moat
