/*
 * Draws the code of each puzzle from the run's seed, shows it as a clue and compares the player's
 * input with it after each press. For the safe, drawCode() fills the SafeNumber fields first and
 * the note after a wait, and enter() uses the keypad's own pictures as its record of which slots
 * are taken. For the dots, a dotButton writes its row's flags on the board and calls checkCode(),
 * which turns flags into choices. In both, 0 means no input and cannot match a drawn number, and a
 * flag keeps the unlocking from running twice.
 */
#include "game/world/code_locks.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/audio/audio.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "engine/ui/graphic.h"
#include "game/core/objects.h"

namespace moat {

namespace {

void put(const Ref<GameObject>& slot, const ImagePtr& picture) {
    if (GameObject* g = slot.get()) showPicture(*g, picture);
}

// The codes come from the run's seed in a stream of their own: the same seed draws the same codes,
// and drawing them changes no other draw of the run.
Random codeStream(const Random& run, uint64_t salt) { return Random(run.seed() * 0x9E3779B97F4A7C15ull + salt); }

}  // namespace

// An image component wins: when the slot has one, its renderers are left alone.
void showPicture(GameObject& slot, const ImagePtr& picture) {
    if (auto* img = slot.getComponent<UIImage>()) {
        img->sprite = picture;
        return;
    }
    for (MeshRenderer* r : slot.getComponentsInChildren<MeshRenderer>(true)) {
        Material& m = r->material();
        m.mainTexture = picture;
        // White, so that no earlier tint colours the picture.
        m.color = {1, 1, 1, 1};
    }
}

// Answers with the first renderer that has a material, even if its texture is null. enter()
// compares the result with Zero, so a slot counts as free only while it holds that same image
// object.
ImagePtr pictureOf(const GameObject& slot) {
    if (auto* img = slot.getComponent<UIImage>()) return img->sprite;
    for (MeshRenderer* r : slot.getComponentsInChildren<MeshRenderer>(true))
        if (const MaterialPtr& m = r->sharedMaterial()) return m->mainTexture;
    return nullptr;
}

// ---- The code safe ----------------------------------------------------------------------------------

void SafeLockController::start() { startSequence(drawCode(), "drawSafeCode"); }

std::array<int, 4> SafeLockController::code() const {
    return {int(SafeNumber1), int(SafeNumber2), int(SafeNumber3), int(SafeNumber4)};
}

Sequence SafeLockController::drawCode() {
    // The salt differs from the dot board's, so the two puzzles seed separate streams from one
    // run.
    Random draw = codeStream(random(), 0x5AFE);
    // Each digit later picks from a four-picture array as digit - 1, so it has to stay within 1 to
    // 4.
    for (float* n : {&SafeNumber1, &SafeNumber2, &SafeNumber3, &SafeNumber4}) *n = float(draw.range(1, 4));
    trace().emit(TraceCat::Game, [&] {
        // Packed as a decimal number: the digits 2, 4, 1, 3 are traced as 2413.
        auto c = code();
        return TraceData().field("event", "safeCode").field("code", c[0] * 1000 + c[1] * 100 + c[2] * 10 + c[3]);
    });
    co_await wait(kNoteDelay);
    const ImagePtr paper[] = {Texture1Paper, Texture2Paper, Texture3Paper, Texture4Paper};
    const Ref<GameObject>* slots[] = {&Num1Paper, &Num2Paper, &Num3Paper, &Num4Paper};
    const auto c = code();
    for (int i = 0; i < 4; i++) put(*slots[i], paper[c[i] - 1]);
}

// Puts the digit in the first free slot, then compares all four. With the code 2413, pressing 2,
// 4, 1 leaves FourthNum at 0 and nothing opens; the 3 completes the match. A fifth press before
// the display clears finds no free slot and changes nothing.
void SafeLockController::enter(int digit) {
    if (safeDoorOpen) return;
    const Ref<GameObject>* slots[] = {&Num1, &Num2, &Num3, &Num4};
    float* entered[] = {&firstNum, &SecNum, &ThirdNum, &FourthNum};
    const ImagePtr shown[] = {Texture1, Texture2, Texture3, Texture4};
    for (int i = 0; i < 4; i++) {
        GameObject* s = slots[i]->get();
        // A slot is free while it shows the empty picture.
        if (!s || pictureOf(*s) != Zero) continue;
        showPicture(*s, shown[digit - 1]);
        *entered[i] = float(digit);
        // The reset waits before it clears anything, so the digits are still there for the
        // comparison below. It runs after a right code as well as a wrong one.
        if (i == 3) startSequence(resetDisplay(), "safeReset");
        break;
    }
    const auto c = code();
    if (int(firstNum) == c[0] && int(SecNum) == c[1] && int(ThirdNum) == c[2] && int(FourthNum) == c[3] && !safeDoorOpen) {
        safeDoorOpen = true;
        if (GameObject* d = safeDoor.get())
            if (auto* a = d->getComponent<Animation>()) a->play("safedoorOpen");
        show(safeDoorSound, true);
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "codeSafe").field("state", "open"); });
    }
}

Sequence SafeLockController::resetDisplay() {
    co_await wait(kResetDelay);
    // Pictures and numbers are cleared together: the pictures decide where the next digit goes,
    // the numbers whether the code matches.
    for (const Ref<GameObject>* s : {&Num1, &Num2, &Num3, &Num4}) put(*s, Zero);
    firstNum = SecNum = ThirdNum = FourthNum = 0;
}

// ---- The dot board ----------------------------------------------------------------------------------

bool& DotCodeController::flag(int row, int column) {
    // Rows count from 0 but columns from 1, so a column number can be stored directly as the row's
    // choice.
    bool* flags[3][3] = {{&Upp1, &Upp2, &Upp3}, {&Mitt1, &Mitt2, &Mitt3}, {&Ner1, &Ner2, &Ner3}};
    return *flags[row][column - 1];
}

std::array<int, 3> DotCodeController::code() const { return {int(UppDotsCode), int(MittDotsCode), int(NerDotsCode)}; }

void DotCodeController::start() {
    Random draw = codeStream(random(), 0xD075);
    for (float* c : {&UppDotsCode, &MittDotsCode, &NerDotsCode}) *c = float(draw.range(1, 3));
    // With the code 2, 1, 3 the loop leaves dot2, dot4 and dot9 visible and hides the other six.
    const Ref<GameObject>* dots[3][3] = {{&dot1, &dot2, &dot3}, {&dot4, &dot5, &dot6}, {&dot7, &dot8, &dot9}};
    const auto c = code();
    // The clue shows one dot per row: the row's number.
    for (int r = 0; r < 3; r++)
        for (int k = 1; k <= 3; k++) show(*dots[r][k - 1], k == c[r]);
    trace().emit(TraceCat::Game,
                 [&] { return TraceData().field("event", "dotCode").field("code", c[0] * 100 + c[1] * 10 + c[2]); });
}

void DotCodeController::checkCode() {
    const Ref<GameObject>* buttons[3][3] = {
        {&UppButt1, &UppButt2, &UppButt3}, {&MittButt1, &MittButt2, &MittButt3}, {&NerButt1, &NerButt2, &NerButt3}};
    float* choice[3] = {&UppDotsPlayer, &MittDotsPlayer, &NerDotsPlayer};
    for (int r = 0; r < 3; r++) {
        // The lowest set column wins. A row with no flag set keeps its earlier choice, which is 0
        // until its first press.
        int chosen = 0;
        for (int k = 1; k <= 3 && !chosen; k++)
            if (flag(r, k)) chosen = k;
        if (!chosen) continue;
        for (int k = 1; k <= 3; k++) {
            if (k != chosen) flag(r, k) = false;
            if (GameObject* b = buttons[r][k - 1]->get())
                for (MeshRenderer* mr : b->getComponentsInChildren<MeshRenderer>(true))
                    mr->material().setColor("_Color", k == chosen ? Vec4{0.85f, 0.1f, 0.08f, 1} : Vec4{1, 1, 1, 1});
        }
        *choice[r] = float(chosen);
    }
    const auto c = code();
    // The whole board is compared, so the rows may be set in any order. CodeOK lets the board move
    // once, though later presses still recolour the buttons.
    if (int(UppDotsPlayer) == c[0] && int(MittDotsPlayer) == c[1] && int(NerDotsPlayer) == c[2] && !CodeOK) {
        CodeOK = true;
        if (GameObject* t = tavla.get()) {
            if (auto* a = t->getComponent<Animation>()) a->play("TavlaMove");
            if (tavlaMoveSound) audio().playClipAtPoint(tavlaMoveSound, t->transform().position());
        }
        trace().emit(TraceCat::Game, [] { return TraceData().field("event", "dotBoard").field("state", "solved"); });
    }
}

void dotButton::press() {
    GameObject* b = board.get();
    auto* d = b ? b->getComponent<DotCodeController>() : nullptr;
    if (!d) return;
    // All three flags are written, not just this button's: checkCode() takes the lowest set
    // column, so with 1 still set a press on 3 would be read as 1.
    for (int k = 1; k <= 3; k++) d->flag(row, k) = k == column;
    d->checkCode();
}

}  // namespace moat
