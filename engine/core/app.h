#pragma once
// Application services: the scene registry and deferred loading, quitting, opening web pages and the
// frame-rate settings.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace moat {

class Scene;
class Engine;

using SceneBuilder = std::function<void(Engine&)>;

class App {
public:
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return m_scenes.count(name) != 0; }
    std::vector<std::string> sceneNames() const;
    // Carried out at the end of the frame. An unknown name is refused (returns false).
    bool loadScene(const std::string& name);
    const std::string& pendingScene() const { return m_pending; }
    const SceneBuilder* builder(const std::string& name) const;
    void clearPending() { m_pending.clear(); }

    void quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    // Opens a web page in the system browser. Only http and https addresses without spaces or control
    // characters are passed on, and never through a shell. Returns whether it was passed on.
    bool openURL(const std::string& url);
    static bool safeURL(const std::string& url);
    // The window layer plugs in the real opener; headless runs record the request only.
    void setURLOpener(std::function<bool(const std::string&)> opener) { m_opener = std::move(opener); }
    const std::vector<std::string>& openedURLs() const { return m_opened; }

    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    int vSyncCount() const { return m_vSync; }
    void setVSyncCount(int n) { m_vSync = n; }
    // The display's refresh rate; 0 (unknown) reads as 60.
    int refreshRate() const { return m_refreshRate > 0 ? m_refreshRate : 60; }
    void setRefreshRate(int hz) { m_refreshRate = hz; }
    int screenWidth() const { return m_width; }
    int screenHeight() const { return m_height; }
    void setScreenSize(int w, int h) {
        m_width = w;
        m_height = h;
    }
    bool headless() const { return m_headless; }
    void setHeadless(bool h) { m_headless = h; }

private:
    std::map<std::string, SceneBuilder> m_scenes;
    std::string m_pending;
    bool m_quit = false;
    std::function<bool(const std::string&)> m_opener;
    std::vector<std::string> m_opened;
    int m_targetFrameRate = -1;
    int m_vSync = 1;
    int m_refreshRate = 60;
    int m_width = 1280, m_height = 720;
    bool m_headless = true;
};

}  // namespace moat
