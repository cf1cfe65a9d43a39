/*
 * Registers the services with the engine and joins two of them, the renderer fetching the UI's
 * draw list through a callback.
 */
#include "engine/core/services.h"

#include "engine/anim/animation_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"

namespace moat {

void addStandardServices(Engine& engine, const ServiceOptions& o) {
    engine.addService<Physics>();
    engine.addService<Navigation>();
    engine.addService<AnimationSystem>();
    engine.addService<Audio>(o.audio, o.audioOut);
    Renderer& renderer = engine.addService<Renderer>(o.window);
    UI& ui = engine.addService<UI>();
    engine.addService<Input>();
    // The callback holds a reference, so the UI must stay alive for as long as the renderer may
    // call it.
    renderer.setOverlay([&ui]() -> const UIDrawList* { return ui.drawList(); });
}

}  // namespace moat
