#pragma once
// Names of the objects that more than one side meets by name: the content that builds them, the
// behaviours that look them up while the game runs, and the tests that build small houses by hand.
// Each name has one home here, so renaming an object renames it everywhere, and a test's house cannot
// keep passing on a name the game no longer has. (The wire files' look-ups are checked against the
// built scene by the wiring test instead.)
namespace moat::names {

// The player's rig.
inline constexpr char kPlayer[] = "Player";              // the body (also its tag)
inline constexpr char kMainCamera[] = "Main Camera";     // the eye, carrying the footsteps
inline constexpr char kPlayerHead[] = "CameraShakeAnim"; // the head the look turns, between body and eye
inline constexpr char kSightCentre[] = "PlayerSightC";   // the sight spheres the enemies look for
inline constexpr char kSightRight[] = "PlayerSightR";
inline constexpr char kSightLeft[] = "PlayerSightL";
inline constexpr char kSeeRay[] = "SeeRay";              // where the reach and use rays start
inline constexpr char kSoundBank[] = "soundHolder";      // the one-shot sound bank under the eye
inline constexpr char kMusicHolder[] = "musicHolder";    // shown only while music is on
inline constexpr char kTeddyMusic[] = "teddyMusicHolder";

// The HUD.
inline constexpr char kJoystick[] = "JoystickParent";
inline constexpr char kLockpickButtonHolder[] = "lockpickButtonHolder";
inline constexpr char kLockpickImage[] = "LockpickImage";

// The people of the house.
inline constexpr char kBrimlaParent[] = "BrimlaParent";  // the old woman's rig root
inline constexpr char kGranpaParent[] = "GranpaParent";  // the old man's rig root
inline constexpr char kBrimlaEyes[] = "BrimlaEyes";      // her eye, where her sight starts
inline constexpr char kVorthessa[] = "Vorthessa";        // the third enemy's own body

// The house.
inline constexpr char kGameController[] = "GameController";  // the run's controllers
inline constexpr char kPrisonDoorVolume[] = "brimlaClosePrisondoor";
inline constexpr char kLockedDoor[] = "door2";               // the locked door upstairs, opened by the lockpick
inline constexpr char kLockedDoorLock[] = "lockpickCollider2";

}  // namespace moat::names
