/*
 * Turns the argument list into a filled Options and tells the caller whether to run, exit or
 * report an error. A single pass matches each argument against a chain of option names, and the
 * helpers for option values move the same index forward, so the loop goes on after whatever an
 * option has consumed. Only when all arguments are read are the options checked against each
 * other, so their order on the command line does not decide which combinations are refused. The
 * first problem found ends the parse with one reason in the error string.
 */
#include "app/cmdline.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/trace/trace.h"

namespace moat {

// The text is kept by hand beside the parser's chain of names, so an option added there has to be
// added here too. runMain prints it for --help, and also ahead of the reason when the parse fails.
std::string usage() {
    return "usage: moathouse [--headless] [--seconds N] [--seed S] [--scene NAME] [--script FILE] [--autoplay gate|car]\n"
           "                 [--trace FILE] [--trace-cats LIST] [--prefs-dir DIR] [--audio auto|none]\n"
           "                 [--audio-out FILE.wav] [--screenshot SECONDS FILE] [--record-inputs FILE]\n"
           "                 [--replay FILE] [--help] [--version]\n"
           "\n"
           "  --headless           run without window or sound, as fast as possible\n"
           "  --seconds N          stop after N seconds of run time (headless default: 10)\n"
           "  --seed S             seed the random draws (a whole number)\n"
           "  --scene NAME         start in this scene instead of the splash\n"
           "  --script FILE        timed inputs to play (see docs/script.md)\n"
           "  --autoplay gate|car  the game plays itself out through that way out, printing what it does\n"
           "                       (starts in the house; see docs/autoplay.md)\n"
           "  --trace FILE         write the event trace as JSON lines\n"
           "  --trace-cats LIST    comma-separated trace categories (scene,obj,seq,prefs,ui,anim,audio,game,\n"
           "                       physics,nav or all)\n"
           "  --prefs-dir DIR      keep the stored settings in DIR (also MOATHOUSE_PREFS_DIR)\n"
           "  --audio auto|none    sound device; none forces silence\n"
           "  --audio-out FILE     record what the run sounds like to a wave file\n"
           "  --screenshot S FILE  write a PNG of the screen after S seconds (repeatable)\n"
           "  --record-inputs FILE write what the player does in the window (keys, mouse, touches, pad) with\n"
           "                       the seed and settings, in steady frames of 1/60 s, so the run can be replayed\n"
           "  --replay FILE        play a recording headless, as the recorded run went, and check its trace hash\n"
           "  --help               show this text\n"
           "  --version            show the version\n";
}

namespace {
// Writes out even when it returns false, so the result counts only on true. Fractions and
// exponents pass: "1.5" and "2e1" (20) are both taken.
bool parseSeconds(const std::string& s, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number look bad.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // An empty string leaves end on the terminator, just as a full parse does, hence the separate
    // test. "5s" stops at the s, "1e999" sets errno, and "inf" and "nan" parse without an error
    // but are not finite.
    return !s.empty() && *end == '\0' && errno == 0 && std::isfinite(out) && out >= 0;
}
bool parseSeed(const std::string& s, uint64_t& out) {
    // Digits only: strtoull would skip leading blanks and wrap a minus sign round to a huge seed.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    // After the digit check only the range can fail: 18446744073709551615 is accepted, and one
    // more sets errno.
    return *end == '\0' && errno == 0;
}
}  // namespace

// The first element is already taken as an option, so args must not hold the program's name.
// Options are stored as they are met: after an Error, o may be partly filled, and a repeated
// option overwrites its earlier value, except --screenshot, which adds to a list.
ParseResult parseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        // Captures i by reference, so taking a value also moves the main loop past it. The
        // reference a stays on the option itself, which lets the messages name it after i has
        // moved.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--trace --headless" names a
            // trace file called --headless.
            v = args[++i];
            return true;
        };
        // An empty value would read as "not given": it is refused instead.
        auto nonEmpty = [&](std::string& v) {
            if (!value(v)) return false;
            if (v.empty()) error = a + " needs a value, not an empty one";
            return !v.empty();
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--seconds") {
            if (!value(v)) return ParseResult::Error;
            if (!parseSeconds(v, o.seconds)) {
                error = "--seconds needs a number of seconds of 0 or more, not '" + v + "'";
                return ParseResult::Error;
            }
        } else if (a == "--seed") {
            if (!value(v)) return ParseResult::Error;
            if (!parseSeed(v, o.seed)) {
                error = "--seed needs a whole number of 0 or more, not '" + v + "'";
                return ParseResult::Error;
            }
            // Seed 0 is valid and also the default, so this flag is what tells a given seed from
            // none; without it runMain seeds from the clock.
            o.seedGiven = true;
        } else if (a == "--scene") {
            if (!nonEmpty(o.scene)) return ParseResult::Error;
        } else if (a == "--script") {
            if (!nonEmpty(o.script)) return ParseResult::Error;
        } else if (a == "--autoplay") {
            if (!value(o.autoplay)) return ParseResult::Error;
            if (o.autoplay != "gate" && o.autoplay != "car") {
                error = "--autoplay takes gate or car, not '" + o.autoplay + "'";
                return ParseResult::Error;
            }
        } else if (a == "--trace") {
            if (!nonEmpty(o.trace)) return ParseResult::Error;
        } else if (a == "--trace-cats") {
            if (!value(o.traceCats)) return ParseResult::Error;
            uint32_t mask;
            std::string bad;
            // Parsed here only to refuse a bad name early. The mask is dropped, and runMain parses
            // the stored list again once the engine exists.
            if (!parseTraceCats(o.traceCats, mask, bad)) {
                error = "--trace-cats: unknown category '" + bad + "'";
                return ParseResult::Error;
            }
        } else if (a == "--prefs-dir") {
            if (!value(o.prefsDir)) return ParseResult::Error;
            if (o.prefsDir.empty()) {
                error = "--prefs-dir needs a folder";
                return ParseResult::Error;
            }
        } else if (a == "--audio") {
            if (!value(o.audio)) return ParseResult::Error;
            if (o.audio != "auto" && o.audio != "none") {
                error = "--audio takes auto or none, not '" + o.audio + "'";
                return ParseResult::Error;
            }
        } else if (a == "--audio-out") {
            if (!nonEmpty(o.audioOut)) return ParseResult::Error;
        } else if (a == "--record-inputs") {
            if (!nonEmpty(o.recordInputs)) return ParseResult::Error;
        } else if (a == "--replay") {
            if (!nonEmpty(o.replay)) return ParseResult::Error;
        } else if (a == "--screenshot") {
            // Both values must exist before either is read: with the option at index 0, args needs
            // at least 3 elements.
            if (i + 2 >= args.size()) {
                error = "--screenshot needs seconds and a file";
                return ParseResult::Error;
            }
            double t;
            if (!parseSeconds(args[i + 1], t)) {
                error = "--screenshot needs a time in seconds, not '" + args[i + 1] + "'";
                return ParseResult::Error;
            }
            o.screenshots.push_back({t, args[i + 2]});
            i += 2;
        } else {
            error = "unknown option '" + a + "'";
            return ParseResult::Error;
        }
    }
    // At this point headless is true only if it was asked for, since --replay turns it on further
    // down. Help and version are let through because they draw nothing.
    if (o.headless && !o.screenshots.empty() && !o.help && !o.version) {
        // A headless run draws nothing, so it has no picture to keep: say so rather than run without it.
        error = "--screenshot needs a window and cannot be used with --headless (on a machine without a display, run "
                "under xvfb-run)";
        return ParseResult::Error;
    }
    // Comes before the clash checks, so "--help --replay f --seed 1" still shows the help. A bad
    // option anywhere in the list has already been refused by the loop.
    if (o.help || o.version) return ParseResult::Exit;
    // A recording is of a player in a window, on its own; a replay brings its own seed, scene and inputs.
    if (!o.recordInputs.empty()) {
        // Only the first clash in this order is reported. The text is the tail of the message
        // below.
        const char* clash = o.headless ? "--headless (there is no player to record)"
                            : !o.script.empty() ? "--script (record the player alone)"
                            : !o.autoplay.empty() ? "--autoplay (record the player alone)"
                            : !o.replay.empty() ? "--replay"
                                                : nullptr;
        if (clash) {
            error = std::string("--record-inputs cannot be used with ") + clash;
            return ParseResult::Error;
        }
    }
    if (!o.replay.empty()) {
        // Tests seedGiven and not the seed's value, so "--seed 0" is refused as well.
        // --record-inputs needs no entry, as the block above has already refused that pair.
        const char* clash = !o.script.empty() ? "--script" : !o.autoplay.empty() ? "--autoplay"
                            : o.seedGiven ? "--seed" : !o.scene.empty() ? "--scene"
                            : !o.screenshots.empty()               ? "--screenshot"
                            : !o.prefsDir.empty()                  ? "--prefs-dir"
                                                                   : nullptr;
        if (clash) {
            error = std::string("--replay cannot be used with ") + clash +
                    ": the recording brings its own seed, scene, settings and inputs";
            return ParseResult::Error;
        }
        // Set last, so the checks above see only what was typed. runMain opens no window because
        // of it and gets to its replay branch, which lies after the return of the windowed one.
        o.headless = true;
    }
    return ParseResult::Run;
}

}  // namespace moat
