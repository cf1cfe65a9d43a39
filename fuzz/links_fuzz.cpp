// links.ini: any bytes give three addresses (read or default) and one warning per skipped line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/frontend/web_links.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const moat::WebLinks l = moat::WebLinks::parse(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string* u : {&l.moreGamesURL, &l.videoURL, &l.infoURL})
        if (u->find('\n') != std::string::npos) std::abort();  // one line of the file, never two
    for (const std::string& w : l.warnings)
        if (w.rfind("links.ini line ", 0) != 0) std::abort();
    return 0;
}
