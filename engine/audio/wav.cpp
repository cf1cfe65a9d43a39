/*
 * Writes 16-bit PCM WAV files piece by piece. open() puts down a 44-byte header with an empty data
 * size, each write appends samples and counts frames, and close() goes back to the start to fill
 * in the real sizes. Float samples are converted and then take the same path as integers.
 */
#include "engine/audio/wav.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace moat {

namespace {
void put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xff);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, uint32_t v) {
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; i++) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xff);
}
// The RIFF size leaves out its own first 8 bytes, so it is the other 36 header bytes plus the
// data. For 44.1 kHz stereo the byte rate is 44100 * 2 * 2 = 176400 and a frame is 4 bytes.
void header(unsigned char* h, int channels, int rate, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, static_cast<uint16_t>(channels));
    put32(h + 24, static_cast<uint32_t>(rate));
    put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    put16(h + 32, static_cast<uint16_t>(channels * 2));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}
}  // namespace

bool WavWriter::open(const std::string& path, int channels, int sampleRate, std::string& error) {
    // Finishes an earlier file first, so one writer can be used again.
    close();
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    m_channels = channels;
    m_rate = sampleRate;
    m_frames = 0;
    unsigned char h[44];
    header(h, channels, sampleRate, 0);
    std::fwrite(h, 1, sizeof h, m_file);
    return true;
}

void WavWriter::write(const int16_t* samples, size_t frames) {
    if (!m_file || frames == 0) return;
    const size_t n = frames * static_cast<size_t>(m_channels);
    // WAV is little-endian, as is every machine we build for; convert byte by byte anyway so the file is
    // right everywhere.
    std::vector<unsigned char> bytes(n * 2);
    for (size_t i = 0; i < n; i++) put16(&bytes[2 * i], static_cast<uint16_t>(samples[i]));
    std::fwrite(bytes.data(), 1, bytes.size(), m_file);
    m_frames += frames;
}

void WavWriter::writeFloat(const float* samples, size_t frames) {
    const size_t n = frames * static_cast<size_t>(m_channels);
    m_scratch.resize(n);
    for (size_t i = 0; i < n; i++) {
        float v = samples[i];
        // Clamped first, because an overdriven mix would not fit 16 bits. 1.0 becomes 32767 and
        // -1.0 becomes -32767.
        v = v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
        m_scratch[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
    }
    write(m_scratch.data(), frames);
}

void WavWriter::close() {
    if (!m_file) return;
    const uint64_t bytes64 = m_frames * static_cast<uint64_t>(m_channels) * 2;
    // The header sizes are 32-bit, and the cap leaves room for the 36 that header() adds, so the
    // sum cannot wrap round.
    const uint32_t bytes = bytes64 > 0xffffffd0ull ? 0xffffffd0u : static_cast<uint32_t>(bytes64);
    unsigned char h[44];
    std::fseek(m_file, 0, SEEK_SET);
    header(h, m_channels, m_rate, bytes);
    std::fwrite(h, 1, sizeof h, m_file);
    std::fclose(m_file);
    m_file = nullptr;
}

bool writeWavFile(const std::string& path, const AudioClip& clip, std::string& error) {
    WavWriter w;
    if (!w.open(path, 1, clip.sampleRate(), error)) return false;
    w.writeFloat(clip.samples().data(), clip.frames());
    w.close();
    return true;
}

}  // namespace moat
