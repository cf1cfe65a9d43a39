#pragma once
// Graphics: what a UI rectangle shows. A graphic draws and takes part in hit tests only while it is
// live (enabled, its object active in the hierarchy) under a canvas.
//
// Colour. What is drawn is color() x fadeColor() x tint x the canvas groups' alpha. color() is the
// base colour the behaviours set; fadeColor() is the cross-fade multiplier, white at first; the tint
// comes from a control using this graphic (pressed, not interactable).
//
// Cross-fades. One tween per graphic: crossFadeAlpha and crossFadeColor replace the running one and
// start from the current fade value, so a fade re-issued every frame approaches its target
// exponentially instead of standing still. A tween advances in phase 6 of every frame, also the frame
// it was started in, by the scaled frame time or, with ignoreTimeScale, the unscaled one. It goes on
// while the graphic is hidden, so a graphic shown again shows the value the fade has reached.
// Writing the fade value directly (setFadeAlpha, setFadeColor) ends the running tween.
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/scene/component.h"
#include "engine/ui/draw_list.h"

namespace moat {

class UI;
class RectTransform;
struct RectLayout;

class Graphic : public Component {
public:
    ~Graphic() override;

    const Vec4& color() const { return m_color; }
    void setColor(const Vec4& c) { m_color = c; }
    bool raycastTarget = true;

    void crossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale);
    void crossFadeColor(const Vec4& color, float seconds, bool ignoreTimeScale, bool useAlpha = true);
    const Vec4& fadeColor() const { return m_fade; }
    float fadeAlpha() const { return m_fade.a; }
    void setFadeColor(const Vec4& c);
    void setFadeAlpha(float a);
    bool fading() const { return m_tween.active; }

    // Set by the control using this graphic as its target.
    void setTint(const Vec4& t) { m_tint = t; }
    const Vec4& tint() const { return m_tint; }

    // The colour drawn under canvas-group alpha `groupAlpha`.
    Vec4 drawColor(float groupAlpha) const;
    RectTransform* rectTransform() const;

    // Service side.
    // Moves the tween on by `scaled` or `unscaled` seconds; returns whether it still runs.
    bool advanceTween(float scaled, float unscaled);
    // Adds the quads of this graphic laid out at `layout` in a window `screenHeight` pixels high.
    virtual void emit(UIDrawList& list, const RectLayout& layout, const Vec4& color, float screenHeight, UI& ui) = 0;

protected:
    void onDestroy() override;

private:
    struct Tween {
        bool active = false;
        bool ignoreTimeScale = false;
        Vec4 from{1, 1, 1, 1}, to{1, 1, 1, 1};
        float duration = 0, elapsed = 0;
    };
    void start(const Vec4& target, float seconds, bool ignoreTimeScale);

    Vec4 m_color{1, 1, 1, 1};
    Vec4 m_fade{1, 1, 1, 1};
    Vec4 m_tint{1, 1, 1, 1};
    Tween m_tween;
    bool m_queued = false;
    UI* m_ui = nullptr;
};

// Adds one quad given a rectangle in window pixels (origin bottom left), converting to the draw
// list's top-left origin. uv is in the image's convention (0,0 at its top-left pixel).
void addUIQuad(UIDrawList& list, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& color, const Image* image,
               float screenHeight);

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite (or a plain colour without one). Filled images show fillAmount (0..1, clamped) of the
// sprite: horizontally from the left (fillOrigin 0) or right (1), vertically from the bottom (0) or
// top (1), or radially around the centre starting at the bottom (0), left (1), top (2) or right (3),
// clockwise unless fillClockwise is false.
class UIImage : public Graphic {
public:
    ImagePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return m_fill; }
    void setFillAmount(float f) { m_fill = clamp01(f); }

    void emit(UIDrawList& list, const RectLayout& layout, const Vec4& color, float screenHeight, UI& ui) override;

private:
    float m_fill = 1;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text in the UI font. fontSize is in canvas units (the height of a line's ascent to descent).
// Lines break at '\n' and, with wrap, at spaces to fit the rectangle's width; overflow is drawn.
// Texts are not raycast targets unless asked: hints and labels over the look pad must not swallow
// the drags meant for it.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    const std::string& text() const { return m_text; }
    void setText(std::string t) { m_text = std::move(t); }
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    void emit(UIDrawList& list, const RectLayout& layout, const Vec4& color, float screenHeight, UI& ui) override;

private:
    std::string m_text;
};

}  // namespace moat
