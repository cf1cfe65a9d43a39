/*
 * Passes a trap's noise on to the noise helpers, which alert the old woman and place a marker at
 * the source. alert and markerOnly share one marker step under kRenameOnly, while trapNoise runs
 * its own from start, as a sequence under kContract.
 */
#include "game/world/traps_noise.h"

#include "engine/core/engine.h"
#include "engine/scene/gameobject.h"
#include "engine/trace/trace.h"
#include "game/core/noise.h"

namespace moat {

namespace traps {

void alert(Behaviour& source, Ref<GameObject>& brimla, const Prefab& marker, std::string_view kind) {
    noise::alertBrimla(source.engine(), brimla, noise::kFullSet, kind);
    markerOnly(source, marker);
}

void markerOnly(Behaviour& source, const Prefab& marker) {
    const Transform& t = source.transform();
    noise::placeMarker(source.engine(), marker, t.position(), t.rotation(), noise::kRenameOnly);
}

}  // namespace traps

void trapNoise::start() {
    // Starts empty on each call: the object is gone a second later, so a cached rig would serve
    // nothing.
    Ref<GameObject> her;
    noise::alertBrimla(engine(), her, noise::kFullSet, gameObject().name());
    startSequence(noise::markerSequence(engine(), spawnObject, transform().position(), transform().rotation(),
                                        noise::kContract),
                  "trapNoise.marker");
    scene().destroy(&gameObject(), 1.0);
}

}  // namespace moat
