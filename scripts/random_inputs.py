#!/usr/bin/env python3
"""Random play in the script format (docs/script.md), for soak runs.

    scripts/random_inputs.py --seed 7 --seconds 600 > run.txt

The same seed gives the same script. The inputs are what a restless player does: the stick pushed
about and let go, looks, presses and holds of every control the game has, taps and holds of keys,
walks across the house, the pause key, and doors turned by the script itself. The controls are the
names of the UI controls found in the game's own sources, so a control added to the game is pressed
too without a change here.
"""
import argparse
import os
import random
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

KEYS = ["w", "a", "s", "d", "e", "f", "q", "c", "space", "enter", "lshift", "lctrl", "tab", "up",
        "down", "left", "right", "1", "2", "3"]
DOORS = ["door%d" % i for i in range(1, 13)]
# Where walks go: across the house and its yard (x, z).
WALK_AREA = (-10.0, 45.0, -20.0, 40.0)


def controls():
    """Every UI control named in the game's sources (names ending in Button, plus the menu's own)."""
    names = set()
    pattern = re.compile(r'"([A-Za-z0-9_]*(?:Button|button)[0-9]*)"')
    for top in ("content", "game"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                if not f.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as src:
                    names.update(pattern.findall(src.read()))
    return sorted(names)


def generate(seed, seconds, start=0.5):
    rng = random.Random(seed)
    names = controls()
    lines = ["# random play, seed %d, %g s" % (seed, seconds)]
    t = start
    held = set()
    while t < seconds:
        roll = rng.random()
        if roll < 0.22:
            if rng.random() < 0.2:
                lines.append("%.2f stick 0 0" % t)
            else:
                lines.append("%.2f stick %.2f %.2f" % (t, rng.uniform(-1, 1), rng.uniform(-1, 1)))
        elif roll < 0.44:
            lines.append("%.2f look %.1f %.1f" % (t, rng.uniform(-300, 300), rng.uniform(-120, 120)))
        elif roll < 0.64:
            lines.append("%.2f press %s" % (t, rng.choice(names)))
        elif roll < 0.70:
            lines.append("%.2f hold %s %.2f" % (t, rng.choice(names), rng.uniform(0.2, 3.0)))
        elif roll < 0.76:
            lines.append("%.2f key %s" % (t, rng.choice(KEYS)))
        elif roll < 0.82:
            k = rng.choice(KEYS)
            if k in held:
                lines.append("%.2f keyup %s" % (t, k))
                held.discard(k)
            else:
                lines.append("%.2f keydown %s" % (t, k))
                held.add(k)
        elif roll < 0.88:
            x0, x1, z0, z1 = WALK_AREA
            lines.append("%.2f walk Player %.1f %.1f" % (t, rng.uniform(x0, x1), rng.uniform(z0, z1)))
        elif roll < 0.92:
            lines.append("%.2f turn %s %.0f" % (t, rng.choice(DOORS), rng.uniform(-120, 120)))
        elif roll < 0.94:
            lines.append("%.2f key escape" % t)
        else:
            pass  # a moment of doing nothing
        t += rng.expovariate(1 / 0.8)
    for k in sorted(held):
        lines.append("%.2f keyup %s" % (seconds, k))
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--seconds", type=float, default=600, help="how long the inputs go on")
    ap.add_argument("--list-controls", action="store_true", help="print the controls pressed and stop")
    a = ap.parse_args()
    if a.list_controls:
        print("\n".join(controls()))
        return 0
    sys.stdout.write(generate(a.seed, a.seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
