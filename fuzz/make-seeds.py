#!/usr/bin/python3
"""Writes hand-made seeds for the fuzzers: the paths that random bytes reach last (a click
that acts, the facts of every body, a date typed whole, a picture saved, a copied message).

Usage: make-seeds.py EVENTS_DIR WINDOW_DIR
The event formats are those at the top of fuzz_events.cpp and fuzz_window.cpp.
"""
import pathlib
import struct
import sys

# fuzz_events
CHAR, WIDE, VKEY, PRESS, MOVE, RELEASE, DOUBLE, WHEEL, TICK, DAYS, RESIZE, STEP, PAINT, KEY, \
    EXPOSE, PICTURE, DATE, LOST, NOTICE = range(19)
DATE_CHARACTERS = "0123456789. :-T"


def typed(text):
    return b"".join(bytes([CHAR, ord(c)]) for c in text)


def date(text, end=0):
    return bytes([DATE, len(text)] + [DATE_CHARACTERS.index(c) for c in text] + [end])


def step(ms):
    return bytes([STEP]) + struct.pack("<I", ms * 1000)


def mouse(op, x, y, button=0):
    return bytes([op, button]) + struct.pack("<ii", x, y)


START = bytes([RESIZE]) + struct.pack("<ii", 800, 600) + bytes([PAINT])
TICKS = b"".join(step(50) + bytes([TICK, 0, PAINT]) for _ in range(4))

EVENTS = {
    "facts": START + b"".join(typed(c + "0123456789") + bytes([PAINT]) for c in "sevzmjaunp"),
    "click-sun": START + bytes([DOUBLE, 0]) + struct.pack("<ii", 100, 500) + step(600)
    + mouse(RELEASE, 100, 500) + mouse(PRESS, 400, 300) + mouse(RELEASE, 401, 301) + step(600)
    + bytes([PAINT]) + TICKS,
    "click-planet": START + typed("j") + TICKS + mouse(PRESS, 400, 300)
    + mouse(RELEASE, 400, 300) + step(300) + mouse(PRESS, 400, 300) + mouse(RELEASE, 400, 300)
    + step(600) + bytes([PAINT]),
    "date": START + date("21. 12. 2020 17:14") + bytes([PAINT]) + TICKS + typed("t") + TICKS
    + date("31. 12. 3000 23:59") + TICKS + date("1. 1. 1000", 1) + date("99. 99. 99")
    + date("2020-12-21T17:14") + typed("tdd") + bytes([PAINT]),
    "keys": START + typed("hlif+-x?") + bytes([PAINT])
    + b"".join(bytes([VKEY]) + struct.pack("<H", vk) + bytes([PAINT])
               for vk in [0x21, 0x22, 0x23, 0x24, 0x2D, 0x2E, 0x70, 0x20, 0x1B])
    + TICKS + step(12000) + TICKS,
    "save-copy": START + bytes([PICTURE, 0, PAINT, PICTURE, 1]) + bytes([KEY]) + struct.pack(
        "<HIB", ord("C"), ord("c"), 2) + bytes([NOTICE, 1, LOST, PAINT, EXPOSE]),
    "drag-wheel": START + mouse(PRESS, 300, 300, 0) + mouse(MOVE, 380, 340) + mouse(
        RELEASE, 380, 340) + mouse(PRESS, 300, 300, 1) + mouse(MOVE, 200, 250) + mouse(
        RELEASE, 200, 250, 1) + mouse(PRESS, 300, 300, 2) + mouse(MOVE, 300, 200) + mouse(
        RELEASE, 300, 200, 2) + bytes([WHEEL]) + struct.pack("<d", 3.0) + bytes([PAINT]) + TICKS,
}

# The sky, the place and the languages (fuzz_events' events 19 and on).
COMMAND, TOUCH, FINGERS, PLATFORM, PAGE_COMMANDS, PLACE, START_DATE, CHOICES, SKY_TABLE, PROBE, \
    CLICK_BODY, POSITION, PLACE_TEXT, LOCALE = range(19, 33)
PLACE_CHARACTERS = "0123456789.,- BrnoPhaPlzeňČšěýí"


def place(text, end=0):
    return bytes([PLACE, len(text)] + [PLACE_CHARACTERS.index(c) for c in text] + [end])


def position(how, latitude=0.0, longitude=0.0):
    return bytes([POSITION, how]) + struct.pack("<hh", round(latitude * 100), round(longitude * 100))


def place_text(raw):
    return bytes([PLACE_TEXT, 0x40 | len(raw)]) + raw


def click_body(which, twice=0):
    return bytes([CLICK_BODY, which, twice])


EVENTS.update({
    # The sky at the start of the input (1 January 2026, 1 h in Praha): the Moon and Jupiter
    # up; their facts, and clicks on every mark.
    "sky-moon": START + typed("o") + bytes([PAINT]) + typed("z1") + bytes([PAINT]) + typed("j0")
    + bytes([PAINT]) + b"".join(click_body(i, i & 1) + bytes([PAINT]) for i in range(10))
    + bytes([PROBE]) + typed("o") + bytes([PAINT]),
    # Svalbard: the polar night in January, the polar day in June.
    "sky-polar": START + place("78.2,15.6") + typed("o") + bytes([PAINT]) + typed("s0")
    + bytes([PAINT]) + typed("j0") + date("21. 6. 2026 12:00") + typed("s0") + bytes([PAINT])
    + typed("j0") + bytes([PAINT]),
    # "Moje poloha": found, refused, out of range, late, and an answer to an older question.
    "position": START + typed("o") + position(1, 50.08, 14.42) + bytes([PAINT])
    + position(1 | 4 | 1 << 3) + position(1 | 0x20) + step(31000) + position(4 | 3 << 3)
    + position(1, 91.0, 14.0) + position(1 | 0x20) + position(1 | 0x20) + position(2, 49.2, 16.6)
    + position(0, -33.9, 151.2) + bytes([PAINT]),
    # The address's place and the place input of a touch screen, with bytes no text holds.
    "place-text": place_text(b"49.19,16.61") + START + place_text("Plzeň".encode())
    + bytes([PAINT]) + place_text(b'Pl\xc5e\xff"\\ \xe2\x82') + bytes([PROBE, PAINT])
    + place_text(b"\xf0\x9f\x8c\x8d") + place_text(b"-0.18, -78.47") + bytes([PROBE, PAINT]),
    "place-start-bad": place_text(b"Atlantis") + START,
    # The languages: the desktop's LANGUAGE list, --jazyk, the browser's list; a date refused
    # in the language asked for.
    "locale-desktop": bytes([LOCALE, 1 | 0 << 1 | 2 << 4, 12, 0, 0, 3]) + bytes([START_DATE, 3, 1, 1, 1])
    + START + bytes([PAGE_COMMANDS, PROBE]) + typed("h") + bytes([PAINT]),
    "locale-asked": bytes([LOCALE, 1 | 4 << 1 | 3 << 4, 5, 0, 0, 0]) + bytes([START_DATE, 2, 10, 10])
    + START + typed("o") + bytes([PAINT]),
    "locale-browser": bytes([LOCALE, 0 | 5 << 4, 8, 9, 10, 0]) + START + typed("?") + bytes([PAINT]),
})

# fuzz_window
W_KEY, W_PRESS, W_MOVE, W_RELEASE, W_DOUBLE, W_WHEEL, W_RESIZE, W_TICK, W_PENDING, W_PAINT, \
    W_MINIMISE, W_WAIT, W_DATE = range(13)
KEYS = ["Escape", "Space", "PageUp", "PageDown", "Home", "End", "Insert", "Delete", "F1", "F11",
        "C", "S", "A", "E", "H", "J", "L", "M", "N", "P", "U", "V", "X", "Z", "F", "I", "T", "D",
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Plus", "Minus", "Period", "Colon",
        "Return", "Enter", "Backspace", "Question", "Tab", "F2", "unknown"]


def key(name, mods=0):
    return bytes([W_KEY, KEYS.index(name), mods, 0])


def w_mouse(op, x, y, button=0):
    return bytes([op, button]) + struct.pack("<hh", x, y)


W_START = bytes([W_RESIZE]) + struct.pack("<HH", 800, 600) + bytes([W_PENDING, W_PAINT])
W_TICKS = bytes([W_TICK, W_PENDING, W_TICK, W_PENDING, W_PAINT])

WINDOW = {
    "facts": W_START + b"".join(key(c) + key("0") + key("3") + bytes([W_PENDING])
                                for c in "SEVZMJAUNP") + bytes([W_PAINT]),
    "keys": W_START + b"".join(key(k) + bytes([W_PENDING]) for k in [
        "F", "I", "L", "Plus", "Minus", "Question", "H", "X", "F1", "Home", "End", "Insert",
        "Delete", "PageUp", "PageDown", "Space", "Escape", "T", "Tab", "F2"]) + W_TICKS,
    "click": W_START + w_mouse(W_DOUBLE, 100, 500) + bytes([W_WAIT])
    + bytes([W_RELEASE, 0]) + w_mouse(W_PRESS, 400, 300) + bytes([W_RELEASE, 0, W_WAIT, W_WAIT])
    + bytes([W_PENDING, W_PAINT]),
    "save-copy": W_START + key("S", 2) + bytes([W_PENDING]) + key("C", 2) + bytes([W_PAINT]),
    "date": W_START + bytes([W_DATE, 10] + [DATE_CHARACTERS.index(c) for c in "1. 1. 2000"]
                            + [0, W_PENDING]) + W_TICKS + key("T") + W_TICKS,
    "date-keys": W_START + key("D") + b"".join(key(k) for k in [
        "2", "1", "Period", "Space", "1", "2", "Period", "Space", "2", "0", "2", "0",
        "Backspace", "0", "Return"]) + W_TICKS,
    "drag-wheel": W_START + w_mouse(W_PRESS, 300, 300) + w_mouse(W_MOVE, 380, 340)
    + bytes([W_RELEASE, 0]) + w_mouse(W_PRESS, 300, 300, 1) + w_mouse(W_MOVE, 200, 250)
    + bytes([W_RELEASE, 1, W_WHEEL]) + struct.pack("<hh", 120, 0) + bytes([W_MINIMISE, 1,
                                                                            W_MINIMISE, 0])
    + W_TICKS,
}

for folder, seeds in zip(sys.argv[1:3], [EVENTS, WINDOW]):
    path = pathlib.Path(folder)
    path.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (path / f"seed-{name}").write_bytes(data)
