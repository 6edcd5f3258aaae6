"""A ride driven with the keyboard alone, heard through AT-SPI.

Run by atspi_board_test.sh in place of atspi_board_check.py, on the same
settings. Nothing is pressed through AT-SPI: keys are typed through the
registry's synthesized keyboard (XTest) into the control panel, which has the
focus from the start, and the reader's side only listens and reads: which
control has the focus after each Tab (the reading order), the keypad's
displays, and, after each stop change, the board's line, its forty slots and
the one name-changed event (the same checks as atspi_board_check.py).

The ride: Tab to 系統, Space, 3 0 5, Tab to 区間, Space, 6, Tab to リセット,
Space (route 305 at section 6); Tab to データ送り, Space three times; Shift+Tab
to データ戻し, Space; Shift+Tab to 表示消去, Space twice.

usage: /usr/bin/python3 atspi_keyboard_ride_check.py FARE_DATA_CSV
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402

import atspi_board_check as board_check  # noqa: E402
from atspi_board_check import fail, pump  # noqa: E402

XK_TAB = 0xFF09
SHIFT_MASK = 1  # X11 ShiftMask
XK_SPACE = 0x20
XK_DIGIT = 0x30  # XK_0; the digits follow it
# The keypad in its reading order, from the key that has the focus at start.
KEYPAD_ORDER = ["7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "系統", "区間", "リセット"]


def type_key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def type_shift_tab():
    # Shift is locked for the Tab (the registry synthesizes keysyms without
    # modifiers) and unlocked after it.
    pyatspi.Registry.generateKeyboardEvent(SHIFT_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
    type_key(XK_TAB)
    pyatspi.Registry.generateKeyboardEvent(SHIFT_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)


def focused(app):
    for node in board_check.descendants(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED) and node.getRole() != pyatspi.ROLE_FILLER:
            return node
    return None


def focused_name(app):
    node = focused(app)
    return None if node is None else node.name


def move_focus(app, backwards, expected):
    """One Tab (or Shift+Tab); the focus must land on `expected`."""
    before = focused_name(app)
    if backwards:
        type_shift_tab()
    else:
        type_key(XK_TAB)
    if not pump(5, until=lambda: focused_name(app) == expected):
        fail("%s from %r reached %r, not %r" % ("Shift+Tab" if backwards else "Tab", before, focused_name(app),
                                                expected))
        return False
    return True


def main():
    rows = board_check.read_rows(sys.argv[1])
    pump(15, until=lambda: board_check.find_application() is not None)
    app = board_check.find_application()
    if app is None:
        fail("no application named dez4 on the accessibility bus")
        return 1
    pump(10, until=lambda: board_check.find_board(app) is not None and focused(app) is not None)
    board = board_check.find_board(app)
    if board is None:
        fail("no window named 運賃表示器")
        return 1
    for event_type in ("object:property-change:accessible-name", "object:text-changed"):
        pyatspi.Registry.registerEventListener(board_check.on_event, event_type)

    if focused_name(app) != KEYPAD_ORDER[0]:
        fail("the focus starts on %r, not on the keypad's %s" % (focused_name(app), KEYPAD_ORDER[0]))
        return 1
    # The reading order through the keypad, as Tab walks it.
    for name in KEYPAD_ORDER[1:KEYPAD_ORDER.index("系統") + 1]:
        if not move_focus(app, False, name):
            return 1
    keypad = focused(app).parent
    type_key(XK_SPACE)
    for digit in board_check.ROUTE:
        type_key(XK_DIGIT + int(digit))
    if not move_focus(app, False, "区間"):
        return 1
    type_key(XK_SPACE)
    type_key(XK_DIGIT + board_check.SECTION)
    typed = ["系統 " + board_check.ROUTE, "区間 %d" % board_check.SECTION]
    if not pump(5, until=lambda: all(board_check.keypad_display(keypad, name) for name in typed)):
        fail("the keypad's displays do not read %s" % typed)
        return 1
    if not move_focus(app, False, "リセット"):
        return 1
    type_key(XK_SPACE)
    row = board_check.SECTION
    if not pump(board_check.STOP_SECONDS, until=lambda: board_check.reads_as(board, rows, row)):
        board_check.compare(board, rows, row, "after route setting by keyboard")
        return 1
    print("route set by keyboard: %r" % board_check.board_reading(board)[0], flush=True)

    # From the keypad's リセット: 表示消去, データ戻し, データ送り.
    for name in ("表示消去", "データ戻し", "データ送り"):
        if not move_focus(app, False, name):
            return 1
    pump(board_check.SETTLE_SECONDS)
    for advance in range(1, board_check.ADVANCES + 1):
        row += 1
        if not board_check.change_stop(board, rows, lambda: type_key(XK_SPACE) or True, row,
                                       "after Space on データ送り %d (row %d)" % (advance, row)):
            return 1
    if not move_focus(app, True, "データ戻し"):
        return 1
    row -= 1
    if not board_check.change_stop(board, rows, lambda: type_key(XK_SPACE) or True, row,
                                   "after Space on データ戻し (row %d)" % row):
        return 1
    if not move_focus(app, True, "表示消去"):
        return 1
    if not board_check.change_stop(board, rows, lambda: type_key(XK_SPACE) or True, None,
                                   "after Space on 表示消去"):
        return 1
    if not board_check.change_stop(board, rows, lambda: type_key(XK_SPACE) or True, row,
                                   "after Space on 表示消去 again", board_check.UNTOUCHED_AFTER_CLEAR):
        return 1
    return 1 if board_check.failures else 0


if __name__ == "__main__":
    code = main()
    if board_check.failures:
        print("%d difference(s) in the ride by keyboard" % len(board_check.failures))
    sys.exit(code if not board_check.failures else 1)
