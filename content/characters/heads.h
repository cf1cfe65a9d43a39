#pragma once
// The old people's heads: smooth faces sculpted in code. A head is an egg-shaped grid pushed in and out
// by the features of an old face (sunken eye sockets under a heavy brow, high cheekbones over hollow
// cheeks, a long nose, a thin mouth between deep folds, the chin, the jaw, the lines of the forehead
// and round the eyes), with normals taken from the grid so that the lamp light slides over it. The
// skin carries a mottled texture of its own; the sockets and the mouth's line are in the dark slot.
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace moat::characters {

// How one face differs from another, in head units (the head's half width is about 0.25).
struct FaceShape {
    Vec3 radii{0.25f, 0.31f, 0.27f};  // the skull's egg
    float socketDepth = 0.045f;        // eye sockets pushed in
    float browRidge = 0.02f;
    float cheekbones = 0.018f;
    float cheekHollow = 0.02f;         // under the cheekbones
    float noseLength = 0.11f;          // from the brow down to the tip
    float noseReach = 0.085f;          // how far the tip stands out
    float noseWidth = 0.022f;
    float noseHook = 0.0f;             // the tip dropping below the nostrils
    float mouthWidth = 0.055f;
    float lips = 0.006f;
    float chin = 0.025f;
    float chinDrop = 0.0f;             // a chin that juts down and forward
    float jowls = 0.0f;                // heavy sagging cheeks at the jaw
    float templeHollow = 0.015f;
    float wrinkles = 0.0035f;          // depth of the lines of age
    float earSize = 0.0f;              // 0: the hair covers them
};

// The old woman's: a narrow skull, a long hooked nose and a pointed chin, cheeks fallen in.
FaceShape oldWomanFace();
// The old man's: a broad bald head, a heavy nose, a big jaw with jowls, a deep brow.
FaceShape oldManFace();

// The sculpted face as a mesh with two slots (0 skin, 1 the dark of the sockets and the mouth), with
// `extra`'s own slots merged in after (hair, eyes; its slot k stays slot k).
MeshPtr sculptedHead(const char* name, const FaceShape& shape, const Mesh* extra = nullptr);
// A lit skin of that colour with the mottled texture of old skin.
MaterialPtr skinMaterial(Vec4 color);

}  // namespace moat::characters
