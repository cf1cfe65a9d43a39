/*
 * Builds the default control table and returns it by value. The role names tie the three lists
 * together, so renaming a role means changing it in roles, keys and pad alike.
 */
#include "game/player/controls.h"

namespace moat {

ControlsConfig houseControls() {
    ControlsConfig c;
    c.roles = {"hand", "door", "crouch", "drop", "shoot", "lockpick", "options", "bed", "hide", "climb"};
    // The four directions appear only here: they are not in roles and have no entry in pad.
    c.keys = {{"forward", {"w", "up"}},  {"back", {"s", "down"}},       {"left", {"a", "left"}},
              {"right", {"d", "right"}}, {"hand", {"e"}},               {"door", {"f"}},
              {"crouch", {"c"}},         {"drop", {"g"}},               {"shoot", {"mouse1", "space"}},
              {"lockpick", {"l"}},       {"options", {"escape"}},       {"bed", {"h"}},
              {"hide", {"j"}},           {"climb", {"r"}}};
    c.pad = {{"hand", {"a"}},
             {"door", {"x"}},
             {"crouch", {"b"}},
             {"drop", {"y"}},
             {"shoot", {"righttrigger", "rightshoulder"}},
             {"lockpick", {"leftshoulder"}},
             {"options", {"start"}},
             {"bed", {"dpdown"}},
             {"hide", {"dpup"}},
             {"climb", {"dpright"}}};
    return c;
}

}  // namespace moat
