// The main menu: the three figures in a small dark room, the title and start buttons on the left,
// the run options behind Play, the privacy question on a first launch, menu music and clicks.
//
// Laid out on the 1280x720 reference canvas (height-matched), everything anchored to the left edge
// or the centre, so a wide phone in landscape shows more room on the right and the same buttons.
#include <cmath>
#include <memory>
#include <string>

#include "content/assets/sounds/sound_bank.h"
#include "content/assets/textures/textures.h"
#include "content/characters/body.h"
#include "content/characters/characters.h"
#include "content/prefabs/settings_panel.h"
#include "content/scenes/frontend.h"
#include "content/scenes/nightmare_textures.h"
#include "content/scenes/room_kit.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "game/core/stored_settings.h"
#include "game/frontend/difficulty.h"
#include "game/frontend/menu_buttons.h"
#include "game/frontend/menu_control.h"
#include "game/frontend/menu_toggles.h"
#include "game/frontend/nightmare_look.h"
#include "game/frontend/player_settings.h"
#include "game/frontend/startup.h"
#include "game/run/back_to_menu.h"

namespace moat {

namespace {

// Colours are red, green, blue and alpha from 0 to 1. Alpha carries meaning for buttons too:
// MenuBuilder::button leaves out the red accent when it is 0.
constexpr Vec4 kInk{0.88f, 0.85f, 0.80f, 1};
constexpr Vec4 kDimInk{0.62f, 0.60f, 0.56f, 1};
constexpr Vec4 kBlood{0.72f, 0.09f, 0.07f, 1};
constexpr Vec4 kPanel{0.05f, 0.05f, 0.06f, 0.88f};
constexpr Vec4 kButton{0.16f, 0.14f, 0.14f, 0.95f};
constexpr Vec4 kChip{0.13f, 0.12f, 0.12f, 1};

// A soft frame darkening the edges: black for the normal look, deep red for the nightmare look.
ImagePtr vignette(const char* name, Vec3 rgb, float strength) {
    // Colour is the same in each pixel and only alpha varies, so one routine serves both looks.
    // The image is stretched over the whole canvas, where 128 pixels a side are enough for a soft
    // gradient.
    auto img = std::make_shared<Image>();
    img->name = name;
    img->width = img->height = 128;
    img->repeat = false;
    img->rgba.resize(128 * 128 * 4);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++) {
            // Pixel centres are mapped to -1..1 about the middle: x 0 gives -0.992 and x 127 gives
            // 0.992.
            const float dx = (x + 0.5f) / 64 - 1, dy = (y + 0.5f) / 64 - 1;
            // Dividing by the square root of 2 brings the corner distance to about 1, so r runs
            // from near 0 in the middle to near 1 in the corners.
            const float r = std::sqrt(dx * dx + dy * dy) / 1.4142f;
            // Clear up to r 0.35, then a straight rise. With strength 0.9 the middle of an edge
            // has r 0.70 and gets alpha 124 of 255, and a corner has r 0.99 and gets 226.
            const float a = strength * std::clamp((r - 0.35f) / 0.65f, 0.0f, 1.0f);
            uint8_t* p = img->pixel(x, y);
            p[0] = static_cast<uint8_t>(rgb.x * 255), p[1] = static_cast<uint8_t>(rgb.y * 255);
            p[2] = static_cast<uint8_t>(rgb.z * 255), p[3] = static_cast<uint8_t>(a * 255);
        }
    return img;
}

// Dark on the left, clear towards the middle: the buttons read over the room.
ImagePtr leftShade() {
    auto img = std::make_shared<Image>();
    img->name = "menuShade";
    // The shade changes only from left to right, so two rows are enough for any height it is
    // stretched to.
    img->width = 256;
    img->height = 2;
    // Without repeating, the clear right edge can't blend with the dark left one when the image is
    // filtered.
    img->repeat = false;
    img->rgba.resize(256 * 2 * 4);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 256; x++) {
            const float t = x / 255.0f;
            // Alpha is a steady 0.82 (209 of 255) up to x 140, then falls in a straight line to 0
            // at x 255; at x 198 it is about half, 103. The max keeps rounding at the far end from
            // going below zero.
            const float a = t < 0.55f ? 0.82f : 0.82f * std::max(0.0f, 1 - (t - 0.55f) / 0.45f);
            uint8_t* p = img->pixel(x, y);
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<uint8_t>(a * 255);
        }
    return img;
}

// Small helpers that make one widget per call. The builder holds nothing but the scene reference,
// so the widgets belong to the scene and outlive it. An anchor is a fraction of the parent
// measured from its bottom left, which is why things hung from the top, {0, 1}, have negative y
// offsets.
struct MenuBuilder {
    Scene& scene;

    GameObject* rect(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                     Vec2 pivot = {0.5f, 0.5f}) {
        return createUIRect(scene, name, parent, anchor, pos, size, pivot);
    }
    // A child that covers its parent whatever size that takes; used for labels, overlays and
    // full-screen layers.
    GameObject* fill(const std::string& name, GameObject* parent) {
        GameObject* o = createUIObject(scene, name, parent);
        o->getComponent<RectTransform>()->stretch();
        return o;
    }
    UIImage* image(GameObject* o, Vec4 color, bool raycast = true) {
        auto* img = o->addComponent<UIImage>();
        img->setColor(color);
        // Pictures that only decorate pass false, so that a press goes through them to the control
        // or room behind.
        img->raycastTarget = raycast;
        return img;
    }
    Text* text(GameObject* o, const std::string& words, int size, TextAnchor align = TextAnchor::MiddleCenter,
               Vec4 color = kInk) {
        auto* t = o->addComponent<Text>();
        t->setText(words);
        t->fontSize = size;
        t->alignment = align;
        t->setColor(color);
        return t;
    }
    Text* label(const std::string& name, GameObject* parent, const std::string& words, int size, Vec2 anchor, Vec2 pos,
                Vec2 box, TextAnchor align = TextAnchor::MiddleLeft, Vec4 color = kInk) {
        // The pivot follows the alignment: for left-aligned words pos is the middle of the box's
        // left edge, for any other alignment it is the box's centre. Changing a label's alignment
        // therefore also moves it by half its width.
        Vec2 pivot = align == TextAnchor::MiddleLeft ? Vec2{0, 0.5f} : Vec2{0.5f, 0.5f};
        return text(rect(name, parent, anchor, pos, box, pivot), words, size, align, color);
    }
    // A bar button with its words, left-aligned in a column or centred.
    Button* button(const std::string& name, GameObject* parent, const std::string& words, Vec2 anchor, Vec2 pos,
                   Vec2 size, int fontSize = 34, Vec4 color = kButton, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject* o = rect(name, parent, anchor, pos, size, pivot);
        // This image is the area that takes the press, so it is made even when its colour is fully
        // clear.
        image(o, color);
        auto* b = o->addComponent<Button>();
        // The accent is a 6 unit strip down the left edge, as tall as the button. A clear button,
        // such as the one for more information, shows its words alone.
        if (color.a > 0) image(rect(name + "Accent", o, {0, 0.5f}, {0, 0}, {6, size.y}, {0, 0.5f}), kBlood, false);
        text(fill(name + "Label", o), words, fontSize);
        return b;
    }
    // A chip that lights red while on (difficulty, quality).
    Toggle* chip(const std::string& name, GameObject* parent, const std::string& words, Vec2 pos, Vec2 size,
                 ToggleGroup* group) {
        // Anchor and pivot are both the top left, so pos is the chip's own top left corner
        // measured from the panel's.
        GameObject* o = rect(name, parent, {0, 1}, pos, size, {0, 1});
        UIImage* back = image(o, kChip);
        auto* t = o->addComponent<Toggle>();
        // The red fill is the toggle's checkmark and covers the whole chip. It is made before the
        // label, so the words stay on top of it.
        UIImage* lit = image(fill(name + "On", o), {0.55f, 0.07f, 0.06f, 1}, false);
        text(fill(name + "Label", o), words, 24);
        t->checkmark = lit;
        t->targetGraphic = back;
        t->setIsOnWithoutNotify(true);  // through on, so the checkmark follows the value from the start
        t->setIsOnWithoutNotify(false);
        // Joined only after the on and off above, so that the passing on value never reaches the
        // group and can't disturb its other chips.
        if (group) t->setGroup(group);
        return t;
    }
    // A check box with its words.
    Toggle* check(const std::string& name, GameObject* parent, const std::string& words, Vec2 pos) {
        GameObject* o = rect(name, parent, {0, 1}, pos, {300, 50}, {0, 1});
        // Clear but still a press target, so the words and the gap beside the box switch it too,
        // not just the small box.
        image(o, {0, 0, 0, 0});
        auto* t = o->addComponent<Toggle>();
        // The box is 42 wide and the words start at 56, which leaves a gap of 14; they end at 296,
        // inside the row's 300.
        GameObject* box = rect(name + "Box", o, {0, 0.5f}, {0, 0}, {42, 42}, {0, 0.5f});
        UIImage* boxImage = image(box, kChip, false);
        t->checkmark = image(rect(name + "Check", box, {0.5f, 0.5f}, {0, 0}, {24, 24}), kBlood, false);
        t->targetGraphic = boxImage;
        label(name + "Label", o, words, 26, {0, 0.5f}, {56, 0}, {240, 44});
        // Through on and back to off for the same reason as in chip: the checkmark must match the
        // value from the start.
        t->setIsOnWithoutNotify(true);
        t->setIsOnWithoutNotify(false);
        return t;
    }
};


// An empty marker object: only its position and its turn about the upright axis matter. The menu
// controller is given these as places for the figures.
GameObject* spot(Scene& s, const char* name, Vec3 pos, float yaw) {
    GameObject* o = s.createObject(name);
    o->transform().setPositionAndRotation(pos, euler(0, yaw, 0));
    return o;
}

// A source that plays by itself as soon as its object is active, so the music is switched by
// activating or hiding the object, not by play and stop calls.
GameObject* loopSound(Scene& s, const char* name, const char* clip, float volume) {
    GameObject* o = s.createObject(name);
    auto* src = o->addComponent<AudioSource>();
    src->setClip(sounds::get(clip));
    src->setLoop(true);
    src->setVolume(volume);
    src->setSpatialBlend(0);
    src->playOnAwake = true;
    // True only when the clip's name begins with music_: rfind with start 0 can match nowhere but
    // at the front. A new loop must keep that prefix to be marked as music.
    src->music = std::string_view(clip).rfind("music_", 0) == 0;
    return o;
}

// The room and its three figures; returns the figures' roots.
struct Figures {
    // Plain pointers to objects the scene owns; the struct is just a way to hand the three on
    // together.
    GameObject *brimla, *granpa, *vorthessa;
};

// The menu's little play: she watches and then leans out, peering and reaching for the player; he
// sweeps the room with the gun, shoulders it and fires (the muzzle flash and the shot), then searches
// on. Clips of the menu's figures only: offsets from their rest pose, like the house's own clips.
void actOut(const Figures& f, GameObject* shotgunSound) {
    using characters::detail::PoseClip;
    // A lookup by part name under one figure. The holders and the flash are tested for null below,
    // since a clip can't be built or a sound hung without them.
    auto bone = [](GameObject* root, const char* name) { return characters::part(root, name); };
    if (GameObject* holder = bone(f.brimla, "animationHolder")) {
        auto* spine = bone(f.brimla, "Bip01 Spine");
        auto* head = bone(f.brimla, "Bip01 Head");
        auto* armR = bone(f.brimla, "Bip01 R UpperArm");
        auto* armL = bone(f.brimla, "Bip01 L UpperArm");
        auto* hips = bone(f.brimla, "Bip01");
        // Five seconds, looped. Every track ends on the pose it began with, so the loop has no
        // jump; keep the first and last keys equal when changing one. The head holds one side
        // until 1.5 s, swings over by 2.4 s, rests there until 4.1 s and comes back.
        PoseClip look(holder, "Look", 5.0f);
        look.loop()
            .turn(spine, {{0, {9, 0, 0}}, {2.5f, {12, 5, 0}}, {5, {9, 0, 0}}})
            .turn(head, {{0, {-2, -24, -3}}, {1.5f, {-2, -24, -3}}, {2.4f, {0, 22, 6}}, {4.1f, {0, 22, 6}}, {5, {-2, -24, -3}}})
            .turn(armR, {{0, {-38, 0, 6}}, {2.5f, {-50, 0, 10}}, {5, {-38, 0, 6}}})
            .turn(armL, {{0, {-8, 0, 0}}, {2.5f, {-12, 0, 0}}, {5, {-8, 0, 0}}})
            .shift(hips, {{0, {0, -0.06f, 0.04f}}, {2.5f, {0, -0.08f, 0.06f}}, {5, {0, -0.06f, 0.04f}}});
        if (auto* a = holder->getComponent<Animation>()) a->addClip(look.build());
    }
    if (GameObject* holder = bone(f.granpa, "animationHolder")) {
        auto* hips = bone(f.granpa, "granpaHips");
        auto* spine = bone(f.granpa, "granpaSpine");
        auto* head = bone(f.granpa, "granpaHead");
        auto* armR = bone(f.granpa, "granpaUpperArmR");
        auto* foreR = bone(f.granpa, "granpaForearmR");
        auto* armL = bone(f.granpa, "granpaUpperArmL");
        auto* foreL = bone(f.granpa, "granpaForearmL");
        auto* thighL = bone(f.granpa, "granpaThighL");
        auto* thighR = bone(f.granpa, "granpaThighR");
        auto* calfL = bone(f.granpa, "granpaCalfL");
        auto* calfR = bone(f.granpa, "granpaCalfR");
        // Body and head sweep from one side to the other in 2 s and back in 2 s, the head resting
        // 0.7 s at each end. The constant leg keys, with the hips lowered by 0.08, hold a slight
        // crouch through the whole clip.
        PoseClip search(holder, "search", 4.0f);
        search.loop()
            .turn(spine, {{0, {5, -20, 0}}, {2, {5, 20, 0}}, {4, {5, -20, 0}}})
            .turn(head, {{0, {2, -24, 0}}, {0.7f, {2, -24, 0}}, {2, {2, 24, 0}}, {2.7f, {2, 24, 0}}, {4, {2, -24, 0}}})
            .turn(armR, {{0, {-12, 0, 0}}, {2, {-14, 0, 0}}, {4, {-12, 0, 0}}})
            .turn(armL, {{0, {-8, 0, 0}}, {2, {-10, 0, 0}}, {4, {-8, 0, 0}}})
            // Back to the gun at the hip after a shot: the shot moves the forearms too.
            .turn(foreR, {{0, {0, 0, 0}}, {4, {0, 0, 0}}})
            .turn(foreL, {{0, {0, 0, 0}}, {4, {0, 0, 0}}})
            .turn(thighL, {{0, {-12, 0, 0}}, {4, {-12, 0, 0}}})
            .turn(thighR, {{0, {-12, 0, 0}}, {4, {-12, 0, 0}}})
            .turn(calfL, {{0, {20, 0, 0}}, {4, {20, 0, 0}}})
            .turn(calfR, {{0, {20, 0, 0}}, {4, {20, 0, 0}}})
            .shift(hips, {{0, {0, -0.08f, 0}}, {4, {0, -0.08f, 0}}});
        // Up to the shoulder, the shot at 0.92 s (flash, kick, the head thrown back), and held there.
        PoseClip shoot(holder, "shootGun", 2.0f);
        // Played once. The kick lies between 0.92 and 1.0 s, where the right arm goes from -66 to
        // -76 and the spine from -4 to -12; both are back by 1.4 s. The keys at 2 s repeat the
        // aiming pose, so he ends with the gun still up.
        shoot.once()
            .turn(spine, {{0, {5, 0, 0}}, {0.5f, {-4, -16, 0}}, {0.92f, {-4, -16, 0}}, {1.0f, {-12, -16, 0}}, {1.4f, {-4, -16, 0}}, {2, {-4, -16, 0}}})
            .turn(head, {{0, {0, 0, 0}}, {0.5f, {8, 0, 6}}, {0.92f, {8, 0, 6}}, {1.0f, {-4, 0, 4}}, {1.4f, {8, 0, 6}}, {2, {8, 0, 6}}})
            .turn(armR, {{0, {0, 0, 0}}, {0.5f, {-66, 0, -6}}, {0.92f, {-66, 0, -6}}, {1.0f, {-76, 0, -6}}, {1.4f, {-66, 0, -6}}, {2, {-66, 0, -6}}})
            .turn(foreR, {{0, {0, 0, 0}}, {0.5f, {58, 0, 0}}, {2, {58, 0, 0}}})
            .turn(armL, {{0, {0, 0, 0}}, {0.5f, {-40, 0, 12}}, {2, {-40, 0, 12}}})
            .turn(foreL, {{0, {0, 0, 0}}, {0.5f, {20, 0, 0}}, {2, {20, 0, 0}}});
        // Stepped keys, so the flash is either shown or hidden: on from 0.92 to 0.98 s, just as
        // the kick starts. If the shot is moved in time, these keys must move with the arm and
        // spine keys. The path is taken from the holder, on which the clip plays.
        if (GameObject* flash = bone(f.granpa, "muzzleFlash"))
            shoot.builder().step().active(characters::detail::pathBetween(holder, flash),
                                          {{0, false}, {0.92f, true}, {0.98f, false}});
        // Both clips go on the same Animation as his idle, under the names search and shootGun, by
        // which they can be played.
        if (auto* a = holder->getComponent<Animation>()) {
            a->addClip(search.build());
            a->addClip(shoot.build());
        }
    }
    // The shot sounds each time the flash shows; the menu hides the sound with the old man.
    if (GameObject* flash = bone(f.granpa, "muzzleFlash")) {
        // As a child of the flash, the sound becomes active and inactive with it, so the animation
        // itself fires the shot and no code has to watch the clip's time.
        shotgunSound->transform().setParent(&flash->transform(), false);
        // The caller must already have put an AudioSource on the object; it is used here without a
        // test.
        auto* src = shotgunSound->getComponent<AudioSource>();
        src->setClip(sounds::get("shot"));
        src->setVolume(0.7f);
        src->setSpatialBlend(0);
        src->playOnAwake = true;
    }
}

// Sets the light and fog, then builds the room, camera and figures in world units, with y 0 as the
// floor. A missing renderer or navigation service is skipped and the rest is still built.
Figures buildRoom(Engine& e) {
    Scene& s = e.scene();
    if (Renderer* r = e.findService<Renderer>()) {
        RenderSettings& rs = r->settings();
        rs.ambientLight = {0.05f, 0.045f, 0.05f};
        rs.fog = true;
        rs.fogColor = {0.02f, 0.02f, 0.025f, 1};
        // From the camera at z -3.5 the back wall is about 15.4 away, roughly a quarter of the way
        // from 10 to 30, so it is dulled but readable, while the figures nearer the front stay
        // almost clear.
        rs.fogStartDistance = 10;
        rs.fogEndDistance = 30;
        rs.skyColor = rs.fogColor;
        rs.exposure = 1.8f;
    }
    if (Navigation* n = e.findService<Navigation>()) n->setAgentTypes(characters::agentTypes());

    // Coming back from a paused game or a film: the clock runs and the sound is up again.
    s.createObject("BackToMenu")->addComponent<backToMenu>();
    GameObject* room = s.createObject("MenuRoom");
    // Boxes are given by centre and size. The floor is 0.1 thick and centred at -0.05, so its top
    // is exactly y 0, where the figures stand; the ceiling's underside is at 7 in the same way.
    // There is no front wall: the side walls begin at z -1 and the camera looks in from outside.
    texturedBox(s, room, "Floor", {2, -0.05f, 6}, {16, 0.1f, 14}, "planks", {0.45f, 0.34f, 0.25f, 1});
    texturedBox(s, room, "Ceiling", {2, 7.05f, 6}, {16, 0.1f, 14}, "plaster", {0.5f, 0.48f, 0.44f, 1});
    texturedBox(s, room, "BackWall", {2, 3.5f, 12}, {16, 7, 0.2f}, "wallpaper", {0.42f, 0.33f, 0.30f, 1});
    texturedBox(s, room, "LeftWall", {-6, 3.5f, 6}, {0.2f, 7, 14}, "wallpaper", {0.42f, 0.33f, 0.30f, 1});
    texturedBox(s, room, "RightWall", {10, 3.5f, 6}, {0.2f, 7, 14}, "wallpaper", {0.42f, 0.33f, 0.30f, 1});
    // Its back touches the wall's face at z 11.9 and its front is at 11.8, so the two surfaces
    // never share a plane and flicker.
    texturedBox(s, room, "Wainscot", {2, 0.8f, 11.85f}, {16, 1.6f, 0.1f}, "wood", {0.30f, 0.20f, 0.14f, 1});
    // Furniture is centred at half its height, here 1.1 for 2.2, to stand on the floor. The same
    // holds for the chair.
    texturedBox(s, room, "Dresser", {7.6f, 1.1f, 10.8f}, {2.6f, 2.2f, 1.2f}, "wood", {0.32f, 0.22f, 0.15f, 1});
    texturedBox(s, room, "Chair", {-0.6f, 0.9f, 10.2f}, {1.1f, 1.8f, 1.1f}, "wood", {0.28f, 0.19f, 0.13f, 1});

    // One weak bulb over the figures and a cold glow from a window on the right.
    GameObject* lamp = s.createObject("MenuLamp");
    lamp->transform().setPosition({3.5f, 6.2f, 6.5f});
    Light* l = lamp->addComponent<Light>();
    l->color = {1.0f, 0.72f, 0.42f};
    l->intensity = 1.6f;
    l->range = 13;
    GameObject* moon = s.createObject("MenuWindowLight");
    moon->transform().setPosition({9.2f, 4.5f, 4});
    Light* m = moon->addComponent<Light>();
    m->color = {0.45f, 0.52f, 0.75f};
    m->intensity = 0.9f;
    m->range = 10;

    GameObject* eye = s.createObject("MenuCamera");
    // The camera stands to the left of all three figures and looks almost straight in, so they
    // appear right of the middle and the left stays free for the title and buttons.
    eye->transform().setPositionAndRotation({0.4f, 3.3f, -3.5f}, euler(4, 2, 0));
    auto* cam = eye->addComponent<Camera>();
    cam->fieldOfView = 55;
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0.01f, 0.01f, 0.012f, 1};
    eye->addComponent<AudioListener>();

    Figures f{};
    // The camera looks along positive z, so a yaw near 180 turns a figure towards it; 195 to 215
    // adds a slight turn to the side.
    f.brimla = characters::buildOldWoman(s, {3.2f, 0, 7.5f}, 195, false);
    // Far enough apart that his gun, swept round the room, never passes through her.
    f.granpa = characters::buildOldMan(s, {5.6f, 0, 8.3f}, 200, false);
    f.vorthessa = characters::buildVorthessa(s, {8.7f, 0, 10.4f}, 215, false);
    // She is a falling body in the house; here she only stands and is moved between her places.
    if (GameObject* her = characters::part(f.vorthessa, "Vorthessa"))
        if (auto* body = her->getComponent<Rigidbody>()) body->setIsKinematic(true);
    for (GameObject* who : {f.brimla, f.granpa, f.vorthessa})
        for (const char* holder : {"animationHolder", "vorthessaFloat"})
            if (GameObject* h = characters::part(who, holder))
                if (Animation* a = h->getComponent<Animation>()) {
                    // Idle is what they start with. The clips actOut adds afterwards wait until
                    // something plays them.
                    a->playAutomatically = true;
                    a->defaultClip = "idle";
                    a->play("idle");
                }
    return f;
}

// Works in an order that matters: room and figures, then sounds, then the widgets, and the
// behaviours last, because they are handed pointers to objects made earlier. Stored settings are
// only read here, to choose the opening state.
void buildMenu(Engine& e) {
    Scene& s = e.scene();
    const Prefs& prefs = e.prefs();
    Figures fig = buildRoom(e);

    auto* control = s.createObject("menuController")->addComponent<menuControl>();
    control->brimla = fig.brimla;
    control->granpa = fig.granpa;
    control->vorthessa = fig.vorthessa;
    control->brimlaAnim = characters::part(fig.brimla, "animationHolder");
    control->granpaAnim = characters::part(fig.granpa, "animationHolder");
    // Repeats the place and turn the old woman is built with in buildRoom; when moving her, change
    // both.
    control->brimlaSP = spot(s, "brimlaSP", {3.2f, 0, 7.5f}, 195);
    control->granpaSP = spot(s, "granpaSP", {6.0f, 0, 8.5f}, 200);
    control->vorthessaSP1 = spot(s, "vorthessaSP1", {8.2f, 0, 9.6f}, 215);
    control->vorthessaSP2 = spot(s, "vorthessaSP2", {4.6f, 0, 11.0f}, 185);
    control->vorthessaSP3 = spot(s, "vorthessaSP3", {1.8f, 0, 10.4f}, 165);
    control->vorthessaSP4 = spot(s, "vorthessaSP4", {7.2f, 0, 6.2f}, 230);

    // Music: one loop per look, shown while music is on.
    const bool musicOn = stored::read(prefs, stored::musikOnOff) == stored::kMusicOn;
    // Read once, and used both for the choice of music and for the first picture of the frame.
    const bool nightmare = stored::read(prefs, stored::NightMareOnOff) == 1;
    GameObject* music = loopSound(s, "musicHolder", "music_normal", 0.55f);
    GameObject* nightMusic = loopSound(s, "NightmareMusicHolder", "music_hunt", 0.5f);
    // Both loops are made and at most one is active. Music on with the nightmare look activates
    // only the second; with music off neither is active. The toggles below are given both objects
    // so they can change this later.
    music->setActive(musicOn && !nightmare);
    nightMusic->setActive(musicOn && nightmare);
    GameObject* clicks = s.createObject("ljudHolder");
    // A click is still heard if the listener is paused, unlike other sounds.
    clicks->addComponent<AudioSource>()->ignoreListenerPause = true;
    clicks->addComponent<ButtonClicks>()->buttonclick = sounds::get("menu_click");
    GameObject* shotgunSound = s.createObject("shotgunSound");
    // Only an empty source at first: actOut fills it and hangs it under the muzzle flash, so this
    // has to come before that call.
    shotgunSound->addComponent<AudioSource>();
    actOut(fig, shotgunSound);

    MenuBuilder b{s};
    // Children made later lie over earlier ones, so the order below is also the layering: frame,
    // shade, buttons, settings, loading cover, privacy question.
    GameObject* canvas = createCanvas(s, "MenuCanvas");
    GameObject* frame = b.fill("imageHolder", canvas);
    // White leaves the picture's own colours unchanged. It covers the whole screen, so it must not
    // take presses.
    UIImage* frameImage = b.image(frame, {1, 1, 1, 1}, false);
    auto* look = frame->addComponent<ChangeTextureNightmareMenu1>();
    // Both pictures are made now and kept on the component, so switching the look needs only a
    // change of sprite.
    look->Original = vignette("menuVignette", {0, 0, 0}, 0.9f);
    look->Nightmare = vignette("menuVignetteNightmare", {0.35f, 0.0f, 0.0f}, 1.0f);
    frameImage->sprite = nightmare ? look->Nightmare : look->Original;
    GameObject* shade = b.rect("menuShade", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // With size and offset zero, the anchors alone set the area: the left 62 percent at full
    // height. On a canvas 1280 wide that is about 794 units, with the solid part ending near 436
    // and the fade taking the rest.
    shade->getComponent<RectTransform>()->setAnchors({0, 0}, {0.62f, 1});
    b.image(shade, {1, 1, 1, 1}, false)->sprite = leftShade();

    // One parent for title, first screen and run options, so that the privacy and quit handlers,
    // which receive it, can deal with the three as a whole.
    GameObject* buttons = b.fill("menuButtons", canvas);
    GameObject* logo = b.rect("BrimlaLogo", buttons, {0, 1}, {64, -40}, {700, 130}, {0, 1});
    b.text(logo, "MOATHOUSE", 104, TextAnchor::MiddleLeft, kBlood);
    logo->addComponent<Animation>();
    // The title lies beside this object, not in it, so hiding the first screen for the run options
    // doesn't hide the title.
    GameObject* startButtons = b.fill("StartButtons", buttons);
    b.label("BrimlaLogoLine", startButtons, "Five days. Three of them. One way out.", 26, {0, 1}, {70, -178}, {700, 40},
            TextAnchor::MiddleLeft, kDimInk);

    // The first screen: Play and the small buttons.
    auto* play = b.button("PlayButton", startButtons, "PLAY", {0, 0.5f}, {64, 20}, {380, 96}, 48, kButton, {0, 0.5f});
    struct Small {
        const char* name;
        const char* words;
    };
    // The order is used again further down, where the handlers are attached by index: 0 more
    // games, 1 videos, 2 privacy, 3 quit. Reordering the rows means changing those lines too.
    const Small smalls[] = {{"MoreGamesButton", "More games"},
                            {"RadioButton", "Videos"},
                            {"PrivacyButton", "Privacy"},
                            {"QuitButton", "Quit"}};
    Button* small[4];
    // Rows are 70 apart and 58 tall, which leaves 12 between them. The centres run from -78 to
    // -288 below the middle, so the last ends at -317, still inside the 360 of half a reference
    // screen.
    for (int i = 0; i < 4; i++)
        small[i] = b.button(smalls[i].name, startButtons, smalls[i].words, {0, 0.5f}, {64, -78 - 70.0f * i}, {300, 58},
                            28, kButton, {0, 0.5f});
    // Level with the first small button, and 20 to the right of it: 64 plus 300 plus 20 is 384.
    Button* settings = b.button("SettingsButton", startButtons, "Picture and sound", {0, 0.5f}, {384, -78}, {300, 58}, 28,
                                kButton, {0, 0.5f});

    // The run options, behind Play.
    GameObject* options = b.rect("OptionButtons", buttons, {0, 0}, {48, 24}, {720, 516}, {0, 0});
    b.image(options, kPanel);
    b.label("DifficultyLabel", options, "Difficulty", 30, {0, 1}, {28, -32}, {400, 40});
    auto* diffGroup = options->addComponent<ToggleGroup>();
    const char* levels[] = {"Easy", "Normal", "Hard", "Extreme", "Practice"};
    const char* levelNames[] = {"easyDiffToggle", "normalDiffToggle", "hardDiffToggle", "extremeDiffToggle",
                                "practiceDiffToggle"};
    // One order runs through the chips, the blurbs and the behaviour fields: easy, normal, hard,
    // extreme, practice. Index i must mean the same level in each of them.
    Toggle* diff[5];
    // Steps of 134 with chips 126 wide leave gaps of 8; the fifth starts at 564 and ends at 690,
    // inside the panel's 720.
    for (int i = 0; i < 5; i++) diff[i] = b.chip(levelNames[i], options, levels[i], {28 + 134.0f * i, -56}, {126, 52}, diffGroup);
    const char* texts[] = {"diffEasyText", "diffNormalText", "diffHardText", "diffExtremeText", "diffPractiseText"};
    const char* blurbs[] = {"Slow enemies, long recoveries. A gentle first night.",
                            "The house as it was meant to be.",
                            "They hear more and give up less.",
                            "Both of them hunt, and they do not rest.",
                            "Nobody hunts you: learn the house in peace."};
    GameObject* diffTexts[5];
    for (int i = 0; i < 5; i++) {
        // All five blurbs lie on the same spot, so only one can be shown at a time to be readable.
        // DiffEasyTextCheck is given the five below.
        diffTexts[i] = b.rect(texts[i], options, {0, 1}, {28, -132}, {664, 36}, {0, 0.5f});
        b.text(diffTexts[i], blurbs[i], 22, TextAnchor::MiddleLeft, kDimInk);
    }

    // The row is one object of its own, so the label and the dropdown can be shown or hidden
    // together by dropDownOptions, which receives it.
    GameObject* chooseEnemy = b.rect("ChooseEnemy", options, {0, 1}, {28, -184}, {664, 56}, {0, 0.5f});
    b.label("ChooseEnemyLabel", chooseEnemy, "Enemies", 28, {0, 0.5f}, {0, 0}, {160, 50});
    GameObject* dropObj = b.rect("BrimlaGrampsBothToggle", chooseEnemy, {0, 0.5f}, {170, 0}, {380, 52}, {0, 0.5f});
    b.image(dropObj, kChip);
    auto* drop = dropObj->addComponent<Dropdown>();
    drop->captionText = b.text(b.fill("BrimlaGrampsBothLabel", dropObj), "", 24);
    // An option's place in this list is its value: 0 both, 1 the old woman, 2 the old man. The
    // words may change, but the order may not without the code that reads it.
    drop->setOptions({"Both of them", "Only the old woman", "Only the old man"});
    drop->itemFontSize = 24;
    drop->itemHeight = 48;

    // Two columns, at 28 and 370, with rows 54 apart. A check is 300 wide, so the left column ends
    // at 328 and doesn't reach the right one.
    Toggle* nightmareT = b.check("NightmareToggle", options, "Nightmare mode", {28, -230});
    Toggle* musicT = b.check("MusicToggle", options, "Music", {370, -230});
    Toggle* introT = b.check("IntroToggle", options, "Intro film", {28, -284});
    Toggle* fogT = b.check("FogToggle", options, "Fog", {370, -284});
    Toggle* locksT = b.check("TwoLocksToggle", options, "Two locks", {28, -338});
    // Labels are placed by their middle and chips by their top, hence -363 here: the chips start
    // at -340 and are 46 tall.
    b.label("QualityLabel", options, "Graphics", 26, {0, 1}, {370, -363}, {120, 44});
    // The panel already carries the group of the difficulty chips. This empty object gives the
    // quality chips a group of their own, so choosing one doesn't clear the other set.
    auto* qualityGroup = b.rect("QualityGroup", options, {0, 1}, {0, 0}, {0, 0})->addComponent<ToggleGroup>();
    Toggle* low = b.chip("lowQualityToggle", options, "Low", {486, -340}, {100, 46}, qualityGroup);
    Toggle* high = b.chip("highQualityToggle", options, "High", {594, -340}, {100, 46}, qualityGroup);
    Button* cont = b.button("ContinueButton", options, "START THE NIGHT", {0.5f, 0}, {0, 60}, {420, 76}, 36,
                            {0.40f, 0.06f, 0.05f, 1});
    Button* back = b.button("BackButton", options, "Back", {0, 0}, {28, 60}, {130, 60}, 28, kButton, {0, 0.5f});
    // Hidden until Play; the panel is still wired below through the pointers kept here.
    options->setActive(false);

    // The player's picture and sound, over the first screen.
    connectSettingsButton(&settings->gameObject(), buildSettingsPanel(s, canvas), startButtons);
    canvas->addComponent<ApplyPlayerSettings>();

    // Loading cover, over the buttons.
    GameObject* loading = b.fill("LoadingScreen", canvas);
    // Opaque and left as a press target, so the buttons beneath can be neither seen nor pressed
    // while it is up.
    b.image(loading, {0, 0, 0, 1});
    b.label("LoadingText", loading, "Loading...", 44, {1, 0}, {-230, 70}, {300, 60}, TextAnchor::MiddleLeft, kDimInk);
    loading->setActive(false);

    // The privacy question, asked once.
    GameObject* gdpr = b.fill("GDPRmenu", canvas);
    // Half clear, but it takes presses over the whole screen, so the menu behind shows through and
    // can't be used until the question is answered.
    b.image(gdpr, {0, 0, 0, 0.6f});
    GameObject* card = b.rect("GDPRcard", gdpr, {0.5f, 0.5f}, {0, 0}, {900, 440});
    b.image(card, {0.07f, 0.065f, 0.07f, 0.97f});
    b.label("GDPRtitle", card, "Your privacy", 44, {0.5f, 1}, {0, -52}, {800, 60}, TextAnchor::MiddleCenter);
    b.label("GDPRtext", card,
            "This game shows a few full-screen ads between days. May they be chosen for you? "
            "Your answer can be changed at any time under Privacy.",
            26, {0.5f, 1}, {0, -160}, {780, 130}, TextAnchor::MiddleCenter, kDimInk);
    // Accept and refuse mirror each other about the middle: centres at -170 and 170 with a width
    // of 300 leave 40 between them.
    Button* accept = b.button("AcceptButton", card, "Accept", {0.5f, 0}, {-170, 120}, {300, 72}, 32,
                              {0.40f, 0.06f, 0.05f, 1});
    Button* reject = b.button("RejectButton", card, "No, thanks", {0.5f, 0}, {170, 120}, {300, 72}, 32);
    Button* info = b.button("MoreInfoButton", card, "More information", {0.5f, 0}, {0, 42}, {300, 50}, 24,
                            {0, 0, 0, 0});

    // --- behaviours ---
    auto* diffs = options->addComponent<dropDownOptions>();
    diffs->easyDiffToggle = diff[0];
    diffs->normalDiffToggle = diff[1];
    diffs->hardDiffToggle = diff[2];
    diffs->extremeDiffToggle = diff[3];
    diffs->practiceDiffToggle = diff[4];
    diffs->BrimlaGrampsBothToggle = drop;
    diffs->ChooseEnemy = chooseEnemy;
    diffs->brimla = fig.brimla;
    diffs->granpa = fig.granpa;
    diffs->shotgunSound = shotgunSound;
    // Works on the same dropdown, figures and sound object as dropDownOptions above, so a change
    // to how one shows the figures has to be checked against the other.
    auto* enemies = dropObj->addComponent<BrimlaOrGranpa>();
    enemies->dropdownOptions = drop;
    enemies->brimla = fig.brimla;
    enemies->granpa = fig.granpa;
    enemies->shotgunSound = shotgunSound;
    auto* diffText = options->addComponent<DiffEasyTextCheck>();
    diffText->diffEasyText = diffTexts[0];
    diffText->diffNormalText = diffTexts[1];
    diffText->diffHardText = diffTexts[2];
    diffText->diffExtremeText = diffTexts[3];
    diffText->diffPractiseText = diffTexts[4];

    // This and stopMusicMenu below receive the same two music objects: one switch changes the look
    // and the other the music, and which loop should be heard depends on both.
    auto* nm = nightmareT->gameObject().addComponent<nightmareOnOff>();
    nm->m_Toggle = nightmareT;
    nm->musicHolder = music;
    nm->NightmareMusicHolder = nightMusic;
    nm->imageHolder = frame;
    // The room takes the look it is opened in, and follows the switch while the menu shows.
    struct Surface {
        const char* object;
        const char* texture;
    };
    // The names must match those given in buildRoom; a box that isn't found is passed over without
    // a word. The ceiling and the chair aren't listed and keep their normal texture.
    for (const Surface& w : {Surface{"BackWall", "wallpaper"}, Surface{"LeftWall", "wallpaper"},
                             Surface{"RightWall", "wallpaper"}, Surface{"Floor", "planks"},
                             Surface{"Wainscot", "wood"}, Surface{"Dresser", "wood"}}) {
        GameObject* o = s.find(w.object);
        if (!o) continue;
        // Both textures are fetched once per surface and shared by its two components.
        const ImagePtr normal = textures::get(w.texture), night = nightmare::texture(w.texture);
        auto* atStart = o->addComponent<changeTextureNightmareMenu>();
        atStart->normalTexture = normal;
        atStart->nightmareTexture = night;
        auto* live = o->addComponent<ChangeToNightmareColorMenu>();
        live->normalTexture = normal;
        live->nightmareTexture = night;
        // The listener holds a Ref and tests it, so a switch thrown after the surface is gone does
        // nothing.
        nightmareT->onValueChanged.addListener(live, [look = Ref<ChangeToNightmareColorMenu>(live)](bool on) {
            if (!look) return;
            on ? look->NightmareOn() : look->NightmareOff();
        });
    }
    auto* mu = musicT->gameObject().addComponent<stopMusicMenu>();
    mu->m_Toggle = musicT;
    mu->musicHolder = music;
    mu->musicHolderNightmare = nightMusic;
    // The three remaining switches need only their own toggle, so each component sits on the
    // toggle's object.
    introT->gameObject().addComponent<ShowIntroOrNot>()->m_Toggle = introT;
    fogT->gameObject().addComponent<FogOnOff>()->m_Toggle = fogT;
    locksT->gameObject().addComponent<LocksOnOff>()->m_Toggle = locksT;
    auto* gfx = options->addComponent<graphicsSettings>();
    gfx->lowQualityToggle = low;
    gfx->highQualityToggle = high;

    // Play and Back get the same pair, first screen and run options, since one undoes what the
    // other does.
    auto* playH = play->gameObject().addComponent<ClickPlayButton>();
    playH->ljudHolder = clicks;
    playH->StartButtons = startButtons;
    playH->OptionButtons = options;
    playH->BrimlaLogo = logo;
    auto* backH = back->gameObject().addComponent<ClickBackButton>();
    backH->ljudHolder = clicks;
    backH->StartButtons = startButtons;
    backH->OptionButtons = options;
    // Back is also given Play's handler, so that one has to be made first.
    backH->play = playH;
    // Esc (and a pad's Start) leaves the run options, as the back gesture does on a phone.
    if (Input* input = e.findService<Input>()) {
        // Clears a binding left from an earlier opening of the menu before the name is tied to
        // this menu's own back button.
        input->unbindControl("options");
        input->bindControl("options", &back->gameObject());
    }
    auto* contH = cont->gameObject().addComponent<ClickContinueButton>();
    contH->ljudHolder = clicks;
    contH->LoadingScreen = loading;
    // The run options panel itself is passed as TipScreen; the loading cover is the separate
    // object above.
    contH->TipScreen = options;
    small[0]->gameObject().addComponent<ClickMoregamesButton>()->ljudHolder = clicks;
    small[1]->gameObject().addComponent<ClickRadioButton>()->ljudHolder = clicks;
    // Reopens the same question panel that a first launch shows, and gets the menu's buttons along
    // with it.
    auto* privacy = small[2]->gameObject().addComponent<clickPrivacyOption>();
    privacy->GDPRmenu = gdpr;
    privacy->menuButtons = buttons;
    auto* quit = small[3]->gameObject().addComponent<clickQuitButton>();
    quit->ljudHolder = clicks;
    quit->menuButtons = buttons;
    auto* moreInfo = info->gameObject().addComponent<clickMoreInfo>();
    // A line inside the card, empty and hidden at first, that the more information handler can
    // use.
    moreInfo->fallback = b.label("MoreInfoFallback", card, "", 20, {0.5f, 0}, {0, 196}, {860, 40},
                                 TextAnchor::MiddleCenter, kDimInk);
    moreInfo->fallback->gameObject().setActive(false);

    // Placed on the question panel itself, with the panel and the menu's buttons as the two things
    // it can show or hide.
    auto* startApp = gdpr->addComponent<StartTheApp>();
    startApp->GDPRmenu = gdpr;
    startApp->menuButtons = buttons;
    // A first launch answers on CheckingGDPR; later answers (from Privacy) on CheckingGDPRoption.
    CheckingGDPR* consent = stored::read(prefs, stored::GDPRoption) == 0 ? gdpr->addComponent<CheckingGDPR>()
                                                                           : gdpr->addComponent<CheckingGDPRoption>();
    // CheckingGDPRoption derives from CheckingGDPR, so one pointer serves either kind and the
    // buttons below needn't know which was made. A stored 0 picks the first-launch kind.
    consent->GDPRmenu = gdpr;
    consent->menuButtons = buttons;
    // The listeners keep Refs, not plain pointers, and test them at the press, so they stay
    // harmless if either component has been destroyed.
    Ref<CheckingGDPR> answer = consent;
    Ref<ButtonClicks> click = clicks->getComponent<ButtonClicks>();
    // The click comes before the answer. The two are tested apart, so a missing click sound
    // doesn't lose the player's choice.
    accept->onClick.addListener([answer, click] {
        if (click) click->clickButton();
        if (answer) answer->AcceptGdprButton();
    });
    reject->onClick.addListener([answer, click] {
        if (click) click->clickButton();
        if (answer) answer->RejectGdprButton();
    });
}

}  // namespace

// Nothing is built here. The function runs when the scene named Menu is opened, and builds it from
// the settings stored at that time.
void registerMenuScene(Engine& engine) { engine.app().registerScene("Menu", [](Engine& e) { buildMenu(e); }); }

}  // namespace moat
