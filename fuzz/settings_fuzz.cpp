// The settings file reader: any bytes at all read without harm, and what it keeps is written and read
// back to the very same values with no damaged line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/prefs/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, int32_t> first;
    const int damaged = moat::Prefs::parse(std::string(reinterpret_cast<const char*>(data), size), first);
    if (damaged < 0) std::abort();
    std::string written;
    for (const auto& [k, v] : first) {
        if (!moat::Prefs::validKey(k)) std::abort();  // a key that could not be written back
        written += k + "=" + std::to_string(v) + "\n";
    }
    std::map<std::string, int32_t> again;
    if (moat::Prefs::parse(written, again) != 0 || again != first) std::abort();
    return 0;
}
