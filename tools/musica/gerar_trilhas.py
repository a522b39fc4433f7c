#!/usr/bin/env python3
"""Writes the four level tracks, assets/Sons/trilha{Bairro,Parque,Halloween,Natal}.json.

The recipe format has no repeat, so each track is written out here as sections (an A that states
the level's tune and a B in a related key with its own rhythm, ending in a turnaround back to A)
and arranged into a form of at least 60 s. The JSON files stay what the game reads; edit the
sections below and run

    python3 tools/musica/gerar_trilhas.py

from the repository root. Each track keeps its level's key, tempo and instruments. "peak" evens
out the four tracks' loudness (tests/game/services/trilhas_test.cpp measures it): every clip is
normalised to its peak, so a track with a denser sound gets a lower one.
"""

import json
import math
import os

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def beats(notes):
    return sum(float(t.split(":")[1]) if ":" in t else 1.0 for t in notes.split())


def arrange(form, sections):
    """Joins each instrument's sections in the order of `form`, checking that they line up."""
    parts = {}
    for name in form:
        section = sections[name]
        lengths = {beats(n) for n in section.values()}
        assert len(lengths) == 1, (name, {k: beats(v) for k, v in section.items()})
        for instrument, notes in section.items():
            parts.setdefault(instrument, []).append(notes)
    return {k: " ".join(v) for k, v in parts.items()}


def repeat(pattern, times):
    return " ".join([pattern] * times)


def write(name, recipe):
    path = os.path.join(RAIZ, "assets", "Sons", name + ".json")
    tracks = recipe.pop("tracks")
    voices = recipe.pop("voices", None)
    lines = ["{"]
    for key, value in recipe.items():
        lines.append(f'  {json.dumps(key)}: {json.dumps(value)},')
    if voices is not None:
        lines.append('  "voices": [')
        lines.append(",\n".join("    " + json.dumps(v) for v in voices))
        lines.append("  ],")
    lines.append('  "tracks": [')
    lines.append(",\n".join("    " + json.dumps(t) for t in tracks))
    lines.append("  ]")
    lines.append("}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    total = beats(tracks[0]["notes"])
    print(f"{name}: {total:g} beats, {total * 60 / recipe['tempo']:.1f} s")


# The neighbourhood: C major, 132 bpm, a bright square lead over a bouncing bass.
# A A B A; B goes to A minor and F with a syncopated kick, and a G7 turnaround walks back to C.
def bairro():
    sections = {
        "A": {
            "lead": "E5:0.5 G5:0.5 C6 B5:0.5 G5:0.5 A5 G5:0.5 E5:0.5 F5:0.5 D5:0.5 E5 - "
                    "C5:0.5 E5:0.5 G5 A5:0.5 G5:0.5 E5 F5:0.5 E5:0.5 D5 G4 - "
                    "E5:0.5 G5:0.5 C6 B5:0.5 G5:0.5 A5 G5:0.5 E5:0.5 F5:0.5 D5:0.5 E5 G5 "
                    "A5:0.5 B5:0.5 C6 G5:0.5 E5:0.5 D5 C5:2 -:2",
            "bass": "C3 G3 C3 G3 G2 D3 G2 D3 C3 G3 C3 G3 G2 D3 G2 D3 "
                    "C3 G3 C3 G3 G2 D3 G2 D3 F2 C3 F2 C3 C3 G3 C3 G3",
            "kick": repeat("x:2", 16),
            "hat": repeat("-:0.5 x:0.5", 32),
        },
        "B": {
            "lead": "A5:1.5 G5:0.5 E5 C5 F5:1.5 E5:0.5 C5 A4 "
                    "G5:0.5 E5:0.5 G5:0.5 A5:0.5 G5 E5 D5:2 B4 D5 "
                    "C6:1.5 B5:0.5 A5 E5 F5:0.5 G5:0.5 A5:0.5 F5:0.5 C6 A5 "
                    "F#5:1.5 A5:0.5 D6 C6 B5:2 G5 - "
                    "G5:0.5 F5:0.5 E5:0.5 D5:0.5 B4 D5 F5:0.5 E5:0.5 D5:0.5 B4:0.5 G4 -",
            "bass": "A2 E3 A2 E3 F2 C3 F2 C3 C3 G3 C3 G3 G2 D3 G2 D3 "
                    "A2 E3 A2 E3 F2 C3 F2 C3 D3 A2 D3 C3 G2 D3 G2 B2 "
                    "G2 B2 D3 F3 G2:2 A2 B2",
            "kick": repeat("x:1.5 x:2.5", 8) + " " + repeat("x", 8),
            "hat": repeat("x:0.5", 80),
        },
    }
    parts = arrange("AABA", sections)
    write("trilhaBairro", {
        "loop": True, "tempo": 132, "peak": 0.836,
        "tracks": [
            {"wave": "square", "volume": 0.35, "attack": 0.005, "decay": 0.1, "sustain": 0.6, "release": 0.05,
             "gate": 0.8, "lowpass": 3500, "notes": parts["lead"]},
            {"wave": "triangle", "volume": 0.6, "attack": 0.005, "decay": 0.0, "sustain": 1.0, "release": 0.04,
             "gate": 0.7, "notes": parts["bass"]},
            {"wave": "sine", "volume": 0.8, "attack": 0.001, "decay": 0.12, "sustain": 0, "release": 0.02,
             "gate": 0.1, "bend": 0.35, "freq": 130, "notes": parts["kick"]},
            {"wave": "noise", "volume": 0.12, "attack": 0.001, "decay": 0.04, "sustain": 0, "release": 0.01,
             "gate": 0.1, "notes": parts["hat"]},
        ],
    })


# The park: F major, 108 bpm, a soft triangle tune over a sine bass and a picked accompaniment.
# A A B A; B moves to D minor and G minor with longer, rising phrases and a C7 back to F.
def parque():
    sections = {
        "A": {
            "lead": "A4 C5 F5:1.5 E5:0.5 D5 C5 A4:2 Bb4 D5 G5:1.5 F5:0.5 E5 C5 G4:2 "
                    "A4 C5 F5:1.5 G5:0.5 A5 G5 F5 D5 C5 Bb4 A4 G4 F4:3 -",
            "bass": "F2:2 C3:2 F2:2 C3:2 Bb2:2 F3:2 C3:2 G3:2 F2:2 C3:2 D3:2 A3:2 C3:2 G3:2 F2:2 C3:2",
            "pick": "- A3 C4 A3 - A3 C4 A3 - Bb3 D4 Bb3 - G3 C4 G3 "
                    "- A3 C4 A3 - A3 D4 A3 - G3 C4 G3 - A3 C4 A3",
            "hat": repeat("x:0.5", 64),
        },
        "B": {
            "lead": "D5:0.5 E5:0.5 F5 A5:2 G5:0.5 F5:0.5 D5 Bb4:2 "
                    "C5:0.5 D5:0.5 F5 A5:1.5 G5:0.5 G5:3 - "
                    "D5:0.5 E5:0.5 F5 A5 D6 Bb5:1.5 A5:0.5 G5 D5 "
                    "F5:0.5 G5:0.5 F5:0.5 D5:0.5 Bb4 D5 E5 G5 Bb5:0.5 A5:0.5 G5:0.5 E5:0.5",
            "bass": "D3:2 A2:2 Bb2:2 F3:2 F2:2 C3:2 C3:2 G2:2 D3:2 A2:2 G2:2 D3:2 Bb2:2 F3:2 C3:2 Bb2:2",
            "pick": "- A3 D4 A3 - Bb3 D4 Bb3 - A3 C4 A3 - G3 C4 E4 "
                    "- A3 D4 F4 - Bb3 D4 G4 - Bb3 D4 F4 - Bb3 C4 E4",
            "hat": repeat("-:0.5 x:0.5", 32),
        },
    }
    parts = arrange("AABA", sections)
    write("trilhaParque", {
        "loop": True, "tempo": 108, "peak": 0.5225,
        "tracks": [
            {"wave": "triangle", "volume": 0.6, "attack": 0.03, "decay": 0.1, "sustain": 0.7, "release": 0.1,
             "gate": 0.85, "vibrato": {"rate": 5, "depth": 0.15, "delay": 0.15}, "notes": parts["lead"]},
            {"wave": "sine", "volume": 0.7, "attack": 0.01, "decay": 0.0, "sustain": 1.0, "release": 0.1,
             "gate": 0.8, "notes": parts["bass"]},
            {"wave": "triangle", "volume": 0.25, "attack": 0.01, "decay": 0.2, "sustain": 0.3, "release": 0.05,
             "gate": 0.6, "notes": parts["pick"]},
            {"wave": "noise", "volume": 0.06, "attack": 0.005, "decay": 0.05, "sustain": 0, "release": 0.01,
             "gate": 0.2, "lowpass": 7000, "notes": parts["hat"]},
        ],
    })


# Halloween: A minor, 96 bpm, a wobbling square over a dark saw drone, a heartbeat and the wind.
# A A B A; B creeps up in D minor in staccato eighths over a falling bass, the heartbeat doubles,
# and E7 leads back to A minor.
def halloween():
    sections = {
        "A": {
            "lead": "A4 C5 B4 G#4 A4 E4 -:2 F4 A4 G#4 D#5 E5:3 - "
                    "A4 C5 E5 D#5 D5 C5 B4 G#4 A4:0.5 B4:0.5 C5:0.5 D5:0.5 D#5 E5 A4:3 -",
            "drone": "A2:4 A2:4 F2:4 E2:4 A2:4 D2:4 E2:4 A2:4",
            "ghost": "E6:8 D#6:8 E6:8 A5:8",
            "heart": repeat("x:0.4 x:0.6 -:3", 8),
        },
        "B": {
            "lead": "D5:0.5 F5:0.5 A5:0.5 F5:0.5 D5:2 C5:0.5 D5:0.5 E5:0.5 F5:0.5 E5:2 "
                    "D5:0.5 F5:0.5 Bb5:0.5 A5:0.5 F5:2 E5:0.5 C#5:0.5 E5:0.5 G5:0.5 A5:2 "
                    "D6:1.5 C6:0.5 A5 F5 C6:1.5 Bb5:0.5 A5 F5 "
                    "G#5:1.5 F5:0.5 E5 D5 B4:0.5 C5:0.5 D5:0.5 E5:0.5 G#4:2",
            "drone": "D2:4 C2:4 Bb1:4 A1:4 D2:4 F2:4 E2:4 E2:4",
            "ghost": "A5:8 F5:8 A5:8 G#5:8",
            "heart": repeat("x:0.4 x:0.6 -:1", 16),
        },
    }
    form = "AABA"
    parts = arrange(form, sections)
    seconds_per_section = 32 * 60 / 96
    # one gust of wind a section, each a little brighter or darker, so the wind never repeats exactly
    wind = []
    for i, (low, high) in enumerate([(300, 900), (260, 800), (340, 1100), (300, 900)]):
        wind.append({"wave": "noise", "start": i * seconds_per_section, "duration": seconds_per_section,
                     "volume": 0.5, "attack": 8, "decay": 12, "sustain": 0, "release": 0,
                     "lowpass": low, "lowpassEnd": high})
    write("trilhaHalloween", {
        "loop": True, "tempo": 96, "peak": 0.9,
        "voices": wind,
        "tracks": [
            {"wave": "square", "volume": 0.3, "attack": 0.04, "decay": 0.2, "sustain": 0.6, "release": 0.2,
             "gate": 0.9, "vibrato": {"rate": 5.5, "depth": 0.35, "delay": 0.1}, "lowpass": 1300,
             "notes": parts["lead"]},
            {"wave": "saw", "volume": 0.45, "attack": 0.3, "decay": 0.0, "sustain": 1.0, "release": 0.3,
             "gate": 0.95, "lowpass": 380, "notes": parts["drone"]},
            {"wave": "sine", "volume": 0.12, "attack": 1.5, "decay": 0.0, "sustain": 1.0, "release": 1.0,
             "gate": 0.8, "vibrato": {"rate": 0.7, "depth": 0.8}, "notes": parts["ghost"]},
            {"wave": "sine", "volume": 0.7, "attack": 0.005, "decay": 0.15, "sustain": 0, "release": 0.02,
             "gate": 0.2, "bend": 0.6, "freq": 70, "notes": parts["heart"]},
        ],
    })


# The North Pole: G major, 138 bpm, music-box bells over a trotting bass, sleigh bells and a chime.
# A A B A; B turns to E minor and A minor in long bell notes with a galloping sleigh, then a
# C - D - G - D7 turnaround rings back into G.
def natal():
    sections = {
        "A": {
            "bell": "B4:0.5 D5:0.5 G5 F#5:0.5 E5:0.5 D5 E5:0.5 F#5:0.5 G5:0.5 A5:0.5 B5:2 "
                    "A5:0.5 G5:0.5 F#5:0.5 E5:0.5 D5 B4 C5:0.5 B4:0.5 A4 D5:2 "
                    "B4:0.5 D5:0.5 G5 F#5:0.5 E5:0.5 D5 E5:0.5 F#5:0.5 G5:0.5 A5:0.5 B5 D6 "
                    "C6:0.5 B5:0.5 A5:0.5 F#5:0.5 A5 F#5 G5:3 -",
            "bass": "G2 D3 G2 D3 G2 D3 G2 D3 D3 A2 D3 A2 D3 A2 D3 A2 "
                    "G2 D3 G2 D3 C3 G3 C3 G3 D3 A2 D3 A2 G2 D3 G2 D3",
            "sleigh": repeat("x:0.5", 64),
            "chime": repeat("-:3.5 G6:0.5", 8),
        },
        "B": {
            "bell": "E5 G5 B5:2 C6:1.5 B5:0.5 A5 G5 B5 G5 D5:2 F#5:0.5 G5:0.5 A5:0.5 B5:0.5 A5:2 "
                    "G5 B5 E6:2 E6:0.5 D6:0.5 C6:0.5 B5:0.5 A5 G5 C6:1.5 B5:0.5 A5 E5 F#5:2 A5 C6 "
                    "E6:1.5 D6:0.5 C6 G5 A5:1.5 G5:0.5 F#5 D5 "
                    "G5:0.5 A5:0.5 B5:0.5 D6:0.5 G6:2 F#5:0.5 E5:0.5 D5:0.5 C5:0.5 A4 D5",
            "bass": "E3 B2 E3 B2 C3 G3 C3 G3 G2 D3 G2 D3 D3 A2 D3 A2 "
                    "E3 B2 E3 B2 C3 G3 C3 G3 A2 E3 A2 E3 D3 A2 D3 C3 "
                    "C3 G3 C3 G3 D3 A2 D3 A2 G2 D3 G2 B2 D3 A2 F#2 A2",
            "sleigh": repeat("x x:0.5 x:0.5", 24),
            "chime": "-:3.5 B6:0.5 -:3.5 G6:0.5 -:3.5 G6:0.5 -:3.5 A6:0.5 "
                     "-:3.5 B6:0.5 -:3.5 G6:0.5 -:3.5 A6:0.5 -:3.5 A6:0.5 "
                     "-:3.5 G6:0.5 -:3.5 A6:0.5 -:3.5 G6:0.5 -:3.5 A6:0.5",
        },
    }
    parts = arrange("AABA", sections)
    # The bell's harmonic partials ride on one voice; its two inharmonic ones (4.2 and 5.4 times the
    # note) are tracks of their own a fractional octave up, since a partial that is not a whole
    # multiple restarts with every cycle of the voice's phase and leaves a buzz and DC behind.
    partials = [[1, 1], [2, 0.5], [3, 0.25]]
    chime = [[1, 1], [2, 0.5], [3, 0.25], [4, 0.2], [5, 0.12]]
    bell = {"wave": "sine", "attack": 0.006, "decay": 0.9, "sustain": 0, "release": 0.3, "gate": 0.9}
    write("trilhaNatal", {
        "loop": True, "tempo": 138, "peak": 0.711,
        "tracks": [
            dict(bell, volume=0.55, partials=partials, notes=parts["bell"]),
            dict(bell, volume=0.55 * 0.2, decay=0.5, release=0.2, octave=round(math.log2(4.2), 4),
                 notes=parts["bell"]),
            dict(bell, volume=0.55 * 0.12, decay=0.35, release=0.15, octave=round(math.log2(5.4), 4),
                 notes=parts["bell"]),
            {"wave": "triangle", "volume": 0.55, "attack": 0.015, "decay": 0.0, "sustain": 1.0, "release": 0.05,
             "gate": 0.6, "notes": parts["bass"]},
            {"wave": "noise", "volume": 0.1, "attack": 0.001, "decay": 0.06, "sustain": 0, "release": 0.02,
             "gate": 0.2, "notes": parts["sleigh"]},
            {"wave": "sine", "volume": 0.15, "attack": 0.006, "decay": 0.4, "sustain": 0, "release": 0.1,
             "gate": 0.9, "partials": chime, "notes": parts["chime"]},
        ],
    })


if __name__ == "__main__":
    bairro()
    parque()
    halloween()
    natal()
