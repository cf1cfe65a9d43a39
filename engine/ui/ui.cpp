/*
 * Lays out rectangles on canvases, carries queued pointer events to handlers and turns live
 * graphics into quads. Drawing and hit tests share one walk over the sorted canvases: drawing
 * takes it forwards, hit tests read it backwards. Pointer calls append to a queue; onInput empties
 * it, resolves the handlers at the press and keeps them in a Pointer record until the release.
 * onLateFrame then advances fades, sets tints and builds the quads. Canvases, selectables and
 * touch pads are held as plain pointers and must be removed before they die; press targets and
 * fading graphics are held through Ref and checked when used.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/scene/gameobject.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"

namespace moat {

UI& Component::ui() const { return engine().service<UI>(); }

// ---------------------------------------------------------------------------------------------------
// Rectangles

RectLayout RectTransform::layoutIn(const RectLayout& parent) const {
    Vec2 parentSize = parent.rect.size() / parent.scale;  // in the parent's own units
    // With the anchors apart, the reference point lies between them at the pivot's fraction. In a
    // 1280x720 parent at scale 1, anchors (1,0), position (-100,80), size (120,120) and a centred
    // pivot put the pivot point at (1180,80) and the rectangle at (1120,20) to (1240,140).
    Vec2 anchorRef = (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize;
    RectLayout out;
    out.canvasScale = parent.canvasScale;
    out.pivotPoint = parent.rect.min + (anchorRef + anchoredPosition) * parent.scale;
    Vec3 ls = gameObject().transform().localScale();
    // The object's own scale enters after the pivot point is fixed, so it resizes the rectangle
    // around the pivot without moving it. Children inherit the product.
    out.scale = parent.scale * Vec2(ls.x, ls.y);
    Vec2 sizeLocal = (anchorMax - anchorMin) * parentSize + sizeDelta;
    Vec2 a = out.pivotPoint - sizeLocal * out.scale * pivot;
    Vec2 b = a + sizeLocal * out.scale;
    // A negative scale swaps the two corners; sorting them keeps min below max, which
    // UIRect::contains relies on.
    out.rect.min = glm::min(a, b);
    out.rect.max = glm::max(a, b);
    return out;
}

bool RectTransform::layout(RectLayout& out) const {
    // Collect the chain up to the canvas, then lay out downwards.
    std::vector<const RectTransform*> chain;
    // Each enabled canvas met on the way up replaces the previous one, so the outermost wins.
    // Active state is not asked, so a hidden object can still be laid out.
    const Canvas* root = nullptr;
    for (const Transform* t = &gameObject().transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) root = c;
        auto* rt = o.getComponent<RectTransform>();
        if (!rt) {
            // An object without a RectTransform ends the chain. That is fine above a canvas
            // already found, but below one it cuts the object off from its canvas.
            if (root) break;
            return false;
        }
        chain.push_back(rt);
    }
    if (!root) return false;
    // The outermost canvas in the chain is the root: drop everything above it.
    while (!chain.empty() && &chain.back()->gameObject() != &root->gameObject()) chain.pop_back();
    if (chain.empty()) return false;
    RectLayout l = root->rootLayout();
    // chain.back() is the canvas itself and already has its layout, so the loop starts one below
    // it: with three entries it runs for 1, then 0. For the canvas alone it does not run.
    for (size_t i = chain.size() - 1; i-- > 0;) l = chain[i]->layoutIn(l);
    out = l;
    return true;
}

UIRect RectTransform::rect() const {
    RectLayout l;
    if (!layout(l)) return {};
    // Dividing by the scale gives back the unscaled size; the lower bound avoids a division by
    // zero for an object scaled to nothing. A 200x100 rectangle with pivot (0.5,0) yields (-100,0)
    // to (100,100).
    Vec2 size = l.rect.size() / glm::max(glm::abs(l.scale), Vec2(1e-6f));
    return {-size * pivot, size * (Vec2(1, 1) - pivot)};
}

UIRect RectTransform::screenRect() const {
    RectLayout l;
    if (!layout(l)) return {};
    return l.screenRect();
}

// Unlike layout(), this counts disabled canvases and climbs past objects without a RectTransform,
// so a non-null result does not promise that layout() succeeds.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &gameObject().transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
    }
    return found;
}

float Canvas::scaleFactor() const {
    const App& app = const_cast<Canvas*>(this)->app();
    // The lower bounds of 1 here and on the reference resolution keep the ratios positive, so the
    // logarithms below stay finite even for a window of size zero.
    float w = static_cast<float>(std::max(1, app.screenWidth()));
    float h = static_cast<float>(std::max(1, app.screenHeight()));
    float sw = w / std::max(1.0f, referenceResolution.x);
    float sh = h / std::max(1.0f, referenceResolution.y);
    float m = clamp01(matchWidthOrHeight);
    // Blending the logarithms makes the mix a geometric one. A 1600x720 window against 1280x720
    // has ratios 1.25 and 1: match 1 gives 1, match 0 gives 1.25, and 0.5 gives about 1.118.
    return std::exp2(std::log2(sw) * (1 - m) + std::log2(sh) * m);
}

Vec2 Canvas::size() const {
    const App& app = const_cast<Canvas*>(this)->app();
    float s = scaleFactor();
    return {std::max(1, app.screenWidth()) / s, std::max(1, app.screenHeight()) / s};
}

// A root canvas covers the whole window, whatever its own RectTransform or local scale says; the
// scale handed to its children starts at 1.
RectLayout Canvas::rootLayout() const {
    RectLayout l;
    l.canvasScale = scaleFactor();
    l.rect = {{0, 0}, size()};
    l.pivotPoint = l.rect.center();
    return l;
}

void Canvas::onEnable() { ui().addCanvas(this); }
void Canvas::onDisable() { ui().removeCanvas(this); }

GameObject* createUIObject(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject* o = scene.createObject(name, parent ? &parent->transform() : nullptr);
    o->addComponent<RectTransform>();
    if (!parent) o->addComponent<Canvas>();
    return o;
}

GameObject* createUIRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                         Vec2 size, Vec2 pivot) {
    GameObject* o = createUIObject(scene, name, parent);
    auto* rt = o->getComponent<RectTransform>();
    // Equal anchors leave no span, so sizeDelta is the plain size. Without a parent the object is
    // a canvas, and rootLayout() decides its place instead of these values.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

GameObject* createCanvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject* o = createUIObject(scene, name, nullptr);
    o->getComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

// ---------------------------------------------------------------------------------------------------
// The service

UI::UI() = default;
UI::~UI() = default;

void UI::addCanvas(Canvas* c) {
    // A canvas listed twice would be walked, and so drawn, twice.
    if (std::find(m_canvases.begin(), m_canvases.end(), c) == m_canvases.end()) m_canvases.push_back(c);
}
void UI::removeCanvas(Canvas* c) { std::erase(m_canvases, c); }
// Selectables, touch pads and tweens are added without a duplicate check, so callers must register
// once: a pad listed twice would count double in axis().
void UI::addSelectable(Selectable* s) { m_selectables.push_back(s); }
void UI::removeSelectable(Selectable* s) { std::erase(m_selectables, s); }
void UI::addTouchPad(TouchPad* p) { m_touchPads.push_back(p); }
void UI::removeTouchPad(TouchPad* p) { std::erase(m_touchPads, p); }
void UI::startTween(Graphic* g) { m_tweening.emplace_back(g); }

std::vector<Canvas*> UI::sortedCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_canvases) {
        // A canvas inside another is drawn as part of it.
        bool nested = false;
        for (const Transform* t = c->gameObject().transform().parent(); t; t = t->parent()) {
            // Only a live outer canvas makes this one nested. When the outer component is disabled
            // while its object stays active, the inner canvas becomes a root of its own.
            if (auto* outer = t->gameObject().getComponent<Canvas>(); outer && outer->isActiveAndEnabled()) {
                nested = true;
                break;
            }
        }
        if (!nested && c->isActiveAndEnabled()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->gameObject().creationIndex() < b->gameObject().creationIndex();
    });
    return out;
}

Font* UI::font() {
    // The flag limits loading to one attempt, so a missing font does not cause a new search and
    // message at every call. setFont() sets it too, which lets a null font stay null.
    if (!m_font && !m_fontTried) {
        m_fontTried = true;
        m_font = loadUIFont(m_fontError);
        if (!m_font) std::fprintf(stderr, "moathouse: %s\n", m_fontError.c_str());
    }
    return m_font.get();
}

void UI::setFont(std::shared_ptr<Font> font, std::string error) {
    m_font = std::move(font);
    m_fontTried = true;
    m_fontError = m_font ? std::string() : std::move(error);
}

// ---------------------------------------------------------------------------------------------------
// Hit testing

std::vector<GameObject*> UI::raycastAll(Vec2 p) {
    std::vector<GameObject*> hits;
    // Alpha is ignored here, so a fully faded graphic still takes hits unless its raycastTarget or
    // a group's blocksRaycasts is off. The break below lists an object once even if it carries
    // several graphics.
    walk([&](GameObject* obj, const RectLayout& l, float, bool blocks) {
        if (!blocks) return;
        UIRect r = l.screenRect();
        if (!r.contains(p)) return;
        for (auto& c : obj->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->raycastTarget && g->isActiveAndEnabled()) {
                hits.push_back(obj);
                break;
            }
        }
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* UI::raycast(Vec2 p) {
    auto hits = raycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool UI::screenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint) const {
    RectLayout l;
    if (!rect.layout(l)) return false;
    // Pixels become canvas units, then units of the rectangle. With canvasScale 1.5, pixel
    // (1800,120) is (1200,80); from a pivot at (1180,80) at scale 2 that is (10,0). A scale near
    // zero has no inverse and also returns false.
    Vec2 canvasPoint = screenPoint / l.canvasScale;
    Vec2 s = l.scale;
    if (std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f) return false;
    localPoint = (canvasPoint - l.pivotPoint) / s;
    return true;
}

float UI::axis(std::string_view name) const {
    float sum = 0;
    for (TouchPad* p : m_touchPads) sum += p->axis(name);
    return sum;
}

// ---------------------------------------------------------------------------------------------------
// The event system

namespace {
template <class H>
bool hasLiveHandler(GameObject* o) {
    for (auto& c : o->components()) {
        // The handler interfaces do not derive from Component, so the cast goes sideways to
        // whatever else the concrete class implements.
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
}

// The nearest object from `from` upwards with a live handler of kind H.
template <class H>
GameObject* findHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (!o->destroyed() && hasLiveHandler<H>(o)) return o;
    }
    return nullptr;
}

// Calls `fn` on every handler of kind H on `o`; `liveOnly` false reaches handlers on a hidden object
// (a press ended because its control went away).
template <class H, class F>
void sendTo(GameObject* o, bool liveOnly, F&& fn) {
    if (!o || o->destroyed()) return;
    // A handler may add, remove or destroy components while it runs, so the loop goes over a
    // copied list of Refs and checks each one again before calling it.
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || c->destroyed()) continue;
        if (liveOnly ? !c->isActiveAndEnabled() : !c->enabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) fn(*h);
    }
}
}  // namespace

UI::Pointer* UI::findPointer(int id) {
    for (auto& p : m_pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// May grow m_pointers and so invalidate references to its elements. deliver() is the sole caller,
// and handlers can only queue events, so a reference it holds stays valid while they run.
UI::Pointer& UI::pointer(int id) {
    if (Pointer* p = findPointer(id)) return *p;
    m_pointers.push_back(Pointer{});
    m_pointers.back().id = id;
    return m_pointers.back();
}

void UI::pointerDown(int id, Vec2 position) { m_queue.push_back({PendingEvent::Kind::Down, id, position, nullptr}); }
void UI::pointerMove(int id, Vec2 position) { m_queue.push_back({PendingEvent::Kind::Move, id, position, nullptr}); }
void UI::pointerUp(int id, Vec2 position) { m_queue.push_back({PendingEvent::Kind::Up, id, position, nullptr}); }
void UI::pointerDownOn(int id, GameObject* target, Vec2 position) {
    m_queue.push_back({PendingEvent::Kind::DownOn, id, position, Ref<GameObject>(target)});
}

// Reports delivered state: a press that is still queued does not show until onInput() has run.
bool UI::pointerDownNow(int id) const {
    for (auto& p : m_pointers)
        if (p.id == id) return p.down;
    return false;
}

GameObject* UI::pressedObject(int id) const {
    for (auto& p : m_pointers)
        if (p.id == id && p.down) return p.hit.get();
    return nullptr;
}

void UI::releaseAllPointers() {
    // Clearing comes first, so events queued by the up handlers called below are kept for the next
    // delivery.
    m_queue.clear();
    for (auto& p : m_pointers) {
        if (p.down) cancelPress(p);
        p.down = false;
    }
}

PointerEventData UI::eventData(const Pointer& p, Vec2 delta, GameObject* hit) const {
    PointerEventData e;
    e.pointerId = p.id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    // Taken from p.hit, so the event data has to be built before a press's targets are cleared.
    e.pressObject = p.hit.get();
    e.hitObject = hit;
    return e;
}

void UI::flushDrag(Pointer& p) {
    if (!p.down || p.position == p.lastDrag) return;
    Vec2 delta = p.position - p.lastDrag;
    // Advances even without a drag target. Moves between flushes merge into one drag: from
    // (100,100) via (110,100) to (130,105) sends a single delta of (30,5).
    p.lastDrag = p.position;
    if (GameObject* t = p.dragTarget.get()) {
        PointerEventData e = eventData(p, delta, nullptr);
        sendTo<DragHandler>(t, true, [&](DragHandler& h) { h.onDrag(e); });
    }
}

void UI::cancelPress(Pointer& p) {
    // The pressed control went away (hidden or destroyed): its press ends without a click, so a hold
    // button hidden under the finger does not stay held.
    PointerEventData e = eventData(p, {0, 0}, nullptr);
    if (GameObject* t = p.upTarget.get()) sendTo<PointerUpHandler>(t, false, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    // p.down is left alone: a finger still on the glass remains a pressed pointer, but with no
    // targets its later drags and release reach nobody and cannot click.
    p.hit = nullptr;
    p.dragTarget = nullptr;
    p.upTarget = nullptr;
    p.clickTarget = nullptr;
}

void UI::deliver(const PendingEvent& ev) {
    using K = PendingEvent::Kind;
    Pointer& p = pointer(ev.id);
    if (ev.kind == K::Move) {
        p.position = ev.position;
        return;  // drags are sent once per frame, or before the next down or up of this pointer
    }
    if (ev.kind == K::Down || ev.kind == K::DownOn) {
        if (p.down) {  // a second down without an up: finish the first press quietly
            flushDrag(p);
            cancelPress(p);
        }
        p.down = true;
        p.forced = ev.kind == K::DownOn;
        // Resetting lastDrag as well keeps the jump from the pointer's earlier position from being
        // sent as a drag.
        p.position = p.pressPosition = p.lastDrag = ev.position;
        GameObject* hit = p.forced ? ev.target.get() : raycast(ev.position);
        if (p.forced && hit && (hit->destroyed() || !hit->activeInHierarchy())) hit = nullptr;
        p.hit = hit;
        // Each kind of handler is looked up separately, so a button inside a draggable panel can
        // take the click while the panel takes the drag. This happens before the down handlers
        // run, so changes they make to the hierarchy do not redirect the rest of the press.
        p.dragTarget = hit ? findHandler<DragHandler>(hit) : nullptr;
        p.upTarget = hit ? findHandler<PointerUpHandler>(hit) : nullptr;
        p.clickTarget = hit ? findHandler<PointerClickHandler>(hit) : nullptr;
        if (GameObject* downTarget = hit ? findHandler<PointerDownHandler>(hit) : nullptr) {
            PointerEventData e = eventData(p, {0, 0}, hit);
            sendTo<PointerDownHandler>(downTarget, true, [&](PointerDownHandler& h) { h.onPointerDown(e); });
        }
        return;
    }
    // Up.
    if (!p.down) return;
    p.position = ev.position;
    // Sends the last stretch of movement while p.down is still true, since flushDrag() ignores
    // released pointers; the drag thus reaches the release point before the up event.
    flushDrag(p);
    p.down = false;
    GameObject* hitNow = p.forced ? p.hit.get() : raycast(ev.position);
    if (p.forced && hitNow && (hitNow->destroyed() || !hitNow->activeInHierarchy())) hitNow = nullptr;
    PointerEventData e = eventData(p, {0, 0}, hitNow);
    if (GameObject* t = p.upTarget.get()) sendTo<PointerUpHandler>(t, true, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    // Handler objects are compared, not hit objects: pressing a button's label and releasing on
    // its icon still clicks if both bubble up to the button. The lookup follows the up handlers,
    // so a control they hide gets no click.
    GameObject* clickNow = hitNow ? findHandler<PointerClickHandler>(hitNow) : nullptr;
    if (clickNow && clickNow == p.clickTarget.get()) {
        m_engine->trace().emit(TraceCat::Ui, [&] { return TraceData().field("event", "click").field("name", clickNow->name()); });
        sendTo<PointerClickHandler>(clickNow, true, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    }
    p.hit = nullptr;
    p.dragTarget = p.upTarget = p.clickTarget = nullptr;
}

void UI::onInput() {
    for (TouchPad* pad : std::vector<TouchPad*>(m_touchPads)) pad->beginFrame();
    // Presses whose control has gone since the last frame end first.
    for (auto& p : m_pointers) {
        if (!p.down || !p.hit) continue;
        GameObject* h = p.hit.get();
        if (!h || h->destroyed() || !h->activeInHierarchy()) cancelPress(p);
    }
    // Handlers may queue more (a control pressing another): run until the queue is empty.
    while (!m_queue.empty()) {
        // Delivering may append to m_queue, so the batch is swapped out first. Events queued by
        // handlers go out in this same frame, after the batch; a handler that answers every event
        // with another would keep the loop running.
        std::vector<PendingEvent> batch;
        batch.swap(m_queue);
        for (const PendingEvent& e : batch) deliver(e);
    }
    for (auto& p : m_pointers) flushDrag(p);
    // Records last only as long as the press; this also drops those made by moves of an unpressed
    // pointer.
    std::erase_if(m_pointers, [](const Pointer& p) { return !p.down; });
    float dt = m_engine->time().unscaledDeltaTime();
    for (TouchPad* pad : std::vector<TouchPad*>(m_touchPads)) pad->endFrame(dt);
}

// ---------------------------------------------------------------------------------------------------
// Tweens and drawing

void UI::advanceTweens() {
    float scaled = m_engine->time().deltaTime();
    float unscaled = m_engine->time().unscaledDeltaTime();
    std::vector<Ref<Graphic>> running;
    // Swapping the list out lets a tween started during the loop join m_tweening without
    // disturbing it. Finished and destroyed graphics drop out by not being put back.
    running.swap(m_tweening);
    for (auto& r : running) {
        Graphic* g = r.get();
        if (!g || g->destroyed()) continue;
        if (g->advanceTween(scaled, unscaled)) m_tweening.push_back(r);
    }
}

void UI::applyTints() {
    GameObject* over = m_hover ? raycast(*m_hover) : nullptr;
    for (Selectable* s : m_selectables) {
        bool hovered = false;
        // Climbing from the hit object lets a control count as hovered when the mouse is over one
        // of its children; nested selectables are all hovered together.
        for (Transform* t = over ? &over->transform() : nullptr; t && !hovered; t = t->parent())
            hovered = &t->gameObject() == &s->gameObject();
        s->applyTint(hovered);
    }
}

void UI::buildDrawList() {
    applyTints();
    const float screenHeight = static_cast<float>(m_engine->app().screenHeight());
    // Another pass lays the texts out against the new atlas, and the limit of three ends the loop
    // if the atlas keeps restarting. A font first loaded during a pass also causes a repeat, as
    // gen was 0 and generations start at 1.
    for (int attempt = 0; attempt < 3; attempt++) {
        m_drawList.clear();
        // Quads refer to images by plain pointer. These shared references keep the images alive
        // until the next build, even if a sprite is replaced or released in between.
        m_keepAlive.clear();
        uint64_t gen = m_font ? m_font->generation() : 0;
        walk([&](GameObject* obj, const RectLayout& l, float alpha, bool) {
            for (auto& c : obj->components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                Vec4 color = g->drawColor(alpha);
                if (color.a <= 0) continue;
                if (auto* img = dynamic_cast<UIImage*>(g); img && img->sprite) m_keepAlive.push_back(img->sprite);
                g->emit(m_drawList, l, color, screenHeight, *this);
            }
        });
        // The font atlas started over while laying out: earlier glyphs point at old places.
        if (!m_font || m_font->generation() == gen) break;
    }
    if (m_font) m_keepAlive.push_back(m_font->atlasPtr());
    m_built = true;
}

void UI::onLateFrame() {
    advanceTweens();
    // Needed here as well as in buildDrawList(), so that controls get their tints in headless runs
    // that build no list.
    applyTints();
    if (m_alwaysBuild || !m_engine->app().headless()) buildDrawList();
}

}  // namespace moat
