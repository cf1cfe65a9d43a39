/*
 * Hands the UI either a loaded font or a null one with the error text, and returns which it was.
 */
#include "content/assets/fonts/fonts.h"

#include <cstdio>

#include "engine/ui/font.h"
#include "engine/ui/ui.h"

namespace moat {

bool installUIFont(UI& ui) {
    std::string error;
    auto font = loadUIFont(error);
    if (!font) {
        std::fprintf(stderr, "moathouse: %s\n", error.c_str());
        ui.setFont(nullptr, error);
        return false;
    }
    ui.setFont(std::move(font));
    return true;
}

}  // namespace moat
