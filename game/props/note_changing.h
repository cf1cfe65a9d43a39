#pragma once
// A diary page that reads differently from run to run: at start one of four pictures is drawn.
#include "engine/render/image.h"
#include "engine/scene/behaviour.h"

namespace moat {

class MeshRenderer;

class NoteChanging : public Behaviour {
public:
    float RandomNR = 0;  // the page drawn, 1 to 4
    ImagePtr Note1, Note2, Note3, Note4;
    Ref<MeshRenderer> rend;
    void start() override;
};

}  // namespace moat
