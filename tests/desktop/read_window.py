#!/usr/bin/python3
"""The window as a screen reader finds it on the accessibility bus, on a real
display under a window manager: the main window, the centre list and its
items, the history opened by pressing "Historique…", then the calendar of the
destination's start opened from the keyboard, as a planner would.
Each check prints one line; the first that fails ends the run with exit 1.

    read_window.py CENTRES RUNS
    read_window.py --sans-parametres
CENTRES: the centres the list must hold, in order, comma-separated; RUNS:
how many runs the history must list. --sans-parametres: the program started
with no settings anywhere, its box read instead."""
import re
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The bindings warn of their own older names; what is read stays the same.
warnings.filterwarnings("ignore", category=DeprecationWarning)

WINDOW = "Duplication de semaine de planning"
HISTORY = "Historique des copies"
CALENDAR = "Select a Date"
LIMIT = 60  # seconds: what is waited for shows far sooner on a healthy machine


def fail(what):
    print("FAIL: " + what, flush=True)
    sys.exit(1)


def ok(what):
    print("ok: " + what, flush=True)


def poll(found, what):
    end = time.monotonic() + LIMIT
    while time.monotonic() < end:
        try:
            value = found()
        except GLib.Error:
            value = None  # an object gone while it was read: looked at again
        if value:
            return value
        time.sleep(0.1)
    fail("never found: " + what)


def states(node):
    return {s.value_nick for s in node.get_state_set().get_states()}


def children(node):
    # A window that closes meanwhile leaves a gap in its parent's list.
    found = (node.get_child_at_index(k) for k in range(node.get_child_count()))
    return [child for child in found if child is not None]


def children_all(node):
    found = []
    for child in children(node):
        found.append(child)
        found.extend(children_all(child))
    return found


def find(node, test):
    if test(node):
        return node
    for child in children(node):
        hit = find(child, test)
        if hit:
            return hit
    return None


def application():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app and app.get_name() == "duplication-semaine":
            return app
    return None


def top_level(title):
    app = application()
    if not app:
        return None
    for top in children(app):
        if top.get_name() == title and "showing" in states(top):
            return top
    return None


def extents(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1] and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def press(node):
    names = [node.get_action_name(k) for k in range(node.get_n_actions())]
    if "Press" not in names:
        fail(f"« {node.get_name()} » cannot be pressed: {names}")
    node.do_action(names.index("Press"))


def type_into(field, digits):
    """Types as a planner does into a field's text: all of it selected
    (Ctrl+A), then the digits."""
    text = find(field, lambda n: n.get_role_name() == "text")
    text.grab_focus()
    poll(lambda: "focused" in states(text), "the focus in « " + field.get_name() + " »")
    control = 1 << 2
    Atspi.generate_keyboard_event(control, None, Atspi.KeySynthType.LOCKMODIFIERS)
    Atspi.generate_keyboard_event(0x61, None, Atspi.KeySynthType.SYM)  # a
    Atspi.generate_keyboard_event(control, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
    Atspi.generate_keyboard_event(0, digits, Atspi.KeySynthType.STRING)


def texts_of(node):
    found = []
    if node.get_role_name() == "label" and node.get_name():
        found.append(node.get_name())
    for child in children(node):
        found.extend(texts_of(child))
    return found


def window_manager_frame(title):
    """The frame the window manager drew around the window, from the X
    server: (x, y, width, height) in the screen's pixels."""
    said = subprocess.run(["xwininfo", "-frame", "-name", title], capture_output=True, text=True).stdout
    def value(label):
        match = re.search(label + r":\s+(-?\d+)", said)
        return int(match.group(1)) if match else None
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"))


def frame_shown(title):
    frame = window_manager_frame(title)
    return frame if all(v is not None for v in frame) else None


def screen_size():
    said = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout
    return (int(re.search(r"Width:\s+(\d+)", said).group(1)), int(re.search(r"Height:\s+(\d+)", said).group(1)))


def without_settings():
    """A workstation with no settings at all: the box says what to create,
    where, and with which command, readable on the bus; "OK" ends it."""
    def box():
        app = application()
        for top in children(app) if app else []:
            if "showing" in states(top) and any("oltrixq7.conf" in t for t in texts_of(top)):
                return top
        return None

    shown = poll(box, "the box of a workstation without settings")
    said = " ".join(texts_of(shown))
    for expected in ("Aucun fichier oltrixq7.conf ni oltrixq7.pwd n'a été trouvé", "créez « ",
                     "duplication-semaine-password --fichier"):
        if expected not in said:
            fail(f"without settings, the box does not say « {expected} »: {said}")
    ok("without settings, the box says what to create and with which command")
    buttons = [b for b in children_all(shown) if b.get_role_name() == "push button"]
    if not buttons:
        fail("the box has no button")
    name = buttons[0].get_name()
    press(buttons[0])
    poll(lambda: not box(), "the box closed")
    ok(f"« {name} » closes it")


def main():
    if sys.argv[1] == "--sans-parametres":
        return without_settings()
    centres = sys.argv[1].split(",")
    runs = int(sys.argv[2])

    window = poll(lambda: top_level(WINDOW), "the window on the accessibility bus")
    if window.get_role_name() != "frame":
        fail(f"the window reads as « {window.get_role_name()} », not as a frame")
    ok("the window reads as a frame named « " + WINDOW + " »")

    # The centre list, as a stock editable combo box shows it.
    box = poll(lambda: find(window, lambda n: n.get_role_name() == "combo box"), "the centre list")
    if box.get_name() != "Centre source":
        fail("the combo box is named « " + box.get_name() + " »")
    lists = [c for c in children(box) if c.get_role_name() == "list"]
    if not lists:
        fail("the centre list has no list: " + str([c.get_role_name() for c in children(box)]))
    items = children(lists[0])
    names = [item.get_name() for item in items]
    if names != centres:
        fail(f"the centre list holds {names}, not {centres}")
    if any(item.get_role_name() != "list item" for item in items):
        fail("an item of the centre list is not a list item")
    shown = [c for c in children(box) if c.get_role_name() == "text"]
    text = shown[0].get_text(0, -1) if shown else None
    selected = [item.get_name() for item in items if "selected" in states(item)]
    if selected != [text]:
        fail(f"the centre shown is « {text} », the items selected {selected}")
    ok(f"the centre list « Centre source » holds {', '.join(names)}, « {text} » selected")

    # The history, opened as a planner opens it.
    button = find(window, lambda n: n.get_role_name() == "push button" and n.get_name() == "Historique…")
    if not button:
        fail("no « Historique… » button")
    press(button)
    dialog = poll(lambda: top_level(HISTORY), "the history dialog")
    table = poll(lambda: find(dialog, lambda n: n.get_role_name() == "table"), "the history's table")
    poll(lambda: table.get_n_rows() == runs or None, f"{runs} runs in the history")
    frame = poll(lambda: frame_shown(HISTORY), "the history's frame")
    width, height = screen_size()
    if not inside(frame, (0, 0, width, height)):
        fail(f"the history's frame {frame} lies past the screen {width}×{height}")
    ok(f"the history's frame {frame[2]}×{frame[3]} at {frame[0]},{frame[1]} lies within the screen "
       f"{width}×{height}")
    shown_table = extents(table)
    headers = []
    for column in range(table.get_n_columns()):
        cell = table.get_accessible_at(0, column)
        header = table.get_column_header(column)
        headers.append(header.get_name() if header else "?")
        if not cell or "showing" not in states(cell) or not inside(extents(cell), shown_table):
            fail(f"column « {headers[-1]} » does not show: {extents(cell) if cell else None} "
                 f"outside the table {shown_table}")
    ok("every column shows: " + ", ".join(headers))
    numbers = [table.get_accessible_at(row, 0).get_name() for row in range(runs)]
    moments = [table.get_accessible_at(row, 1).get_name() for row in range(runs)]
    if len(set(numbers)) != runs or not all(re.fullmatch(r"\d\d/\d\d/\d{4} à \d\d:\d\d:\d\d", m) for m in moments):
        fail(f"runs not told apart: {numbers} {moments}")
    ok("the runs are told apart: " + ", ".join(f"n° {n} of {m}" for n, m in zip(numbers, moments)))

    # The run undone: its undo greyed, and why, beside the button.
    undo = find(dialog, lambda n: n.get_role_name() == "push button" and n.get_name() == "Annuler cette copie")
    table.add_row_selection(runs - 1)
    why = poll(lambda: undo.get_description().startswith("Elle ") and undo.get_description(),
               "why the undone run cannot be undone")
    if why != "Elle a déjà été annulée." or "enabled" in states(undo):
        fail(f"the undone run: « {why} », its button {sorted(states(undo))}")
    ok("the undone run's greyed undo says why: « " + why + " »")

    close = find(dialog, lambda n: n.get_role_name() == "push button" and n.get_name() == "Fermer")
    press(close)
    poll(lambda: not top_level(HISTORY), "the history closed")
    ok("« Fermer » closes the history")

    # The calendar of the destination's start, below its field or, with no
    # room there, above it: never over it, its frame as the window manager
    # drew it within the screen.
    field = find(window, lambda n: n.get_role_name() == "filler" and n.get_name() == "Destination : date de début")
    text = find(field, lambda n: n.get_role_name() == "text")
    # Opened from the keyboard (Alt+Down), as the field offers it: the
    # calendar runs modally, and a press of its button through the bus would
    # wait for the answer until it closes.
    text.grab_focus()
    poll(lambda: "focused" in states(text), "the focus in the destination's start")
    alt = 1 << 3  # Mod1
    Atspi.generate_keyboard_event(alt, None, Atspi.KeySynthType.LOCKMODIFIERS)
    Atspi.generate_keyboard_event(0xFF54, None, Atspi.KeySynthType.SYM)  # Down
    Atspi.generate_keyboard_event(alt, None, Atspi.KeySynthType.UNLOCKMODIFIERS)
    calendar = poll(lambda: top_level(CALENDAR), "the calendar")
    shown, under = extents(calendar), extents(field)
    if not (shown[1] >= under[1] + under[3] or shown[1] + shown[3] <= under[1]):
        fail(f"the calendar {shown} covers its field {under}")
    frame = poll(lambda: frame_shown(CALENDAR), "the calendar's frame")
    if not inside(frame, (0, 0, width, height)):
        fail(f"the calendar's frame {frame} lies past the screen {width}×{height}")
    ok(f"the calendar opens {'below' if shown[1] >= under[1] else 'above'} its field, its frame within the screen")
    # The key goes where the keyboard's focus is: the calendar once active.
    poll(lambda: "active" in states(calendar), "the calendar active")
    Atspi.generate_keyboard_event(0xFF1B, None, Atspi.KeySynthType.SYM)  # Escape
    poll(lambda: not top_level(CALENDAR), "the calendar closed")
    ok("Escape closes the calendar")

    # The question before a copy onto a week that holds the local centre's
    # entries: what replacing deletes is said, and "Annuler" is the default.
    type_into(find(window, lambda n: n.get_name() == "Source : date de début" and n.get_role_name() == "filler"),
              "02032026")
    type_into(field, "09032026")
    go = find(window, lambda n: n.get_role_name() == "push button" and n.get_name() == "GO")
    press(go)

    def question():
        app = application()
        for top in children(app) if app else []:
            if "showing" in states(top) and find(top, lambda n: n.get_name() == "Remplacer"):
                return top
        return None

    box = poll(question, "the question before the copy")
    said = " ".join(texts_of(box))
    for expected in ("La destination contient déjà", "« Remplacer » les marque supprimées", "jamais touché"):
        if expected not in said:
            fail(f"the question does not say « {expected} »: {said}")
    buttons = {b.get_name(): b for b in children_all(box) if b.get_role_name() == "push button"}
    defaults = [name for name, b in buttons.items() if "is-default" in states(b)]
    if "Annuler" not in buttons or defaults != ["Annuler"] or "OK" in buttons:
        fail(f"the question's buttons {sorted(buttons)}, default {defaults}")
    ok(f"the question says what replacing deletes; its buttons {', '.join(sorted(buttons))}, « Annuler » the default")
    press(buttons["Annuler"])
    poll(lambda: not question(), "the question closed")
    ok("« Annuler » closes the question")


main()
