#pragma once
// Every sound of the game, made by the synthesiser at load (or read from the disk cache of made assets).
// Clips are immutable and shared; the bank is built once per process on first use (about a tenth of a
// second) and is the same on every run.
//
// Names (the variants of a footstep kind are "<kind>_1" .. "<kind>_4"):
//   footstep_concrete_N, footstep_concrete_sticky_N, footstep_gravel_N, footstep_water_N, enemy_footstep_N
//   door_open, door_close, door_creak, door_locked, lock_click, unlock, drawer_open, drawer_close
//   thud_soft, thud_heavy, crash_pottery, crash_glass, crash_metal
//   bell, trap_snap, shot, splash_small, splash_big, splash_attack, pickup
//   sting_capture, sting_jumpscare, menu_click, menu_select
//   loops: heartbeat, ambience_inside, ambience_outside, ambience_night, music_normal, music_hunt,
//          music_teddy, lockpick_loop, fall_wind
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/assets/asset_cache.h"
#include "engine/audio/audio_clip.h"

namespace moat::sounds {

struct SoundInfo {
    std::string name;
    bool loop;  // made to repeat without a seam; play it on a looping source
};

// Every sound the bank makes, in a fixed order.
const std::vector<SoundInfo>& catalogue();
bool isLoop(std::string_view name);

// Makes one sound afresh (null for an unknown name).
AudioClipPtr make(std::string_view name);
// Makes all of them afresh.
std::map<std::string, AudioClipPtr, std::less<>> makeAll();

// Every sound: read from the cache file in `folder` when it holds this build's samples intact, else made
// (and the file written anew). Never fails; an empty folder makes them only.
std::map<std::string, AudioClipPtr, std::less<>> loadAll(const std::string& folder,
                                                        assetcache::Outcome* outcome = nullptr);

// The shared bank, built on first use (from the cache folder of assetcache::setFolder, if any).
const std::map<std::string, AudioClipPtr, std::less<>>& bank();
// A sound of the shared bank; null for an unknown name (a source with no clip stays silent).
AudioClipPtr get(std::string_view name);

}  // namespace moat::sounds
