#pragma once
// Two puzzles whose codes are drawn anew at every load of the house, so the clue has to be found in
// this run: the four-digit code safe with its note (SafeLockController), and the board of three rows
// of dots whose pattern is copied with nine buttons (DotCodeController). A solved puzzle plays a clip
// on what it unlocks.
//
// A digit is shown by putting its picture on the slot: a UI image's sprite, or the main texture of a
// panel in the house (the note on the fridge, the keypad's display).
#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

class GameObject;

// Puts a picture on a slot: a UI image's sprite, else the main texture of its renderers.
void showPicture(GameObject& slot, const ImagePtr& picture);
// The picture a slot shows now (null when none).
ImagePtr pictureOf(const GameObject& slot);

class SafeLockController : public Behaviour {
public:
    static constexpr float kNoteDelay = 1.2f;   // the note shows the code this long after the load
    static constexpr float kResetDelay = 1.2f;  // a fourth digit stays this long before the display clears

    float SafeNumber1 = 0, SafeNumber2 = 0, SafeNumber3 = 0, SafeNumber4 = 0;
    float firstNum = 0, SecNum = 0, ThirdNum = 0, FourthNum = 0;
    Ref<GameObject> Num1Paper, Num2Paper, Num3Paper, Num4Paper;
    ImagePtr Texture1Paper, Texture2Paper, Texture3Paper, Texture4Paper;
    Ref<GameObject> Num1, Num2, Num3, Num4;
    ImagePtr Zero;
    ImagePtr Texture1, Texture2, Texture3, Texture4;
    Ref<GameObject> safeDoor;
    Ref<GameObject> safeDoorSound;
    bool safeDoorOpen = false;

    void start() override;
    Sequence drawCode();

    void setNum1() { enter(1); }
    void setNum2() { enter(2); }
    void setNum3() { enter(3); }
    void setNum4() { enter(4); }

    std::array<int, 4> code() const;

private:
    void enter(int digit);
    Sequence resetDisplay();
};

class DotCodeController : public Behaviour {
public:
    float UppDotsCode = 0, MittDotsCode = 0, NerDotsCode = 0;
    Ref<GameObject> tavla;
    bool CodeOK = false;
    float UppDotsPlayer = 0, MittDotsPlayer = 0, NerDotsPlayer = 0;
    bool Upp1 = false, Upp2 = false, Upp3 = false;
    bool Mitt1 = false, Mitt2 = false, Mitt3 = false;
    bool Ner1 = false, Ner2 = false, Ner3 = false;
    Ref<GameObject> UppButt1, UppButt2, UppButt3, MittButt1, MittButt2, MittButt3, NerButt1, NerButt2, NerButt3;
    Ref<GameObject> dot1, dot2, dot3, dot4, dot5, dot6, dot7, dot8, dot9;
    AudioClipPtr tavlaMoveSound;

    void start() override;
    void checkCode();

    // The flag of button `column` (1..3) of row `row` (0 top, 1 middle, 2 bottom).
    bool& flag(int row, int column);
    std::array<int, 3> code() const;
};

// One of the board's nine buttons, pressed with the door button: it marks itself as its row's choice
// (clearing the row's other two) and has the board check.
class dotButton : public Behaviour {
public:
    Ref<GameObject> board;  // carries DotCodeController
    int row = 0;            // 0 top, 1 middle, 2 bottom
    int column = 1;         // 1..3
    void press();
};

}  // namespace moat
