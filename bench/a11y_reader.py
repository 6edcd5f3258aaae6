"""A screen reader's part in bench_a11y's bridge mode, over AT-SPI.

On every name-changed event of the board (運賃表示器) it reads the changed
object's name, as a reader that speaks the change does; with "board" it then
reads the line's text and every slot's name again, as a reader that re-reads
the whole board would, and between events it asks for the line's text ten
times a second. It writes "ready" to READY_FILE once it listens and,
when it is ended (SIGTERM) or after LIFETIME seconds, what it did to
standard output.

usage: /usr/bin/python3 a11y_reader.py READY_FILE changed|board
"""

import signal
import sys
import time

import pyatspi
from gi.repository import GLib

LIFETIME = 240
BOARD = "運賃表示器"
counts = {"events": 0, "names read": 0, "line reads": 0}
board = None


def find_board():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None or app.name != "bench_a11y":
            continue
        for window in app:
            if window is not None and window.name == BOARD:
                return window
    return None


def read_line():
    global board
    if board is None:
        board = find_board()
    if board is None or board.childCount == 0:
        return
    line = board[0]
    text = line.queryText()
    text.getText(0, text.characterCount)
    counts["line reads"] += 1


def on_event(event):
    global board
    try:
        source = event.source
        parent = source.parent
        if parent is None or parent.name != BOARD:
            return
        board = parent
        counts["events"] += 1
        source.name
        counts["names read"] += 1
        if not whole_board:
            return
        for child in board:
            if child is not None:
                child.name
                counts["names read"] += 1
        read_line()
    except Exception:
        pass


def poll():
    if not whole_board:
        return True
    try:
        read_line()
    except Exception:
        pass
    return True


def finish(*_):
    print("reader: %d board events, %d names read, %d line texts read" % (
        counts["events"], counts["names read"], counts["line reads"]), flush=True)
    loop.quit()


whole_board = len(sys.argv) > 2 and sys.argv[2] == "board"
pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name")
with open(sys.argv[1], "w") as ready:
    ready.write("ready\n")
loop = GLib.MainLoop()
GLib.timeout_add(100, poll)
GLib.timeout_add_seconds(LIFETIME, finish)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, finish)
loop.run()
