#include "app/game.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>

#include "app/cmdline.h"
#include "content/ads/house_card_ads.h"
#include "content/assets/asset_cache.h"
#include "content/assets/fonts/fonts.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/script.h"
#include "engine/core/services.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/web.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui.h"
#include "game/autopilot/autopilot.h"
#include "game/core/ad_service.h"
#include "game/frontend/player_settings.h"
#include "game/player/controls.h"

namespace moat {

namespace {
constexpr double kHeadlessDefaultSeconds = 10.0;
constexpr double kAutoplayLongest = 3600.0;
constexpr double kHeadlessFrame = 1.0 / 60.0;

// In the browser the page must stay live while the game's data are made, so the window's loop does
// that work in its first turns; elsewhere it is done before the loop starts.
#ifdef __EMSCRIPTEN__
constexpr bool kLoadInTurns = true;
#else
constexpr bool kLoadInTurns = false;
#endif

// Runs the steps not yet run and forgets them.
void runLoadSteps(std::vector<std::function<void()>>& steps) {
    for (auto& step : steps) step();
    steps.clear();
}

}  // namespace

int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options opt;
    std::string error;
    ParseResult pr = parseCommandLine(args, opt, error);
    if (pr == ParseResult::Error) {
        err << usage() << "\nmoathouse: " << error << "\n";
        return 2;
    }
    if (opt.help) {
        out << usage();
        return 0;
    }
    if (opt.version) {
        out << "moathouse " << MOAT_VERSION << "\n";
        return 0;
    }

    std::vector<ScriptEvent> script;
    if (!opt.script.empty() && !loadScriptFile(opt.script, script, error)) {
        err << "moathouse: bad script: " << error << "\n";
        return 2;
    }

    // The window outlives the engine, so the renderer's GPU objects go while the context exists.
    Window window;
    if (!opt.headless) {
        WindowOptions wo;
        if (!window.open(wo, error)) {
            err << "moathouse: " << error << "\n"
                << "moathouse: to run without a window, use --headless\n";
            return 1;
        }
    }

    EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.seed = opt.seedGiven ? opt.seed
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    cfg.prefsFolder = Prefs::defaultFolder(opt.prefsDir);
    // The painted textures and synthesised sounds are kept in the data folder, so a second launch reads
    // them instead of making them again. The browser keeps its storage for the settings alone.
    if (!kLoadInTurns) assetcache::setFolder(cfg.prefsFolder.empty() ? std::string() : cfg.prefsFolder + "/cache");
    Engine engine(cfg);

    if (!opt.trace.empty()) {
        if (!engine.trace().openFile(opt.trace, error)) {
            err << "moathouse: " << error << "\n";
            return 2;
        }
        if (!opt.traceCats.empty()) {
            uint32_t mask = 0;
            std::string bad;
            parseTraceCats(opt.traceCats, mask, bad);
            engine.trace().setCategories(mask);
        }
    }

    // Every service, headless runs too: without a window nothing is drawn, and headless runs are silent.
    ServiceOptions so;
    so.window = window.isOpen() ? &window : nullptr;
    so.audio = (opt.headless || opt.audio == "none") ? AudioMode::None : AudioMode::Auto;
    so.audioOut = opt.audioOut;
    addStandardServices(engine, so);
    addAdService<HouseCardAdService>(engine);  // the house's own interstitials: a card, offline
    // Every sound is made at load, not on its first play. In the browser that happens in the page's
    // first turns, behind its loading bar; elsewhere now.
    std::vector<std::function<void()>> loadSteps;
    loadSteps.push_back([] { sounds::bank(); });
    if (!kLoadInTurns || opt.headless) runLoadSteps(loadSteps);
    Renderer& renderer = engine.service<Renderer>();
    for (const auto& [seconds, file] : opt.screenshots) renderer.scheduleScreenshot(seconds, file);
    UI& ui = engine.service<UI>();
    Input& input = engine.service<Input>();
    input.setConfig(houseControls());
    input.loadConfig(cfg.prefsFolder);
    if (!opt.headless) {
        installUIFont(ui);
        input.openGamepads();
    }

    registerContent(engine);
    applyPlayerSettings(engine);  // the player's brightness and volumes from the first frame on
    // The autopilot plays the game scene itself, from its first day.
    std::string first = !opt.autoplay.empty() && opt.scene.empty() ? "Scene" : opt.scene.empty() ? firstScene() : opt.scene;
    if (!engine.app().hasScene(first)) {
        std::string known;
        for (auto& n : engine.app().sceneNames()) known += (known.empty() ? "" : ", ") + n;
        err << usage() << "\nmoathouse: unknown scene '" << first << "' (known: " << known << ")\n";
        return 2;
    }

    const bool scripted = !script.empty();
    auto& player = engine.addService<ScriptPlayer>(std::move(script));
    player.setSink(&input);
    Autopilot* autopilot = nullptr;
    if (!opt.autoplay.empty()) {
        Escape escape = Escape::Gate;
        parseEscape(opt.autoplay, escape);
        autopilot = &engine.addService<Autopilot>(escape, &input, &out);
    }

    loadSteps.push_back([&engine, first] { engine.loadSceneNow(first); });
    if (!kLoadInTurns || opt.headless) runLoadSteps(loadSteps);
    if (!opt.headless) {
        RunOptions ro;
        ro.loadSteps = std::move(loadSteps);
        ro.onLoadProgress = web::reportLoadProgress;
        ro.onEvent = [&input](const SDL_Event& e) { input.handleEvent(e); };
        ro.maxSeconds = opt.seconds;
        // A scripted run in a window steps like a headless one, so it plays the same way.
        if (scripted) ro.fixedDelta = kHeadlessFrame;
        ro.screenshotFolder = cfg.prefsFolder;
        // F12 from the keyboard and `key f12` from a script take the same picture.
        ro.screenshotKey = [&input] { return input.keyDown("f12"); };
        runWindowed(engine, window, &renderer, ro);
        engine.service<Audio>().finishRecording();
        if (!engine.trace().finish(error)) {
            err << "moathouse: " << error << "\n";
            return 1;
        }
        return 0;
    }
    // An autoplayed run goes on until the autopilot ends it (at the menu, or stopped), within an hour.
    double seconds = opt.seconds >= 0 ? opt.seconds : autopilot ? kAutoplayLongest : kHeadlessDefaultSeconds;
    engine.runFor(seconds, kHeadlessFrame);
    engine.service<Audio>().finishRecording();
    // The hash stands for the lines of the trace file: if they did not all reach it, there is no hash.
    if (!engine.trace().finish(error)) {
        err << "moathouse: " << error << "\n";
        return 1;
    }
    out << "moathouse: ran " << engine.time().frameCount() << " frames, " << engine.time().frameTime()
        << " s of game time in scene " << engine.scene().activeSceneName() << ", seed " << cfg.seed
        << ", trace hash " << std::hex << engine.trace().hash() << std::dec << "\n";
    // An autoplayed run that did not get out says so in its exit code.
    if (autopilot && !autopilot->finished()) {
        out << "moathouse: the autopilot did not finish within " << seconds << " s\n";
        return 3;
    }
    if (autopilot && !autopilot->won()) return 3;
    return 0;
}

}  // namespace moat
