#pragma once
// 16-bit PCM WAV files: a streaming writer (a run's recorded mix) and a one-shot helper for clips.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace moat {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Opens the file and writes a header whose sizes are filled in by close().
    bool open(const std::string& path, int channels, int sampleRate, std::string& error);
    bool isOpen() const { return m_file != nullptr; }
    // Interleaved frames.
    void write(const int16_t* samples, size_t frames);
    void writeFloat(const float* samples, size_t frames);
    // Patches the header and closes; safe to call twice.
    void close();
    uint64_t framesWritten() const { return m_frames; }

private:
    FILE* m_file = nullptr;
    int m_channels = 1;
    int m_rate = 44100;
    uint64_t m_frames = 0;
    std::vector<int16_t> m_scratch;
};

// Writes a clip as a mono WAV file.
bool writeWavFile(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace moat
