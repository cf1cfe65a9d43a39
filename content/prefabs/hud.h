#pragma once
// The touch HUD of the game scene: joystick, look pad, the action buttons on the right thumb's arc,
// the options button and menu, the centre dot and aiming ring, the full-screen black and red
// overlays, the day title cards and the hint and item-name texts.
//
// Laid out on the 1280x720 reference canvas for a phone held in landscape: the joystick under the
// left thumb, the look pad over the right half, the buttons around the right thumb, options in the
// top-right corner. The state at scene start is the one the day cycle expects: the play controls
// hidden (the day start shows them), every contextual button, hint and name text hidden, both
// black screens opaque, the tints and title cards at alpha 0.
//
// Each control is bound to its input role (docs/controls.md) when the Input service is there, so
// keys, mouse and gamepad press what is shown.
namespace moat {

class GameObject;
class Scene;

// Builds the canvas "HUDCanvas" and everything on it; returns the canvas object.
GameObject* buildHud(Scene& scene);

}  // namespace moat
