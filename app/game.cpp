#include "app/game.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "engine/input/input_recording.h"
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

// A replay keeps its settings in a folder of its own, so the player's stored settings are never
// touched; the folder goes when the replay ends.
struct ReplayFolder {
    std::string path;
    bool make(std::string& error) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/moathouse-replay-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a folder for the replay's settings in " + pattern.substr(0, pattern.rfind('/'));
            return false;
        }
        path = pattern;
        return true;
    }
    ~ReplayFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// How long a replay plays past its last input when the recorded run did not finish (a crash): long
// enough to come to what happened next.
constexpr double kReplayPastCutSeconds = 30.0;

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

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
    InputRecording replay;
    ReplayFolder replayFolder;
    if (!opt.replay.empty()) {
        if (!loadInputRecording(opt.replay, replay, error)) {
            err << "moathouse: cannot replay: " << error << "\n";
            return 2;
        }
        if (!replayFolder.make(error) || !writeReplaySettings(replay, replayFolder.path, error)) {
            err << "moathouse: cannot replay: " << error << "\n";
            return 1;
        }
        opt.scene = replay.scene;
        script = std::move(replay.events);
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
    const bool replaying = !opt.replay.empty(), recording = !opt.recordInputs.empty();
    if (replaying) {
        cfg.seed = replay.seed;
        cfg.prefsFolder = replayFolder.path;
    }
    Engine engine(cfg);
    // The settings as this run found them, before anything of the game has run.
    const std::map<std::string, int32_t> settingsAtStart = engine.prefs().values();
    // A recorded run and its replay form every trace line from here on, for the hash they compare.
    if (recording || replaying) engine.trace().hashLines(true);

    if (!opt.trace.empty()) {
        if (!engine.trace().openFile(opt.trace, error)) {
            err << "moathouse: " << error << "\n";
            return 2;
        }
    }
    if (!opt.traceCats.empty()) {
        uint32_t mask = 0;
        std::string bad;
        parseTraceCats(opt.traceCats, mask, bad);
        engine.trace().setCategories(mask);
    } else if (replaying && replay.traceCats) {
        engine.trace().setCategories(replay.traceCats);  // the categories the recorded hash covers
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
    double lastInput = script.empty() ? 0.0 : script.back().time;
    auto& player = engine.addService<ScriptPlayer>(std::move(script));
    player.setSink(&input);
    Autopilot* autopilot = nullptr;
    if (!opt.autoplay.empty()) {
        Escape escape = Escape::Gate;
        parseEscape(opt.autoplay, escape);
        autopilot = &engine.addService<Autopilot>(escape, &input, &out);
    }
    // The replay of a window run takes the mouse as the window did (captured for looking).
    if (replaying) input.setWindowed(true);
    InputRecorder* recorder = nullptr;
    if (recording) {
        InputRecording header;
        header.seed = cfg.seed;
        header.scene = first;
        header.settings = settingsAtStart;
        header.controls = readFile(Input::configPath(cfg.prefsFolder));
        header.traceCats = engine.trace().categories();
        recorder = &engine.addService<InputRecorder>();
        if (!recorder->open(opt.recordInputs, header, error)) {
            err << "moathouse: " << error << "\n";
            return 2;
        }
    }

    loadSteps.push_back([&engine, first] { engine.loadSceneNow(first); });
    if (!kLoadInTurns || opt.headless) runLoadSteps(loadSteps);
    if (!opt.headless) {
        RunOptions ro;
        ro.loadSteps = std::move(loadSteps);
        ro.onLoadProgress = web::reportLoadProgress;
        ro.onEvent = [&input](const SDL_Event& e) { input.handleEvent(e); };
        ro.maxSeconds = opt.seconds;
        // A scripted or recorded run in a window steps like a headless one, so it plays the same way.
        if (scripted || recording) ro.fixedDelta = kHeadlessFrame;
        ro.screenshotFolder = cfg.prefsFolder;
        // F12 from the keyboard and `key f12` from a script take the same picture.
        ro.screenshotKey = [&input] { return input.keyDown("f12"); };
        runWindowed(engine, window, &renderer, ro);
        engine.service<Audio>().finishRecording();
        bool ok = engine.trace().finish(error);
        if (!ok) err << "moathouse: " << error << "\n";
        if (recorder) {
            if (!recorder->finish(engine.time().frameCount(), engine.trace().hash(), error)) {
                err << "moathouse: " << error << "\n";
                ok = false;
            } else {
                out << "moathouse: recorded " << engine.time().frameCount() << " frames to " << opt.recordInputs
                    << " (trace hash " << std::hex << engine.trace().hash() << std::dec
                    << "); play it again with: moathouse --replay " << opt.recordInputs << "\n";
            }
        }
        return ok ? 0 : 1;
    }
    if (replaying) {
        // The recorded frames, no more (the game may quit sooner, as it did when recorded). A run that
        // did not finish is played past its last input, to come to what happened next.
        if (!replay.ended) {
            err << "moathouse: " << opt.replay << " has no end line (the recorded run did not finish); playing "
                << kReplayPastCutSeconds << " s past its last input\n";
            engine.runFor(lastInput + kReplayPastCutSeconds, kHeadlessFrame);
        } else {
            while (engine.time().frameCount() < replay.frames && !engine.app().quitRequested()) engine.frame(kHeadlessFrame);
        }
        engine.service<Audio>().finishRecording();
        if (!engine.trace().finish(error)) {
            err << "moathouse: " << error << "\n";
            return 1;
        }
        out << "moathouse: replayed " << engine.time().frameCount() << " frames, " << engine.time().frameTime()
            << " s of game time in scene " << engine.scene().activeSceneName() << ", seed " << cfg.seed
            << ", trace hash " << std::hex << engine.trace().hash() << std::dec << "\n";
        if (!replay.ended) return 0;
        if (engine.trace().categories() != replay.traceCats) {
            out << "moathouse: the trace categories differ from the recording's, so the hashes cannot be compared\n";
            return 0;
        }
        if (engine.trace().hash() != replay.hash || engine.time().frameCount() != replay.frames) {
            err << "moathouse: the replay went another way than the recorded run: " << engine.time().frameCount()
                << " frames, trace hash " << std::hex << engine.trace().hash() << "; recorded " << std::dec
                << replay.frames << " frames, trace hash " << std::hex << replay.hash << std::dec << "\n";
            return 1;
        }
        out << "moathouse: the replay matches the recorded run\n";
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
