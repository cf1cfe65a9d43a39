#include "content/prefabs/captions_hud.h"

#include <string>

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"

namespace moat {

const std::vector<CaptionRule>& captionRules() {
    // The sounds a player must not miss: the old people near, doors and falls somewhere in the house,
    // the clock, the music of a hunt. Loudness is at the ear, so steps two rooms away stay silent on
    // screen as they nearly are in the ear; the music is captioned whenever it starts.
    static const std::vector<CaptionRule> rules{
        {"enemy_footstep_", "Footsteps", 0.12f},
        {"brimlaTalk", "She mutters", 0.08f},
        {"brimlaSee", "She cackles", 0.04f},
        {"door_open", "A door opens", 0.06f},
        {"door_creak", "A door creaks", 0.06f},
        {"door_close", "A door shuts", 0.06f},
        {"door_locked", "A locked door rattles", 0.1f},
        {"thud_heavy", "Something heavy falls", 0.06f},
        {"thud_soft", "Something falls", 0.08f},
        {"crash_", "Something breaks", 0.06f},
        {"clockLjud", "The clock ticks", 0.2f},
        {"shot", "A gunshot", 0.02f},
        {"trap_snap", "A trap snaps shut", 0.05f},
        {"music_hunt", "Hunt music", 0.0f},
    };
    return rules;
}

GameObject* buildCaptions(Scene& scene, GameObject* canvas) {
    // Low in the middle, between the joystick and the thumb's buttons, where the view is least needed.
    GameObject* holder = createUIRect(scene, "CaptionsHolder", canvas, {0.5f, 0}, {0, 36}, {560, 200}, {0.5f, 0});
    auto* captions = holder->addComponent<Captions>();
    captions->rules = captionRules();
    for (int i = 0; i < 3; i++) {
        const std::string n = std::to_string(i + 1);
        GameObject* line = createUIRect(scene, "CaptionLine" + n, holder, {0.5f, 0}, {0, 0}, {600, 54}, {0.5f, 0});
        auto* band = line->addComponent<UIImage>();
        band->setColor({0, 0, 0, 0.6f});
        band->raycastTarget = false;
        GameObject* arrowObj = createUIRect(scene, "CaptionArrow" + n, line, {0, 0.5f}, {30, 0}, {50, 50});
        auto* arrow = arrowObj->addComponent<Text>();
        arrow->alignment = TextAnchor::MiddleCenter;
        GameObject* wordsObj = createUIObject(scene, "CaptionWords" + n, line);
        wordsObj->getComponent<RectTransform>()->stretch();
        auto* words = wordsObj->addComponent<Text>();
        words->alignment = TextAnchor::MiddleCenter;
        captions->lines.push_back({line, band, words, arrow});
        line->setActive(false);
    }
    return holder;
}

}  // namespace moat
