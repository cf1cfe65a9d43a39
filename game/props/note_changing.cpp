/*
 * Draws a number once at start and puts the matching picture on the page's material.
 */
#include "game/props/note_changing.h"

#include "engine/core/random.h"
#include "engine/render/mesh_renderer.h"

namespace moat {

void NoteChanging::start() {
    const int n = random().range(1, 4);
    RandomNR = static_cast<float>(n);
    const ImagePtr* notes[] = {&Note1, &Note2, &Note3, &Note4};
    // Draws run from 1, indices from 0.
    if (MeshRenderer* r = rend.get()) r->material().mainTexture = *notes[n - 1];
}

}  // namespace moat
