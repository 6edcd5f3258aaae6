"""Reads the running program's board through AT-SPI, as a screen reader does.

Run by atspi_board_test.sh inside its own D-Bus session, with the program
already started on the settings of write_reader_settings.cpp. It sets route
305 at section 6 by pressing the control panel's keypad through the action
interface, then presses データ送り three times and データ戻し once, then
switches 表示消去 on and off from the keyboard. After the route setting and after each of these it compares the board
window's name, the stop-name line's text and all forty slots' names with the
names worked out here from the route's fare data (the CSV of `dez4-data
dump`), and counts the name-changed events that came from the board.

usage: /usr/bin/python3 atspi_board_check.py FARE_DATA_CSV
Exit code 0 when everything matches, 1 with the differences otherwise.
"""

import csv
import sys
import time

import pyatspi
from gi.repository import GLib

ROUTE = "305"
SECTION = 6
ADVANCES = 3
# Every wait is bounded; the whole check ends within this many seconds.
OVERALL_SECONDS = 60
# How long the board may take to show a stop after the press (the route
# setting's lamp test alone holds it for three seconds).
STOP_SECONDS = 20
# After the first event of a change, events still on their way are collected
# this long before the next press, so that a second event of the same stop
# is counted.
SETTLE_SECONDS = 0.5

started = time.monotonic()
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def out_of_time():
    return time.monotonic() - started > OVERALL_SECONDS


def pump(seconds, until=None):
    """Runs the event loop (events arrive through it) for at most `seconds`,
    or until `until()` holds. Returns whether `until` held."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not out_of_time():
        while context.pending():
            context.iteration(False)
        if until is not None and until():
            return True
        time.sleep(0.02)
    return until is not None and until()


# --- what the board must say, from the fare data -----------------------------

def read_rows(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        for fields in csv.reader(f):
            if not fields or not fields[0].strip().isdigit():
                continue
            rows[int(fields[0])] = {
                "name": fields[1],
                "fares": [int(v) for v in fields[3:]],
            }
    return rows


def label_words(slot):
    # Ticket-number style 5: label 1 is the word "無 券" (read without its
    # space), labels 2 to 40 the numbers 2 to 40.
    return "無券" if slot == 1 else "整理券 %d 番" % slot


# What the slots below the section hold: the board update leaves them alone,
# so they keep the lamp test's 0 (which lights nothing) until display clear
# blanks them.
UNTOUCHED_AFTER_LAMP_TEST = "表示なし"
UNTOUCHED_AFTER_CLEAR = "消灯"


def expected_slot(rows, row, slot, untouched):
    if slot == 40:
        return label_words(slot) + " 系統番号 " + ROUTE
    if slot < SECTION:
        return label_words(slot) + " " + untouched
    else:
        value = rows[row]["fares"][slot - 1]
    if value == 0:
        return label_words(slot) + " 表示なし"
    if value == -1:
        return label_words(slot) + " -1"
    return label_words(slot) + " %d円" % value


def expected_line(rows, row):
    # The first row is shown without the prefix, every later one behind it.
    return rows[row]["name"] if row == 1 else "次は " + rows[row]["name"]


# --- the tree --------------------------------------------------------------

def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "dez4":
            return app
    return None


def descendants(node):
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        try:
            stack.extend(child for child in reversed(list(current)) if child is not None)
        except Exception:
            pass


def is_showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find_board(app):
    for child in app:
        if child is not None and child.name == "運賃表示器":
            return child
    return None


def find_button(root, name):
    for node in descendants(root):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name and is_showing(node):
            return node
    return None


def keypad_display(keypad, name):
    """The keypad's display named `name` ("系統 305"), whose text is the digits."""
    digits = name.split(" ", 1)[1]
    for node in descendants(keypad):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON or node.name != name:
            continue
        try:
            text = node.queryText()
        except NotImplementedError:
            continue
        if text.getText(0, text.characterCount) == digits:
            return node
    return None


def act(node, what, action):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        fail("%s offers no action" % what)
        return False
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        fail("%s offers no %s action (it offers %s)" % (what, action, names))
        return False
    actions.doAction(names.index(action))
    return True


def press(button, what):
    return act(button, what, "Press")


def type_space_on(node, what):
    """Gives the control the keyboard focus through AT-SPI and types a space
    with the registry's synthesized keyboard (XTest), as a keyboard user would."""
    try:
        node.queryComponent().grabFocus()
    except NotImplementedError:
        fail("%s cannot take the focus" % what)
        return False
    if not pump(5, until=lambda: node.getState().contains(pyatspi.STATE_FOCUSED)):
        fail("%s did not take the focus" % what)
        return False
    pyatspi.Registry.generateKeyboardEvent(0x20, None, pyatspi.KEY_SYM)  # XK_space
    return True


def board_reading(board):
    """What a reader hears: (line text, line name, [forty slot names])."""
    children = [child for child in board]
    line = children[0]
    try:
        text_iface = line.queryText()
        text = text_iface.getText(0, text_iface.characterCount)
    except NotImplementedError:
        text = None
    slots = [child.name for child in children[1:41]]
    roles = [child.getRole() for child in children[1:41]]
    if any(role != pyatspi.ROLE_LIST_ITEM for role in roles):
        fail("the board's slots are not all list items: %s" % roles)
    return text, line.name, slots


def expected_reading(rows, row, untouched=UNTOUCHED_AFTER_LAMP_TEST):
    """(line text, line name, forty slot names); row None is the cleared board."""
    if row is None:
        return "", "行先表示 消灯", [label_words(slot) + " 消灯" for slot in range(1, 41)]
    line = expected_line(rows, row)
    return line, line, [expected_slot(rows, row, slot, untouched) for slot in range(1, 41)]


def compare(board, rows, row, where, untouched=UNTOUCHED_AFTER_LAMP_TEST):
    text, name, slots = board_reading(board)
    line, line_name, expected = expected_reading(rows, row, untouched)
    if text != line:
        fail("%s: the line's text is %r, the board shows %r" % (where, text, line))
    if name != line_name:
        fail("%s: the line's name is %r, the board shows %r" % (where, name, line_name))
    for slot in range(40):
        if slots[slot] != expected[slot]:
            fail("%s: slot %d is named %r, the board shows %r" % (where, slot + 1, slots[slot], expected[slot]))
    return text, slots


def reads_as(board, rows, row, untouched=UNTOUCHED_AFTER_LAMP_TEST):
    try:
        text, name, slots = board_reading(board)
    except Exception:
        return False
    return (text, name, list(slots)) == expected_reading(rows, row, untouched)


# --- the events ------------------------------------------------------------

board_events = []


def inside_board(source):
    node = source
    for _ in range(4):
        if node is None:
            return False
        if node.name == "運賃表示器" and node.getRole() == pyatspi.ROLE_FRAME:
            return True
        node = node.parent
    return False


def on_event(event):
    try:
        if inside_board(event.source):
            board_events.append((event.type, event.source.name))
    except Exception:
        pass


def main():
    rows = read_rows(sys.argv[1])
    if len(rows) < SECTION + ADVANCES:
        fail("the fare data has %d rows, fewer than the ride needs" % len(rows))
        return 1

    app = None
    pump(15, until=lambda: find_application() is not None)
    app = find_application()
    if app is None:
        fail("no application named dez4 on the accessibility bus")
        return 1
    board = None
    pump(10, until=lambda: find_board(app) is not None and find_button(app, "系統") is not None)
    board = find_board(app)
    if board is None:
        fail("no window named 運賃表示器: %s" % [child.name for child in app if child is not None])
        return 1
    if board.getRole() != pyatspi.ROLE_FRAME:
        fail("the board window's role is %s" % board.getRoleName())
    if board.childCount < 41:
        fail("the board has %d children, not the line and forty slots" % board.childCount)
        return 1

    for event_type in ("object:property-change:accessible-name", "object:text-changed",
                       "object:property-change:accessible-value"):
        pyatspi.Registry.registerEventListener(on_event, event_type)

    # Route 305 at section 6 on the keypad, which is in front; its displays
    # read what was typed.
    keys = ["系統"] + list(ROUTE) + ["区間"] + list(str(SECTION))
    keypad = find_button(app, "系統").parent
    for key in keys:
        button = find_button(keypad, key)
        if button is None:
            fail("the keypad has no key %s" % key)
            return 1
        if not press(button, "the keypad key " + key):
            return 1
        pump(0.05)
    typed = ["系統 " + ROUTE, "区間 %d" % SECTION]
    if not pump(5, until=lambda: all(keypad_display(keypad, name) for name in typed)):
        shown = [node.name for node in descendants(keypad) if node.getRole() != pyatspi.ROLE_PUSH_BUTTON]
        fail("the keypad's displays do not read %s: %s" % (typed, shown))
    if not press(find_button(keypad, "リセット"), "the keypad's リセット"):
        return 1

    row = SECTION
    if not pump(STOP_SECONDS, until=lambda: reads_as(board, rows, row)):
        compare(board, rows, row, "after route setting")
        return 1
    compare(board, rows, row, "after route setting")
    print("route %s section %d: %r" % (ROUTE, SECTION, board_reading(board)[0]), flush=True)

    forward = find_button(app, "データ送り")
    if forward is None:
        fail("no showing button データ送り")
        return 1
    pump(SETTLE_SECONDS)
    for advance in range(1, ADVANCES + 1):
        row += 1
        if not change_stop(board, rows, lambda: press(forward, "データ送り"), row,
                           "after advance %d (row %d)" % (advance, row)):
            return 1

    back = find_button(app, "データ戻し")
    if back is None:
        fail("no showing button データ戻し")
        return 1
    row -= 1
    if not change_stop(board, rows, lambda: press(back, "データ戻し"), row, "after データ戻し (row %d)" % row):
        return 1

    # Display clear blanks the board; switched off, it shows the stop again,
    # and the slots below the section stay blank.
    clear = None
    for node in descendants(app):
        if node.getRole() == pyatspi.ROLE_CHECK_BOX and node.name == "表示消去" and is_showing(node):
            clear = node
    if clear is None:
        fail("no showing switch 表示消去")
        return 1
    # By the keyboard here; a reader's Toggle action clicks it too (the
    # panel's own tests check that).
    if not change_stop(board, rows, lambda: type_space_on(clear, "表示消去"), None, "after 表示消去 on"):
        return 1
    if forward.getState().contains(pyatspi.STATE_ENABLED):
        fail("データ送り is still enabled while the board is cleared")
    if not change_stop(board, rows, lambda: type_space_on(clear, "表示消去"), row, "after 表示消去 off",
                       UNTOUCHED_AFTER_CLEAR):
        return 1

    text, _, slots = board_reading(board)
    print("heard at the last stop: line %r; slots %s" % (text, slots), flush=True)
    return 1 if failures else 0


def change_stop(board, rows, do, row, where, untouched=UNTOUCHED_AFTER_LAMP_TEST):
    """Does what changes the board, waits until it reads as `row` (None: the
    cleared board), checks every name and that one event came."""
    del board_events[:]
    if not do():
        return False
    if not pump(STOP_SECONDS, until=lambda: reads_as(board, rows, row, untouched)):
        compare(board, rows, row, where, untouched)
        return False
    # The event comes a moment after the change (the board gathers its
    # changes first); a second one would come right after it.
    pump(STOP_SECONDS, until=lambda: len(board_events) > 0)
    pump(SETTLE_SECONDS)
    compare(board, rows, row, where, untouched)
    if not board_events:
        fail("%s: no name-changed event came from the board" % where)
    elif len(board_events) > 1:
        fail("%s: %d events came from the board, not one: %s" % (where, len(board_events), board_events))
    elif board_events[0][1] != expected_reading(rows, row, untouched)[1]:
        fail("%s: the event came from %r, not from the line (%r)" % (
            where, board_events[0][1], expected_reading(rows, row, untouched)[1]))
    print("%s: %r, %d event(s) %s" % (where, board_reading(board)[0], len(board_events), board_events),
          flush=True)
    return True


if __name__ == "__main__":
    code = main()
    if failures:
        print("%d difference(s) between what a reader hears and what the board shows" % len(failures))
    sys.exit(code if not failures else 1)
