#!/usr/bin/env python3
"""Writes the engine fuzzer's seed inputs into corpus/ (run from anywhere).

Each seed is a list of operations in the fuzzer's encoding (see the comment at
the top of engine_fuzzer.cpp). FuzzedDataProvider reads integers from the end
of its input backwards, so a seed is written in reading order and then
reversed, and a two-byte number is read high byte first.
"""
import pathlib

STEERING = {  # index into the fuzzer's steering table
    "W": 0, "D": 1, "S": 2, "A": 3, "I": 4, "L": 5, "K": 6, "J": 7,
    "Up": 8, "Right": 9, "Down": 10, "Left": 11,
    "Pad8": 12, "Pad6": 13, "Pad5": 14, "Pad2": 15, "Pad4": 16,
}
OTHER = {"F2": 0, "F3": 1, "F4": 2, "SPACE": 3, "P": 4, "F12": 5, "F1": 6, "Q": 9}
HOLDABLE = {"F2": 0, "F3": 1, "F4": 2, "SPACE": 3, "P": 4, "F12": 5, "W": 6, "Up": 7, "F1": 9}


def steer(key):
    return [0, STEERING[key]]


def press(key):
    return [80, OTHER[key]]


def press_code(code, shift=0):
    c, s = code + 32768, shift + 32768
    return [108, c >> 8, c & 0xFF, s >> 8, s & 0xFF]


def toggle(key):
    return [120, HOLDABLE[key]]


def release_all():
    return [168]


def flip_foreground():
    return [174]


def tick():
    return [182]


def ticks(n):
    assert 2 <= n <= 1024
    v = n - 2
    return [236, v >> 8, v & 0xFF]


def tick_holding(*keys):
    ops = []
    for key in keys:
        ops += toggle(key)
    ops += tick()
    for key in keys:
        ops += toggle(key)
    return ops


def seq(*parts):
    return [b for part in parts for b in part]


SEEDS = {
    # A 2-player game without turns: both die on the 39th tick, then one idle tick.
    "two_player_40_ticks": seq(tick_holding("F2"), ticks(39)),
    # Four players turning away from each other, then running into the walls.
    "four_player_turns": seq(
        tick_holding("F4"),
        steer("S"), steer("K"), steer("Up"), steer("Pad8"), ticks(5),
        steer("D"), steer("J"), steer("Right"), steer("Pad4"), ticks(20),
        steer("S"), steer("Pad2"), steer("Down"), steer("I"), ticks(10),
        steer("A"), steer("L"), steer("Left"), steer("Pad6"), ticks(200)),
    # Pause with P and by losing the foreground; only SPACE resumes.
    "pause_resume": seq(
        tick_holding("F2"), ticks(5),
        tick_holding("P"), ticks(3), steer("S"),
        tick_holding("SPACE"), ticks(4),
        flip_foreground(), tick(), flip_foreground(), ticks(3),
        tick_holding("SPACE"), ticks(60)),
    # F12 mid-round, SPACE with no game chosen, then F12 held with F4.
    "reset_mid_round": seq(
        tick_holding("F3"), ticks(10),
        tick_holding("F12"), ticks(3),
        tick_holding("SPACE"),
        tick_holding("F2"), ticks(20),
        tick_holding("F4", "F12"), ticks(5)),
    # Rounds in a row with SPACE, scores carried over; player 1 leaves the
    # arena upwards, so player 2 wins.
    "next_rounds": seq(
        tick_holding("F2"), ticks(40),
        tick_holding("SPACE"), steer("W"), ticks(3),
        tick_holding("SPACE"), steer("I"), ticks(3),
        tick_holding("SPACE"), ticks(50)),
    # Repeated requests at a queue's front, presses of other keys, key-downs
    # while idle and paused.
    "folding": seq(
        steer("W"), press("F2"),
        tick_holding("F4"),
        steer("S"), steer("S"), steer("D"), steer("D"), steer("Pad5"), steer("Pad2"),
        press_code(999, 1), tick(), press("Q"), press_code(-1, -1), ticks(4),
        tick_holding("P"), steer("A"), steer("A"), press("SPACE"),
        tick_holding("SPACE"), ticks(30)),
    # F2 held for a long run: round after round, each a new game.
    "f2_held_long": seq(toggle("F2"), ticks(1024), release_all(), tick()),
}


def main():
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for name, ops in SEEDS.items():
        (out / name).write_bytes(bytes(reversed(ops)))


if __name__ == "__main__":
    main()
