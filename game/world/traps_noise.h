#pragma once
// How the traps and the gadgets make themselves heard. A trap that snaps, a detector that goes off or
// a charge that blows tells the old woman (her hearing flags) and leaves a marker where it happened;
// her AI then comes to look. The rules of the markers live in game/core/noise.h.
#include <string_view>

#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace moat {

namespace traps {

// The old woman's alert of a trap: every hearing flag (so a search she was on starts over at the new
// place instead of stalling with its clock stopped), then the marker step that leaves an old marker
// standing: a current marker is renamed old and a fresh one made at `where`; an old one alone is
// destroyed and none made; with neither, one is made. `brimla` caches her rig; a scene without her
// still leaves the marker. Traced as a noise of `source`.
void alert(Behaviour& source, Ref<GameObject>& brimla, const Prefab& marker, std::string_view kind);

// The marker step alone, at the source's place (a creature that sets a trap off).
void markerOnly(Behaviour& source, const Prefab& marker);

}  // namespace traps

// A noise object: the copy a detector, a charge or a beam makes where it goes off. When it starts the
// old woman hears it there (every hearing flag, the usual marker), and it goes a second later.
class trapNoise : public Behaviour {
public:
    Prefab spawnObject;  // her marker template ("TempNavObjects")
    void start() override;
};

}  // namespace moat
