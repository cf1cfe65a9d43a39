#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable, with a fullscreen toggle, and
// the loop that runs the engine in it (events, frame, swap, pacing).
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

namespace moat {

class Engine;
class Renderer;

struct WindowOptions {
    std::string title = "Moathouse";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its GL context current. On failure returns false with the reason
    // (no display, no OpenGL 3.3) and leaves nothing open.
    bool open(const WindowOptions& options, std::string& error);
    void close();
    bool isOpen() const { return m_window != nullptr; }
    bool hasContext() const { return m_context != nullptr; }

    void swap();
    // 0: no vertical sync; 1 or more: wait for that many refreshes (as far as the driver allows).
    void setVSync(int count);
    int vSync() const { return m_vsync; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!m_fullscreen); }
    bool fullscreen() const { return m_fullscreen; }
    void size(int& w, int& h) const;
    void drawableSize(int& w, int& h) const;
    // The display's refresh rate in Hz, 0 if unknown.
    int refreshRate() const;
    SDL_Window* sdlWindow() const { return m_window; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_fullscreen = false;
    int m_vsync = -1;
    bool m_ownsVideo = false;
};

struct RunOptions {
    // Every SDL event, after the window's own handling (quit, resize, fullscreen, screenshot keys).
    std::function<void(const SDL_Event&)> onEvent;
    // Stop after this much time (< 0: until quit): run time with a fixed frame time, else real time.
    double maxSeconds = -1;
    // > 0: feed the engine this fixed frame time instead of the measured one (repeatable runs).
    double fixedDelta = 0;
    // Where F12 writes its screenshots.
    std::string screenshotFolder = ".";
    // Work done in the window's first turns, one step a turn, before the engine's frames: the game's
    // data are made while the window (or the browser's page) stays responsive and shows the progress.
    std::vector<std::function<void()>> loadSteps;
    // After each load step, the part of them done (0..1].
    std::function<void(double)> onLoadProgress;
    // Asked after every frame: true takes a screenshot as F12 does. Given, it replaces the window's own
    // F12 check, so that a key from a script or a remapped key takes the picture too.
    std::function<bool()> screenshotKey;
};

// Connects the app to the window (web pages through SDL_OpenURL, refresh rate, screen size) and runs
// frames until the game quits: poll events, Engine::frame, swap, then wait for the target frame rate.
// The renderer (may be null) takes F12 screenshots. Returns the number of frames run.
long long runWindowed(Engine& engine, Window& window, Renderer* renderer, const RunOptions& options = {});

// The F12 file name for a moment: "moathouse-YYYYMMDD-HHMMSS-N.png" in `folder`.
std::string screenshotFileName(const std::string& folder, int counter);

}  // namespace moat
