#!/usr/bin/env python3
"""Writes the game fuzzer's seed inputs into corpus/ (run from anywhere).

Each seed is a list of operations in the fuzzer's encoding (see the comment at
the top of game_fuzzer.cpp). FuzzedDataProvider reads integers from the end
of its input backwards, so a seed is written in reading order and then
reversed, and a number of two bytes is read high byte first.
"""
import pathlib

# Places of keys on the keyboard, as the fuzzer names them.
POS = {
    "W": 26, "D": 7, "S": 22, "A": 4, "I": 12, "L": 15, "K": 14, "J": 13,
    "Up": 82, "Right": 79, "Down": 81, "Left": 80,
    "Pad8": 96, "Pad6": 94, "Pad5": 93, "Pad2": 90, "Pad4": 92,
    "F2": 59, "F3": 60, "F4": 61, "SPACE": 44, "P": 19, "F12": 69, "Q": 20, "Z": 29, "X": 27,
    "R": 21, "M": 16, "F1": 58, "F5": 62, "F6": 63, "F7": 64, "F8": 65, "F11": 68, "Return": 40, "LeftAlt": 226,
}
# The fuzzer's two key lists, in order; a tap names a key by its place in both.
STEERING = ["W", "D", "S", "A", "I", "L", "K", "J", "Up", "Right", "Down", "Left",
            "Pad8", "Pad6", "Pad5", "Pad2", "Pad4"]
OTHER = ["F2", "F3", "F4", "SPACE", "P", "F12", "Q", "Z", "X", "F1", "F5", "F6", "F7", "F8",
         "F11", "Return", "PadEnter", "LeftAlt"]

# The fuzzer's places along a stick's axis; others take two bytes more.
STICK_PLACES = [0, 4000, -4000, 9000, -9000, 12000, -12000, 15000, -15000, 20000, -20000, 30000,
                -30000, 32767, -32768]
SHIFT, CTRL, ALT = 1, 2, 4
BUTTONS = [1, 2, 4, 2, 1, 0, 3, 8]  # the fuzzer's table of mouse buttons
PAD_ADDED, PAD_REMOVED, PAD_DOWN, PAD_UP, PAD_STICK = range(5)
DPAD_UP, DPAD_RIGHT, DPAD_DOWN, DPAD_LEFT, START, BACK = range(6)
RELEASED, UNCHANGED, ONE_MORE_KEY, AWAY = range(4)
EASY, NORMAL = range(2)


def two_bytes(value):
    return [value >> 8 & 0xFF, value & 0xFF]


def int16(value):
    return two_bytes(value + 32768)


class Seed:
    """Operations in reading order, with the keys the fuzzer holds, so that a
    key can be let go by its index among those held."""

    def __init__(self):
        self.ops = []
        self.held = set()
        self.foreground = True

    def add(self, *values):
        self.ops += values
        return self

    def press(self, key, shift=0):
        if not self.foreground:
            return self.add(0, STEERING.index(key)) if key in STEERING and shift == 0 else \
                self.add(64, OTHER.index(key), shift)
        self.held.add(POS[key])
        if key in STEERING and shift == 0:
            return self.add(0, STEERING.index(key))
        return self.add(64, OTHER.index(key), shift)

    def press_any(self, position, shift=0):
        if self.foreground:
            self.held.add(position)
        return self.add(88, *two_bytes(position), shift)

    def let_go(self, key):
        if POS[key] not in self.held:
            return self.add(96, 0)  # nothing held: nothing to let go
        index = sorted(self.held).index(POS[key])
        self.held.discard(POS[key])
        return self.add(96, index)

    def tap(self, key):
        index = STEERING.index(key) if key in STEERING else len(STEERING) + OTHER.index(key)
        return self.add(120, index)

    def repeat(self, key):
        return self.add(136, sorted(self.held).index(POS[key]))

    def let_go_of_all(self):
        self.held.clear()
        return self.add(142)

    def num_lock(self):
        return self.add(146)

    def focus(self):
        if self.foreground:
            self.held.clear()
        self.foreground = not self.foreground
        return self.add(150)

    def click_logo(self, button, shift, logo_x, logo_y, sub=0):
        return self.add(156, BUTTONS.index(button), shift, 0,
                        *two_bytes(logo_x + 4), logo_y + 4, sub)

    def click_anywhere(self, button, shift, x, y):
        return self.add(156, BUTTONS.index(button), shift, 2, *int16(x), *int16(y))

    def pad(self, pad, kind, button=None, stick=None):
        self.add(164, kind * 6 + pad)
        if button is not None:
            self.add(button)
        if stick is not None:
            for axis in stick:
                if axis in STICK_PLACES:
                    self.add(STICK_PLACES.index(axis))
                else:
                    self.add(255, *int16(axis))
        return self

    def layout(self, which):
        return self.add(180, which)

    def box_answers(self, how, key="F3"):
        return self.add(182, how, OTHER.index(key))

    def fit(self, width, height):
        return self.add(184, *two_bytes(width), *two_bytes(height))

    def draw_afresh(self):
        return self.add(186)

    def skill(self, player, skill):
        return self.add(187, skill * 4 + player - 1)

    def tick(self):
        return self.add(188)

    def ticks(self, n):
        assert 2 <= n <= 1024
        return self.add(236, *two_bytes(n - 2))

    def tick_holding(self, *keys):
        for key in keys:
            self.press(key)
        self.tick()
        for key in keys:
            self.let_go(key)
        return self

    def taps(self, *keys):
        for key in keys:
            self.tap(key)
        return self


def two_player_40_ticks():
    # A 2-player game without turns: both die on the 39th tick, then one idle tick.
    return Seed().tick_holding("F2").ticks(39)


def four_player_turns():
    # Four players turning away from each other, then running into the walls.
    return (Seed().tick_holding("F4")
            .taps("S", "K", "Up", "Pad8").ticks(5)
            .taps("D", "J", "Right", "Pad4").ticks(20)
            .taps("S", "Pad2", "Down", "I").ticks(10)
            .taps("A", "L", "Left", "Pad6").ticks(200))


def pause_resume():
    # Pause with P and by losing the focus; only SPACE resumes.
    return (Seed().tick_holding("F2").ticks(5)
            .tick_holding("P").ticks(3).tap("S")
            .tick_holding("SPACE").ticks(4)
            .focus().tick().focus().ticks(3)
            .tick_holding("SPACE").ticks(60))


def reset_mid_round():
    # F12 mid-round, SPACE with no game chosen, then F12 held with F4.
    return (Seed().tick_holding("F3").ticks(10)
            .tick_holding("F12").ticks(3)
            .tick_holding("SPACE")
            .tick_holding("F2").ticks(20)
            .tick_holding("F4", "F12").ticks(5))


def next_rounds():
    # Rounds in a row with SPACE, scores carried over; player 1 leaves the
    # arena upwards, so player 2 wins.
    return (Seed().tick_holding("F2").ticks(40)
            .tick_holding("SPACE").tap("W").ticks(3)
            .tick_holding("SPACE").tap("I").ticks(3)
            .tick_holding("SPACE").ticks(50))


def folding():
    # Repeated requests at a queue's front, auto-repeats, keys at odd places,
    # key-downs while idle and paused.
    s = Seed().tap("W").tap("F2").tick_holding("F4")
    s.taps("S", "S", "D", "D", "Pad5", "Pad2")
    s.press("S").repeat("S").repeat("S").let_go("S")
    s.press_any(0, 7).press_any(511).tick().tap("Q").press_any(300, ALT).ticks(4)
    s.let_go_of_all()
    s.tick_holding("P").taps("A", "A", "SPACE")
    return s.tick_holding("SPACE").ticks(30)


def f2_held_long():
    # F2 held for a long run: round after round, each a new game.
    return Seed().press("F2").ticks(1024).let_go_of_all().tick()


def hidden_message():
    # The chord before and after the arming press; the box answering with the
    # keys let go, with the chord still held, and with F3 held after it.
    s = Seed().tick_holding("Q", "Z", "X")
    s.click_logo(2, SHIFT | CTRL | ALT, 100, 20).click_logo(1, SHIFT | CTRL, 100, 20)
    s.click_logo(2, SHIFT | CTRL, 256, 20).click_logo(2, SHIFT | CTRL, 100, 20).tick()
    s.box_answers(RELEASED).tick_holding("Q", "Z", "X")
    s.box_answers(UNCHANGED).press("Q").press("Z").press("X").ticks(3).let_go_of_all()
    # F3 pressed while the box was up starts a 3-player game.
    s.box_answers(ONE_MORE_KEY, "F3").tick_holding("Q", "Z", "X")
    s.held.add(POS["F3"])
    s.let_go("F3").ticks(60)
    # The box dismissed by going to another window: the game is away.
    s.box_answers(AWAY).tick_holding("Q", "Z", "X")
    s.held.clear()
    s.foreground = False
    s.box_answers(RELEASED).tick_holding("F2").focus().tick_holding("F2").ticks(50)
    # Two arming presses between two ticks beep twice: every one beeps.
    s.click_logo(2, SHIFT | CTRL, 10, 10).click_logo(2, SHIFT | CTRL, 200, 40).tick()
    return s.tick_holding("Q", "Z", "X").tick()


def fullscreen():
    # Fitted to a monitor: the logo is hit through the scale and the offset;
    # F11 and Alt+Enter ask for fullscreen, an auto-repeat does not.
    s = Seed().fit(1920, 1080).tick()
    s.click_anywhere(2, SHIFT | CTRL, 101, 321).click_logo(2, SHIFT | CTRL, 0, 0, 9).tick()
    s.press("F11").repeat("F11").tick().let_go("F11")
    s.press("LeftAlt").press("Return", ALT).tick().let_go_of_all()
    s.draw_afresh().tick_holding("F3").ticks(20).draw_afresh()
    s.fit(662, 371).tick().fit(100, 100).ticks(3).draw_afresh()
    return s.tick_holding("Q", "Z", "X").tick()


def pads():
    # Five pads: the first four steer players 1 to 4, the fifth waits for a
    # free player and its Start does nothing until one is unplugged. Start
    # starts the next round, the D-pad and the stick turn, Back pauses.
    s = Seed().tick_holding("F2").ticks(40)
    for pad in range(5):
        s.pad(pad, PAD_ADDED)
    s.pad(4, PAD_DOWN, START).tick().pad(4, PAD_UP, START).tick()
    s.pad(0, PAD_DOWN, START).tick().pad(0, PAD_UP, START).ticks(3)
    s.pad(0, PAD_DOWN, DPAD_DOWN).pad(1, PAD_DOWN, DPAD_DOWN).tick()
    s.pad(1, PAD_STICK, stick=(-32768, 0)).pad(1, PAD_STICK, stick=(-12000, 100)).tick()
    s.pad(1, PAD_STICK, stick=(0, 0)).pad(1, PAD_STICK, stick=(0, 32767)).tick()
    # A stick let back only part way stays pushed: pushed again, it turns no more.
    s.pad(1, PAD_STICK, stick=(0, 9000)).pad(1, PAD_STICK, stick=(0, 30000)).tick()
    s.pad(1, PAD_DOWN, BACK).tick().pad(1, PAD_UP, BACK).ticks(2)
    s.pad(0, PAD_REMOVED).pad(4, PAD_DOWN, START).tick().pad(4, PAD_UP, START)
    return s.pad(4, PAD_DOWN, DPAD_RIGHT).pad(3, PAD_STICK, stick=(9000, 9000)).ticks(60)


def pads_coming_back():
    # Pads leave and come back under the platform's number they had: pad 0,
    # back after the waiting pad took its player, waits, and its lights must
    # say so; pad 1 gone and back between two ticks; a sixth pad that arrives
    # to wait; Start on a pad that took a player freed meanwhile.
    s = Seed()
    for pad in range(5):
        s.pad(pad, PAD_ADDED)
    s.tick().pad(0, PAD_REMOVED).tick().pad(0, PAD_ADDED).tick()
    s.pad(1, PAD_REMOVED).pad(1, PAD_ADDED).pad(5, PAD_ADDED).tick()
    s.pad(2, PAD_REMOVED).tick().pad(1, PAD_DOWN, START).tick().pad(1, PAD_UP, START)
    return s.pad(2, PAD_ADDED).ticks(40)


def focus_and_num_lock():
    # Keys held when the focus goes are let go, keys pressed while away do not
    # reach the game; with NUM LOCK off the keypad steers player 3.
    s = Seed().tick_holding("F4").press("P").press("W").focus()
    s.tap("S").press("F12").ticks(3).focus().ticks(2)
    s.tick_holding("SPACE").num_lock().taps("Pad8", "Pad6", "Pad5").ticks(5)
    s.num_lock().taps("Pad2", "Pad4").ticks(5).layout(1).tick().layout(6).tick().layout(0)
    return s.ticks(200).draw_afresh()


def computer_players():
    # F5 to F8 hand players to the computer and back, at each skill: a whole
    # 2-player round between computers, one handed back mid-round, a
    # 4-player round with an easy and a normal player, an auto-repeat that
    # hands nobody over, and F5 while another window is in front.
    # The skills F5 to F8 hand over at are set as the command line sets them,
    # before the first tick.
    s = Seed().skill(3, EASY).skill(4, NORMAL)
    s.tap("F5").tap("F6").tick_holding("F2").ticks(300)
    s.tick_holding("SPACE").ticks(20).tap("F5").taps("S", "S").ticks(100)
    s.tap("F7").tap("F8")
    s.press("F6").repeat("F6").tick().let_go("F6").tick_holding("F4").ticks(200)
    s.focus().tap("F5").ticks(3).focus().tick_holding("F4").ticks(100)
    return s.tap("F7").tap("F8").tick_holding("P").ticks(5).draw_afresh()


def instant_replay():
    # R after a round's result plays it again while the game stands still:
    # turns, F11 and a press on the logo meanwhile reach nobody but the
    # window, and the window resized draws the round, not the game. Played to
    # its end, the game shows again; R again stops it, F5 to F8 stop it, and
    # SPACE stops it and starts the next round.
    s = Seed().tick_holding("F2").ticks(40)
    s.press_any(POS["R"]).tick().let_go("R").ticks(5).fit(1324, 742).tick().fit(662, 371)
    s.taps("W", "I").click_logo(2, SHIFT | CTRL, 100, 20).press("F11").tick().let_go("F11")
    s.ticks(40)
    s.press_any(POS["R"]).tick().let_go("R").ticks(10)
    s.press_any(POS["R"]).tick().let_go("R").ticks(3)
    s.press_any(POS["R"]).tick().let_go("R").ticks(10)
    # F6 stops it and hands player 2 over; F6 again hands it back.
    s.tap("F6").tick().press_any(POS["R"]).tick().let_go("R").ticks(5).tap("F6").ticks(2)
    s.press_any(POS["R"]).tick().let_go("R").ticks(3)
    return s.tick_holding("SPACE").ticks(45).press_any(POS["R"]).ticks(50)


def sounds():
    # M switches the sounds on: a round with turns and crashes, M off and on
    # again in the middle of one, the round played again with R, and a
    # recording's worth of rounds with the sounds left on.
    s = Seed().press_any(POS["M"]).tick().let_go("M").tick_holding("F3")
    s.taps("S", "K").ticks(3).press_any(POS["M"]).tick().let_go("M").ticks(3)
    s.press_any(POS["M"]).tick().let_go("M").taps("D", "Up").ticks(60)
    s.press_any(POS["R"]).tick().let_go("R").ticks(45)
    return s.tick_holding("SPACE").ticks(45)


def help_over_the_game():
    # F1's help over the arena: the next key takes it down and does nothing
    # else (W turns nobody, SPACE resumes nothing, F6 hands nobody over); a
    # round playing pauses under it; a round played again waits under it,
    # its hum quiet, and R taking the help down does not stop it.
    s = Seed().press_any(POS["M"]).tick().let_go("M")
    s.tap("F1").tick().tap("F6").ticks(2).tap("F1").tick().tap("W").tick()
    s.tick_holding("F2").ticks(5).taps("F1", "S").tick().ticks(5)
    s.tap("SPACE").tick().ticks(3).tick_holding("SPACE").ticks(60)
    s.press_any(POS["R"]).tick().let_go("R").ticks(4)
    s.tap("F1").tick().ticks(10).press_any(POS["R"]).tick().let_go("R").ticks(20)
    return s.tap("F1").tick().press("F1").tick().repeat("F1").tick().let_go("F1").ticks(50)


SEEDS = {f.__name__: f for f in [
    two_player_40_ticks, four_player_turns, pause_resume, reset_mid_round, next_rounds, folding,
    f2_held_long, hidden_message, fullscreen, pads, pads_coming_back, focus_and_num_lock,
    computer_players, instant_replay, sounds, help_over_the_game]}


def main():
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for old in out.iterdir():
        old.unlink()
    for name, make in SEEDS.items():
        (out / name).write_bytes(bytes(reversed(make().ops)))


if __name__ == "__main__":
    main()
