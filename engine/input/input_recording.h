#pragma once
// Recordings of window runs (moathouse --record-inputs FILE) and their replay (--replay FILE).
//
// A recording is a script (docs/script.md) of the devices' own events, each at the frame it was taken
// in: keys, mouse, touches, gamepad, focus and the window's size. Lines starting "#@" carry what a
// replay needs besides: the seed, the first scene, the stored settings and controls.ini as the run
// began, and at the end the number of frames and the trace hash of the run. The recorded run steps
// fixed frames of 1/60 s, so the replay (headless, the same frames) gives the same trace hash.
// The file is written as the run goes, so a run that crashes leaves a recording up to its last frame.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/script.h"

namespace moat {

struct InputRecording {
    uint64_t seed = 0;
    std::string scene;
    std::map<std::string, int32_t> settings;  // the stored settings as the run began
    std::string controls;                     // the text of controls.ini as the run read it ("" if none)
    uint32_t traceCats = 0;                   // the trace categories the hash covers
    bool ended = false;                       // the end line is there: the run finished
    uint64_t frames = 0;
    uint64_t hash = 0;
    std::vector<ScriptEvent> events;
};

// Reads a recording. False with a reason ("FILE: ..." or "FILE:LINE: ...") when the file is missing,
// is not a recording, or a line is damaged.
bool loadInputRecording(const std::string& path, InputRecording& out, std::string& error);

// Writes what a replay needs into `folder` (an empty folder it owns): settings.ini and controls.ini.
bool writeReplaySettings(const InputRecording& r, const std::string& folder, std::string& error);

// Writes a window run's device events as they are applied, one script line each, and traces the same
// line a script player traces for it, so the replay's trace matches line for line.
class InputRecorder : public Service {
public:
    // Where a script's inputs are played: its trace lines fall where a replay's do.
    static constexpr int kOrder = -100;
    ~InputRecorder() override;
    int order() const override { return kOrder; }

    // Opens the file and writes the header; the screen size then is the one a replay starts from.
    bool open(const std::string& path, const InputRecording& header, std::string& error);
    void onInput() override;
    // Writes the end line (frames run and the trace hash) and closes the file. False with the reason
    // if any line could not be written.
    bool finish(uint64_t frames, uint64_t hash, std::string& error);
    size_t linesWritten() const { return m_lines; }

private:
    void put(const std::string& line);

    FILE* m_file = nullptr;
    std::string m_path;
    bool m_failed = false;
    int m_errno = 0;
    int m_screenW = 0, m_screenH = 0;
    size_t m_lines = 0;
};

}  // namespace moat
