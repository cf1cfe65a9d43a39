#pragma once
// The ads the game ships with: offline house interstitials. Showing one puts a full-screen card over
// everything with a close button, and reports opened and shown; closing it (or the card going with
// its scene) reports closed, so the game that paused for it always resumes. Before it is started
// (which waits for the player's privacy answer on a first launch) a load fails.
#include "game/core/ad_service.h"

namespace moat {

class Engine;
class GameObject;

class HouseCardAdService : public AdService {
public:
    static constexpr int kSortOrder = 1000;  // over every other canvas

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return m_ready; }
    void showInterstitial() override;

    bool showing() const { return m_showing; }
    // Closes the card as its button does (keys, tests).
    void close();

private:
    friend class HouseAdCard;
    void cardGone();

    GameObject* m_card = nullptr;
    bool m_ready = false;
    bool m_showing = false;
};

}  // namespace moat
