#pragma once
// What the game tells the web page it runs in. On the desktop these do nothing.
namespace moat::web {

// How far the game's data are made, 0..1, for the page's loading bar (1 hides it).
void reportLoadProgress(double done);

// Stored files were written: the browser's copy (IndexedDB) is brought up to date, so they survive a
// reload of the page.
void persistStorage();

}  // namespace moat::web
