#pragma once
// The web pages the menu opens, read from "links.ini" in the settings folder (one key=value a line,
// '#' starts a comment). A missing file, key or unreadable line keeps the default; every address
// still goes through the application's opener, which passes on only http and https.
//
//   moreGamesURL  the maker's page of games       default https://moathouse.example/games
//   videoURL      the trailer and video page      default https://moathouse.example/videos
//   infoURL       the information and privacy page default https://moathouse.example/privacy
#include <string>
#include <vector>

namespace moat {

struct WebLinks {
    static constexpr const char* kFileName = "links.ini";
    std::string moreGamesURL = "https://moathouse.example/games";
    std::string videoURL = "https://moathouse.example/videos";
    std::string infoURL = "https://moathouse.example/privacy";
    std::vector<std::string> warnings;

    // From `folder`/links.ini; the defaults when the folder is empty or the file absent.
    static WebLinks load(const std::string& folder);
    static WebLinks parse(const std::string& text);
};

}  // namespace moat
