/*
 * Turns the text of links.ini into the addresses the menu opens. load() fetches the text and
 * parse() overwrites the built-in defaults line by line, so a bad line costs only its own entry
 * and leaves a warning.
 */
#include "game/frontend/web_links.h"

#include <fstream>
#include <sstream>

namespace moat {

namespace {
std::string trim(const std::string& s) {
    // The '\r' is trimmed too, so files with Windows line ends give clean values.
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

WebLinks WebLinks::parse(const std::string& text) {
    WebLinks links;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count as well, so a warning names the line as an editor shows
        // it.
        n++;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=' only: "videoURL = a?b=c" gives the key "videoURL" and the value
        // "a?b=c". If a key appears twice, the later non-empty value wins.
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            links.warnings.push_back("links.ini line " + std::to_string(n) + ": no '=', skipped");
            continue;
        }
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        std::string* slot = key == "moreGamesURL" ? &links.moreGamesURL
                            : key == "videoURL"   ? &links.videoURL
                            : key == "infoURL"    ? &links.infoURL
                                                  : nullptr;
        if (!slot) {
            links.warnings.push_back("links.ini line " + std::to_string(n) + ": unknown key '" + key + "'");
        } else if (value.empty()) {
            links.warnings.push_back("links.ini line " + std::to_string(n) + ": empty address, default kept");
        } else {
            *slot = value;
        }
    }
    return links;
}

WebLinks WebLinks::load(const std::string& folder) {
    if (folder.empty()) return {};
    std::ifstream f(folder + "/" + kFileName);
    // A file that cannot be opened gives the defaults without a warning.
    if (!f) return {};
    std::stringstream ss;
    ss << f.rdbuf();
    return parse(ss.str());
}

}  // namespace moat
