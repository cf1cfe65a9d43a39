// The player's picture and sound: the settings panel stores each change at once, applies it to the
// picture and the sound in the same frame, shows it again at the next launch, and Back leads home.
#include <fstream>

#include "content/assets/sounds/sound_bank.h"
#include "engine/render/renderer.h"
#include "game/frontend/player_settings.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace moat::test {
namespace {

// Moves the controls of the settings panel in a launched menu and compares three places: the
// stored number, the renderer or audio service, and the control at the next launch. The temporary
// folder belongs to the fixture, so two launches within one test share their stored settings. The
// second test leaves the panel out and measures the gain of playing voices directly.
class PlayerSettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    // With both answers already stored the privacy question does not cover the menu, so its
    // buttons can be tapped.
    void SetUp() override { std::ofstream(dir.path() + "/settings.ini") << "GDPRoption=1\nGDPRconsent=1\n"; }
};

TEST_F(PlayerSettingsTest, EachControlStoresAndAppliesAtOnceAndIsShownAgain) {
    struct Case {
        const char* slider;
        const char* key;
        float value;
        int32_t stored;
    };
    // 25.4 is the one value that is not whole: 25 is stored, and the volume applied below is 0.25,
    // not 0.254.
    const Case cases[] = {{"BrightnessSlider", "brightness", 150, 150},
                          {"SoundVolumeSlider", "soundVolume", 40, 40},
                          {"EffectsVolumeSlider", "effectsVolume", 25.4f, 25},
                          {"CaptionSizeSlider", "captionSize", 2, 2},
                          {"CaptionBackgroundSlider", "captionBackground", 90, 90}};
    {
        Launch l(dir.path(), "Menu");
        EXPECT_FLOAT_EQ(l.engine->service<Renderer>().settings().brightness, 1.0f) << "as made until moved";
        EXPECT_FLOAT_EQ(l.engine->service<Audio>().soundVolume(), 1.0f);
        l.tap("SettingsButton");
        ASSERT_TRUE(l.shown("SettingsPanel"));
        EXPECT_FALSE(l.shown("StartButtons"));
        for (const Case& c : cases) {
            l.get<Slider>(c.slider)->setValue(c.value);
            // No step runs between the move and this read, and the default of -1 matches no case,
            // so a key that was not written fails.
            EXPECT_EQ(l.prefs().getInt(c.key, -1), c.stored) << c.slider;
        }
        EXPECT_FLOAT_EQ(l.engine->service<Renderer>().settings().brightness, 1.5f);
        EXPECT_FLOAT_EQ(l.engine->service<Audio>().soundVolume(), 0.4f);
        EXPECT_FLOAT_EQ(l.engine->service<Audio>().effectsVolume(), 0.25f);
        l.tap("CaptionsToggle");
        EXPECT_EQ(l.prefs().getInt("captionsOnOff"), 1);
        // The test picture follows the curve the scene is drawn with.
        const float shade = applyBrightness(PlayerSettingsPanel::kSymbolShade, 1.5f);
        EXPECT_NEAR(l.get<Text>("BrightnessSymbol")->color().r, shade, 1e-4f);
        EXPECT_GT(shade, PlayerSettingsPanel::kSymbolShade);
        l.tap("SettingsBackButton");
        EXPECT_FALSE(l.shown("SettingsPanel"));
        EXPECT_TRUE(l.shown("StartButtons"));
    }
    // The first launch has ended with its block, so what is shown now can only come from the
    // folder.
    Launch again(dir.path(), "Menu");
    EXPECT_FLOAT_EQ(again.engine->service<Renderer>().settings().brightness, 1.5f) << "applied as the scene starts";
    again.tap("SettingsButton");
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int32_t>(again.get<Slider>(c.slider)->value()), c.stored) << c.slider;
    EXPECT_TRUE(again.get<Toggle>("CaptionsToggle")->isOn());
}

// The effects volume turns down every sound but the music; the sound volume turns down everything.
TEST_F(PlayerSettingsTest, TheEffectsVolumeLeavesTheMusicAlone) {
    Launch l(dir.path(), "Menu");
    Audio& audio = l.engine->service<Audio>();
    GameObject* fx = l.scene().createObject("fxSource");
    auto* src = fx->addComponent<AudioSource>();
    src->setClip(sounds::get("door_creak"));
    src->setLoop(true);
    src->play();
    l.step();
    // A missing voice gives -1, which the ASSERT_GT checks below turn into a failure before the
    // gains are compared.
    auto gainOf = [&](const std::string& object) {
        for (const VoiceInfo& v : audio.nullDevice()->voices())
            if (v.object == object) return v.gain;
        return -1.0f;
    };
    const float music = gainOf("musicHolder"), effect = gainOf("fxSource");
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    // Sound volume stays at 1 and effects go to a half; the gains are read again without a step,
    // so playing voices must follow at once.
    audio.setPlayerVolumes(1, 0.5f);
    EXPECT_FLOAT_EQ(gainOf("musicHolder"), music);
    EXPECT_FLOAT_EQ(gainOf("fxSource"), effect * 0.5f) << "a sound already playing follows the slider";
}

}  // namespace
}  // namespace moat::test
