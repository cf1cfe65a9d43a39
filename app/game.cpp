#include "app/game.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "app/cmdline.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/content.h"
#include "engine/anim/animation_system.h"
#include "engine/app/engine.h"
#include "engine/app/script.h"
#include "engine/audio/audio.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"

namespace moat {

namespace {
constexpr double kHeadlessDefaultSeconds = 10.0;
constexpr double kHeadlessFrame = 1.0 / 60.0;

// Records script inputs when no input service takes them (the engine-only demo).
class LoggingSink : public ScriptSink {
public:
    void scriptStick(float, float) override {}
    void scriptLook(float, float) override {}
    void scriptPress(const std::string&, double) override {}
    void scriptKey(const std::string&, bool) override {}
};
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

    EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.seed = opt.seedGiven ? opt.seed
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    cfg.prefsFolder = Prefs::defaultFolder(opt.prefsDir);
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

    // The services, in the order their phases need them (each also has its own order()).
    engine.addService<Physics>();
    engine.addService<Navigation>();
    engine.addService<AnimationSystem>();
    const AudioMode audioMode = (opt.headless || opt.audio == "none") ? AudioMode::None : AudioMode::Auto;
    engine.addService<Audio>(audioMode, opt.audioOut);
    sounds::bank();  // every sound is made now, at load, not on its first play

    registerContent(engine);
    std::string first = opt.scene.empty() ? firstScene() : opt.scene;
    if (!engine.app().hasScene(first)) {
        std::string known;
        for (auto& n : engine.app().sceneNames()) known += (known.empty() ? "" : ", ") + n;
        err << usage() << "\nmoathouse: unknown scene '" << first << "' (known: " << known << ")\n";
        return 2;
    }

    auto& player = engine.addService<ScriptPlayer>(std::move(script));
    LoggingSink fallbackSink;
    player.setSink(&fallbackSink);

    if (!opt.headless) {
        err << "moathouse: the window layer is not part of this build yet; run with --headless\n";
        return 1;
    }

    engine.loadSceneNow(first);
    double seconds = opt.seconds >= 0 ? opt.seconds : kHeadlessDefaultSeconds;
    engine.runFor(seconds, kHeadlessFrame);
    engine.service<Audio>().finishRecording();
    engine.trace().flush();
    out << "moathouse: ran " << engine.time().frameCount() << " frames, " << engine.time().frameTime()
        << " s of game time in scene " << engine.scene().activeSceneName() << ", seed " << cfg.seed
        << ", trace hash " << std::hex << engine.trace().hash() << std::dec << "\n";
    return 0;
}

}  // namespace moat
