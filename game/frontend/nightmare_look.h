#pragma once
// The nightmare look: textures, colours and the menu's picture, chosen by "NightMareOnOff".
#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

// The textured objects of the house and the menu room, in their two looks. Each picks its look once,
// when it starts, from "NightMareOnOff" (1: nightmare); the menu's live switch uses
// ChangeToNightmareColorMenu. A material is copied for the object only when its look really
// changes, so objects left in their normal look keep sharing (and batching) the house's materials.
class changeTextureNightmare : public Behaviour {
public:
    ImagePtr normalTexture, nightmareTexture;
    void start() override;
};

// The same on the object's second material; an object with fewer than two is left alone.
class changeTextureNightmareSecond : public Behaviour {
public:
    ImagePtr normalTexture, nightmareTexture;
    void start() override;
};

// The menu room's own walls and furniture.
class changeTextureNightmareMenu : public Behaviour {
public:
    ImagePtr normalTexture, nightmareTexture;
    void start() override;
};

// Switched while the menu shows, by the nightmare toggle.
class ChangeToNightmareColorMenu : public Behaviour {
public:
    ImagePtr normalTexture, nightmareTexture;
    void NightmareOn();
    void NightmareOff();
};

// Only in the nightmare look: a raw red, wet-looking colour.
class ChangeToNightmareColor : public Behaviour {
public:
    static constexpr Vec4 kColor{0.5188679f, 0.2765664f, 0.2765664f, 1};
    void start() override;
};

// Only in the nightmare look: a dark, dull red.
class ChangeToNightmareColorNoGloss : public Behaviour {
public:
    static constexpr Vec4 kColor{0.4433962f, 0.1443129f, 0.1443129f, 1};
    void start() override;
};

class ChangeTextureNightmareMenu1 : public Behaviour {
public:
    ImagePtr Nightmare, Original;

    void start() override;
    void ChangeImageOriginal();
    void ChangeImageNightmare();
};

}  // namespace moat
