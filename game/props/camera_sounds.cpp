/*
 * Plays each clip at this object's position through the audio system, so no source component is
 * looked up; an unset clip is skipped.
 */
#include "game/props/camera_sounds.h"

#include "engine/audio/audio.h"
#include "engine/scene/gameobject.h"

namespace moat {

void CameraSounds::TurnOnCam() {
    if (turnOnCameras) audio().playClipAtPoint(turnOnCameras, transform().position());
}

void CameraSounds::SwitchCam() {
    if (switchCam) audio().playClipAtPoint(switchCam, transform().position());
}

}  // namespace moat
