#include "engine/render/window.h"

#include "engine/render/gl.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/system_allocations.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#if defined(MOAT_LEAK_CHECKS) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace moat {

void keepGlDriverLoaded() {
#if defined(MOAT_LEAK_CHECKS) && !defined(__EMSCRIPTEN__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "/dri/") && std::strstr(name, "_dri.so"))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

Window::~Window() { close(); }

bool Window::open(const WindowOptions& options, std::string& error) {
    close();
    SystemAllocations system;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() +
                " (is a display available? set DISPLAY, or run with --headless)";
        return false;
    }
    m_ownsVideo = true;
#ifdef __EMSCRIPTEN__
    // WebGL 2, which SDL offers as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    if (!m_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError() +
                " (the graphics driver is too old; install libgl1-mesa-dri for software drawing)";
        close();
        return false;
    }
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is version " + std::to_string(epoxy_gl_version()) + ", 33 or newer is needed";
        close();
        return false;
    }
#endif
    keepGlDriverLoaded();
    m_fullscreen = options.fullscreen;
    setVSync(1);
    return true;
}

void Window::close() {
    if (m_context) SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
    if (m_window) SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_ownsVideo = false;
    // Matches no count the loop would normally ask for, so open()'s setVSync(1) reaches SDL for a
    // new context instead of being skipped as unchanged.
    m_vsync = -1;
}

void Window::swap() {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

// Runs every frame, so an unchanged count returns early. The swap interval is never above 1: a
// count of 2 is reached by the sleep in runWindowed, for example 60 Hz / 2 = 30 frames per second.
void Window::setVSync(int count) {
    if (!m_context || count == m_vsync) return;
    m_vsync = count;
    SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}

void Window::setFullscreen(bool on) {
    if (!m_window) return;
    // The flag follows only a successful switch, so the next toggle starts from the mode really in
    // use.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) m_fullscreen = on;
}

void Window::size(int& w, int& h) const {
    w = h = 0;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
}

void Window::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &w, &h);
}

int Window::refreshRate() const {
    if (!m_window) return 0;
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(m_window);
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return 0;
    return mode.refresh_rate;
}

// The stamp has a resolution of one second, so the counter keeps two shots within the same second
// apart. An empty folder gives "./", and "shots" gives "shots/".
std::string screenshotFileName(const std::string& folder, int counter) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string dir = folder.empty() ? "." : folder;
    if (dir.back() != '/') dir += '/';
    return dir + "moathouse-" + stamp + "-" + std::to_string(counter) + ".png";
}

namespace {

// One turn of the window's loop: events, one engine frame, the swap. Shared by the desktop loop, which
// paces itself, and the browser's, which the page's animation frames pace.
struct WindowLoop {
    using Clock = std::chrono::steady_clock;
    Engine& engine;
    Window& window;
    Renderer* renderer;
    const RunOptions& options;
    Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    long long frames = 0;
    int shots = 0;
    size_t loadStep = 0;

    // False once the run is over (quit, or its time is up).
    bool turn() {
        App& app = engine.app();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) {
                app.quit();
            } else if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                app.setScreenSize(ev.window.data1, ev.window.data2);
            } else if (ev.type == SDL_KEYDOWN && !ev.key.repeat) {
                const SDL_Keycode k = ev.key.keysym.sym;
                const bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
                if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) window.toggleFullscreen();
                if (k == SDLK_F12 && renderer && !options.screenshotKey)
                    renderer->requestScreenshot(screenshotFileName(options.screenshotFolder, ++shots));
            }
            if (options.onEvent) options.onEvent(ev);
        }
        if (app.quitRequested()) return false;

        // The game's data are made one step a turn, so that a page can show how far it has come.
        if (loadStep < options.loadSteps.size()) {
            options.loadSteps[loadStep++]();
            if (options.onLoadProgress) options.onLoadProgress(static_cast<double>(loadStep) / options.loadSteps.size());
            last = Clock::now();
            return true;
        }

        window.setVSync(app.vSyncCount());
        const Clock::time_point now = Clock::now();
        double delta = options.fixedDelta > 0 ? options.fixedDelta : std::chrono::duration<double>(now - last).count();
        last = now;
        engine.frame(delta);
        if (renderer && options.screenshotKey && options.screenshotKey())
            renderer->requestScreenshot(screenshotFileName(options.screenshotFolder, ++shots));
        window.swap();
        frames++;

        // A run of fixed frames counts its own time, as a headless run does, so a scripted run in a
        // slow window still reaches its screenshots and its end; otherwise the wall clock counts.
        const double ran = options.fixedDelta > 0 ? engine.time().unscaledTime()
                                                  : std::chrono::duration<double>(Clock::now() - start).count();
        return !(options.maxSeconds >= 0 && ran >= options.maxSeconds - 1e-9);
    }
};

void connectApp(App& app, Window& window) {
    app.setURLOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    app.setRefreshRate(window.refreshRate());
    int w, h;
    window.size(w, h);
    app.setScreenSize(w, h);
}

}  // namespace

#ifdef __EMSCRIPTEN__

long long runWindowed(Engine& engine, Window& window, Renderer* renderer, const RunOptions& options) {
    connectApp(engine.app(), window);
    // The browser owns the loop: it calls a turn on each animation frame and never returns here, so
    // everything the caller holds on its stack stays alive for the whole run.
    static WindowLoop* loop = nullptr;
    loop = new WindowLoop{engine, window, renderer, options};
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* l = static_cast<WindowLoop*>(arg);
            if (!l->turn()) emscripten_cancel_main_loop();
        },
        loop, 0, 1);
    return loop->frames;
}

#else

long long runWindowed(Engine& engine, Window& window, Renderer* renderer, const RunOptions& options) {
    using Clock = std::chrono::steady_clock;
    App& app = engine.app();
    connectApp(app, window);
    WindowLoop loop{engine, window, renderer, options};
    Clock::time_point nextDue = loop.start;
    while (loop.turn()) {
        // Pacing: with vertical sync the swap waits for the display where the driver honours it; the
        // same rate is kept here too, for drivers that do not (virtual displays). Without it, the
        // target frame rate, if any.
        double rate = 0;
        if (app.vSyncCount() > 0) rate = static_cast<double>(app.refreshRate()) / app.vSyncCount();
        else if (app.targetFrameRate() > 0) rate = app.targetFrameRate();
        if (rate > 0) {
            const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            nextDue += period;
            const Clock::time_point after = Clock::now();
            if (nextDue < after - period) nextDue = after;  // fell far behind: do not rush to catch up
            if (nextDue > after) std::this_thread::sleep_until(nextDue);
        } else {
            nextDue = Clock::now();
        }
    }
    return loop.frames;
}

#endif

}  // namespace moat
