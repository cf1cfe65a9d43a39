/*
 * Shows an interstitial as a canvas built in the current scene and reports its life through
 * AdEvent. A load only raises the ready flag; a show uses it up, builds the card and emits Opened,
 * then Shown. The card ends either through close() or by being destroyed from elsewhere, which
 * reaches cardGone(), and each way ends in a single Closed. m_showing and m_card carry the state
 * between these paths.
 */
#include "content/ads/house_card_ads.h"

#include "engine/core/engine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"

namespace moat {

// Tells the service when the card goes, however that happens (the close button or a scene load).
class HouseAdCard : public Behaviour {
public:
    // Null means the card is detached: close() clears it first, so the destruction it starts isn't
    // reported back.
    HouseCardAdService* service = nullptr;

protected:
    void onDestroy() override {
        if (service) service->cardGone();
    }
};

namespace {

GameObject* rect(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return createUIRect(s, name, parent, anchor, pos, size);
}

Text* words(Scene& s, const char* name, GameObject* parent, const char* text, int size, Vec2 pos, Vec2 box, Vec4 color) {
    auto* t = rect(s, name, parent, {0.5f, 0.5f}, pos, box)->addComponent<Text>();
    t->setText(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->setColor(color);
    return t;
}

}  // namespace

void HouseCardAdService::loadInterstitial() {
    // Nothing loads before the service is started, and it starts only once consent is known.
    if (!initialized()) {
        emit(AdEvent::FailedToLoad);
        return;
    }
    m_ready = true;
    emit(AdEvent::Ready);
}

void HouseCardAdService::showInterstitial() {
    // A refused show leaves m_ready as it was, so an ad loaded while a card is up can still be
    // shown after that card closes.
    if (!m_ready || m_showing) {
        emit(AdEvent::FailedToShow);
        return;
    }
    m_ready = false;
    m_showing = true;
    Scene& s = m_engine->scene();
    {
        Scene::BuildScope scope(s);
        GameObject* canvas = createCanvas(s, "HouseAdCanvas", kSortOrder);
        auto* back = createUIObject(s, "HouseAdBackground", canvas);
        back->getComponent<RectTransform>()->stretch();
        back->addComponent<UIImage>()->setColor({0.02f, 0.02f, 0.025f, 0.97f});
        GameObject* card = rect(s, "HouseAdCard", canvas, {0.5f, 0.5f}, {0, 0}, {860, 460});
        card->addComponent<UIImage>()->setColor({0.09f, 0.08f, 0.08f, 1});
        words(s, "HouseAdTitle", card, "MOATHOUSE", 72, {0, 130}, {800, 100}, {0.72f, 0.09f, 0.07f, 1});
        words(s, "HouseAdText", card, "Tell a friend about the house.\nIf they dare to spend five days in it.", 30,
              {0, 10}, {780, 120}, {0.85f, 0.82f, 0.78f, 1});
        GameObject* closeObj = rect(s, "HouseAdClose", card, {0.5f, 0.5f}, {0, -150}, {300, 76});
        closeObj->addComponent<UIImage>()->setColor({0.40f, 0.06f, 0.05f, 1});
        auto* button = closeObj->addComponent<Button>();
        words(s, "HouseAdCloseLabel", closeObj, "Close", 34, {0, 0}, {300, 76}, {0.9f, 0.88f, 0.85f, 1});
        canvas->addComponent<HouseAdCard>()->service = this;
        // The button and the card component both hold a plain pointer to this service, so it has
        // to outlive the card.
        button->onClick.addListener([this] { close(); });
        m_card = canvas;
    }
    // Emitted once m_card is set and the build scope has ended, so a listener that calls close()
    // at once finds a complete card.
    emit(AdEvent::Opened);
    emit(AdEvent::Shown);
}

void HouseCardAdService::close() {
    if (!m_showing || !m_card) return;
    GameObject* card = m_card;
    m_card = nullptr;
    // Must come before destroy(). With m_showing still true, onDestroy would go through cardGone()
    // and emit a second Closed.
    if (auto* c = card->getComponent<HouseAdCard>()) c->service = nullptr;
    m_engine->scene().destroy(card);
    m_showing = false;
    // Sent last, with the state already reset, so a listener may load and show the next ad from
    // here.
    emit(AdEvent::Closed);
}

// The card is already being destroyed here, so its pointer is only dropped.
void HouseCardAdService::cardGone() {
    m_card = nullptr;
    if (!m_showing) return;
    m_showing = false;
    emit(AdEvent::Closed);
}

}  // namespace moat
