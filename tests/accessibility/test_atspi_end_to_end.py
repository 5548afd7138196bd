#!/usr/bin/python3
"""The program driven through AT-SPI alone, as a screen reader user drives it.

  prepare     writes the catalogue the program finds when it starts
  drive PID   finds the program (process PID) on the accessibility bus; selects a title, presses
              New, fills the editor by the names of its boxes, presses Continue and reads the new
              title back; selects it, presses Delete and answers the deletion question with
              Delete; then closes the main window. The data file is compared byte for byte after
              each step that may write it.

run_atspi_end_to_end.sh provides the display, the buses and the special folders.
"""

import os
import sys
import time
from pathlib import Path

import pyatspi  # Debian's python3-pyatspi
from gi.repository import GLib

STEP_SECONDS = 30  # the longest any one step may take before the test fails
program_pid = 0

NAME_WIDTH, EQUATION_WIDTH, VARIABLES_WIDTH, DESCRIPTION_WIDTH = 50, 50, 80, 30
RESERVED = b"\0\0"


class Failure(Exception):
    pass


def field(text, width):
    raw = text.encode("cp1252")
    assert len(raw) <= width, text
    return raw.ljust(width, b" ")


def record(name, equation, variables, description):
    """One 212-byte record as the program writes it: Windows-1252, padded with spaces, line
    breaks of the variables as CR LF, two zero bytes at the end."""
    return (field(name, NAME_WIDTH) + field(equation, EQUATION_WIDTH)
            + field(variables.replace("\n", "\r\n"), VARIABLES_WIDTH)
            + field(description, DESCRIPTION_WIDTH) + RESERVED)


# Slot 2 was never written: a hole in the file, all zero bytes, is a free slot, so the new entry
# goes there, between the two others, and its deletion moves the third entry up.
FIRST = record("Ohm's law", "V = I·R", "V = voltage\nI = current\nR = resistance", "Circuits")
NEVER_WRITTEN = bytes(212)
THIRD = record("Pressure", "p = F / A", "F = force\nA = area", "Fluids")

# What the user types: characters outside ASCII that the catalogue holds, one of them (€) from
# the part of Windows-1252 that differs from Latin-1, and a line break in the variables.
NEW_NAME = "Énergie cinétique"
NEW_EQUATION = "E = ½·m·v²"
NEW_VARIABLES = "m = mass\nv = speed"
NEW_DESCRIPTION = "Cost: E × € per joule"
NEW = record(NEW_NAME, NEW_EQUATION, NEW_VARIABLES, NEW_DESCRIPTION)

QUESTION = "Are you sure you want to delete this record?"


def data_folder():
    return Path(os.environ["XDG_DATA_HOME"]) / "Vontrel"


def data_file():
    return data_folder() / "evate.txt"


def prepare():
    data_folder().mkdir(parents=True, exist_ok=True)
    data_file().write_bytes(FIRST + NEVER_WRITTEN + THIRD)


def check_data_file(expected, when):
    actual = data_file().read_bytes()
    if actual == expected:
        return
    lines = [f"the data file {when} differs: {len(actual)} bytes, {len(expected)} expected"]
    for n in range(max(len(actual), len(expected)) // 212 + 1):
        a, e = actual[n * 212:(n + 1) * 212], expected[n * 212:(n + 1) * 212]
        if a != e:
            lines.append(f"  record {n + 1}:\n    actual   {a!r}\n    expected {e!r}")
    raise Failure("\n".join(lines))


# ---- AT-SPI ----

def program_running():
    try:
        stat = Path(f"/proc/{program_pid}/stat").read_text()
    except OSError:
        return False
    return stat.rsplit(")", 1)[1].split()[0] not in ("Z", "X")


def wait_for(what, probe, seen=None):
    """Polls probe() until it returns something true and returns that; fails after the deadline
    with what was awaited and what was last seen (or what seen() tells), or at once when the
    program has ended."""
    deadline = time.monotonic() + STEP_SECONDS
    last = None
    while True:
        if not program_running():
            raise Failure(f"{what}: the program ended")
        try:
            result = probe()
            if result:
                return result
            last = result
        except (GLib.Error, LookupError) as e:  # the tree changes while it is walked
            last = e
        if time.monotonic() > deadline:
            if seen:
                try:
                    last = seen()
                except (GLib.Error, LookupError) as e:
                    last = e
            raise Failure(f"{what}: not within {STEP_SECONDS} s (last seen: {last!r})")
        time.sleep(0.1)


def showing(acc):
    states = acc.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def descendants(root):
    found = []
    for child in root:
        if child is not None:
            found.append(child)
            found.extend(descendants(child))
    return found


def the_one(root, name, roles=None, where=""):
    """The one showing control with this accessible name (and one of these roles)."""
    matches = [a for a in descendants(root)
               if a.name == name and (roles is None or a.getRole() in roles) and showing(a)]
    if len(matches) != 1:
        raise LookupError(f"{len(matches)} showing controls named {name!r}{where}")
    return matches[0]


def find_application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def window(app, name, role):
    """The showing top-level window of the program with this name and role."""
    for w in app:
        if w is not None and w.name == name and w.getRole() == role and showing(w):
            return w
    return None


def wait_for_window(app, name, role):
    def windows():
        return [(w.name, w.getRoleName(), "showing" if showing(w) else "hidden")
                for w in app if w is not None]
    return wait_for(f"the window {name!r} ({role})",
                    lambda: window(app, name, role), windows)


def no_window(app, name):
    return not any(w is not None and w.name == name and showing(w) for w in app)


def press(acc, what):
    """Acts on a control through its "Press" action, as a screen reader does."""
    try:
        action = acc.queryAction()
    except NotImplementedError:
        raise Failure(f"{what} has no actions (role {acc.getRoleName()!r})")
    names = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(names):
        if name.lower() == "press":
            if not action.doAction(i):
                raise Failure(f"{what}: the Press action was refused")
            return
    raise Failure(f"{what} has no Press action (actions: {names})")


def type_into(editor, name, text):
    """Sets the text of the edit box with this accessible name, and reads it back."""
    box = the_one(editor, name, where=" in the editor")
    try:
        editable = box.queryEditableText()
    except NotImplementedError:
        raise Failure(f"the box {name!r} is not editable through AT-SPI")
    if not box.getState().contains(pyatspi.STATE_EDITABLE):
        raise Failure(f"the box {name!r} is not reported as editable")
    editable.setTextContents(text)
    shown = box.queryText().getText(0, -1)
    if shown != text:
        raise Failure(f"the box {name!r} shows {shown!r} after {text!r} was set")


def titles(main):
    """The side-bar's titles offered as buttons, top to bottom, and which of them is selected."""
    side_bar = the_one(main, "Titles", where=" in the main window")
    buttons = [c for c in side_bar if c is not None and c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    names = [b.name for b in buttons]
    selected = [b.name for b in buttons if b.getState().contains(pyatspi.STATE_SELECTED)]
    return names, selected, buttons


def title_button(main, name):
    names, _, buttons = titles(main)
    if names.count(name) != 1:
        raise LookupError(f"titles are {names}")
    return buttons[names.index(name)]


def drive(pid):
    global program_pid
    program_pid = pid
    pyatspi.setTimeout(10000, 15000)  # the program runs under the sanitizers: give it time
    app = wait_for(f"the program (process {pid}) on the accessibility bus",
                   lambda: find_application(pid))
    main = wait_for_window(app, "Vontrel", pyatspi.ROLE_FRAME)

    names, selected, _ = wait_for("the titles of the catalogue", lambda: titles(main))
    if names != ["Ohm's law", "Pressure"] or selected:
        raise Failure(f"at start the titles are {names}, selected {selected}; expected the "
                      "two entries, the slot never written not offered, nothing selected")

    # Select a title: its entry is shown and the title is the selected one.
    press(title_button(main, "Pressure"), 'the title "Pressure"')
    equation_box = the_one(main, "Equation", where=" in the main window")
    wait_for("the selected entry's equation in the main window",
             lambda: equation_box.queryText().getText(0, -1) == "p = F / A")
    if titles(main)[1] != ["Pressure"]:
        raise Failure(f'after pressing "Pressure" the selected titles are {titles(main)[1]}')

    # New: the editor, filled by the names of its boxes, and Continue.
    press(the_one(main, "New", [pyatspi.ROLE_PUSH_BUTTON]), 'the command "New"')
    editor = wait_for_window(app, "Add equation", pyatspi.ROLE_DIALOG)
    type_into(editor, "Name your equation", NEW_NAME)
    type_into(editor, "Enter equation", NEW_EQUATION)
    type_into(editor, "Define variables", NEW_VARIABLES)
    type_into(editor, "Describe your equation", NEW_DESCRIPTION)
    check_data_file(FIRST + NEVER_WRITTEN + THIRD, "while the editor is open")
    press(the_one(editor, "Continue", [pyatspi.ROLE_PUSH_BUTTON], " in the editor"),
          'the editor\'s "Continue"')
    wait_for("the editor to close", lambda: no_window(app, "Add equation"))

    # The new title, read back from the accessibility tree, in the free slot and selected.
    names, selected, _ = wait_for("the new title", lambda: (
        (t := titles(main))[0] == ["Ohm's law", NEW_NAME, "Pressure"] and t))
    if selected != [NEW_NAME]:
        raise Failure(f"after Continue the selected titles are {selected}, not the new one")
    check_data_file(FIRST + NEW + THIRD, "after Continue")

    # Delete it: select it, the main window's Delete, and the question answered with Delete.
    press(title_button(main, NEW_NAME), f"the title {NEW_NAME!r}")
    wait_for("the new entry's equation in the main window",
             lambda: the_one(main, "Equation").queryText().getText(0, -1) == NEW_EQUATION)
    press(the_one(main, "Delete", [pyatspi.ROLE_PUSH_BUTTON], " in the main window"),
          'the command "Delete"')
    question = wait_for_window(app, QUESTION, pyatspi.ROLE_ALERT)
    check_data_file(FIRST + NEW + THIRD, "while the deletion question waits")
    press(the_one(question, "Delete", [pyatspi.ROLE_PUSH_BUTTON], " in the question"),
          'the question\'s "Delete"')
    wait_for("the question to close", lambda: no_window(app, QUESTION))

    # The main window comes back with the entries that are left, the third one moved up.
    main = wait_for_window(app, "Vontrel", pyatspi.ROLE_FRAME)
    names, selected, _ = wait_for("the titles after the deletion", lambda: (
        (t := titles(main))[0] == ["Ohm's law", "Pressure"] and t))
    if selected:
        raise Failure(f"after the deletion the selected titles are {selected}")
    check_data_file(FIRST + THIRD, "after the deletion")
    left = sorted(p.name for p in data_folder().iterdir())
    if left != ["evate.txt"]:
        raise Failure(f"the data folder holds {left} after the deletion, not the data file alone")

    # Close, the last command: the program ends (the driver checks that it ends cleanly).
    press(the_one(main, "Close", [pyatspi.ROLE_PUSH_BUTTON], " in the main window"),
          'the command "Close"')


def main(argv):
    if argv[1:] == ["prepare"]:
        prepare()
        return 0
    if len(argv) == 3 and argv[1] == "drive":
        started = time.monotonic()
        try:
            drive(int(argv[2]))
        except (Failure, LookupError, GLib.Error) as e:
            print(f"FAIL: {e}", file=sys.stderr)
            return 1
        print(f"driven through AT-SPI in {time.monotonic() - started:.1f} s")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
