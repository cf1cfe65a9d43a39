#pragma once
// The player's settings panel ("SettingsPanel"): brightness with its test picture, the sound and
// effects volumes, and the captions with their size and band. Built once per scene over the canvas
// it is given, hidden; "SettingsButton"s open it (game/frontend/player_settings.h).
namespace moat {

class GameObject;
class Scene;

GameObject* buildSettingsPanel(Scene& scene, GameObject* canvas);

// Makes `button` open the panel over `screen` (hidden while the panel shows, shown again by Back).
void connectSettingsButton(GameObject* button, GameObject* panel, GameObject* screen);

}  // namespace moat
