#pragma once
// The on/off options of the menu and the game: each shows its stored value when it starts and stores
// a change the moment it is made, so the next launch shows it again.
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/stored_settings.h"

namespace moat {

class GameObject;
class Toggle;
class AudioSource;

// The stored settings a toggle edits, in one place for the toggles below.
class StoredToggle : public Behaviour {
public:
    Ref<Toggle> m_Toggle;

    void start() override;

protected:
    // What the toggle shows for the stored value at start: 1 on, 0 off, -1 leave it.
    virtual int shownAtStart() const = 0;
    virtual void changed(bool on) = 0;
    void showOn(bool on);
};

// Nightmare look: the menu image and which music plays.
class nightmareOnOff : public StoredToggle {
public:
    Ref<GameObject> musicHolder, NightmareMusicHolder, imageHolder;
    void update() override;

protected:
    int shownAtStart() const override;
    void changed(bool on) override;
};

// The menu's music toggle: on is "musikOnOff" 0; it shows the holder of the current look.
class stopMusicMenu : public StoredToggle {
public:
    Ref<GameObject> musicHolder, musicHolderNightmare;

protected:
    int shownAtStart() const override;
    void changed(bool on) override;
};

// The game's music toggle; turning it off hides both holders.
class musicOnOffInGame : public StoredToggle {
public:
    Ref<GameObject> musicHolder, NightmareMusicHolder;

protected:
    int shownAtStart() const override;
    void changed(bool on) override;
};

class ClickOnOffMusic : public StoredToggle {
public:
    Ref<GameObject> musicHolder;
    void start() override;

protected:
    int shownAtStart() const override;
    void changed(bool on) override;
};

class ShowIntroOrNot : public StoredToggle {
protected:
    int shownAtStart() const override;
    void changed(bool on) override;
};

// Fog and two locks: on stores 1 unless "fogOnExtreme" holds them; the toggle then still shows on.
class FogOnOff : public StoredToggle {
public:
    bool fogOnOff = false;
    void update() override;

protected:
    virtual const stored::Key& key() const { return stored::fogOnOff; }
    int shownAtStart() const override;
    void changed(bool on) override;
};

class LocksOnOff : public FogOnOff {
public:
    bool twoLocksOnOff = false;

protected:
    const stored::Key& key() const override { return stored::twoLocksOnOff; }
};

// Low and high quality, as two toggles of which the one just chosen is locked.
class graphicsSettings : public Behaviour {
public:
    Ref<Toggle> lowQualityToggle, highQualityToggle;
    bool lowOn = false, highOn = false;

    void start() override;
    void SetLowQuality();
    void SetHighQuality();
};

// The game scene applies the stored quality when it starts.
class setGameQuality : public Behaviour {
public:
    void start() override;
};

// Shows the music holder exactly while music is on.
class musicControll : public Behaviour {
public:
    Ref<GameObject> musicHolder;
    void start() override;
};

// A music source of its own, played or stopped by the stored setting.
class stopMusik : public Behaviour {
public:
    bool musicOnOff = false;
    void start() override;
    void turnOn();
    void turnOff();
};

}  // namespace moat
