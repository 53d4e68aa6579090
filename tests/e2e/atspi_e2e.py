# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader sees of the running program and does with it, over AT-SPI.

Started by atspi_e2e.sh with the program on screen; keys go through xdotool."""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WINDOW = os.environ["LIFE_WINDOW"]
FOLDER = os.environ["LIFE_FOLDER"]


def fail(why):
    print("FAILED:", why)
    sys.exit(1)


def wait_for(what, seconds, check):
    deadline = time.monotonic() + seconds
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"{what}, within {seconds}s")
        time.sleep(0.1)


def find_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "life":
            return app
    return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, name, role=None):
    for node, _ in walk(root):
        if node.name.startswith(name) and (role is None or node.getRoleName() == role):
            return node
    return None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def dump(app):
    print("The accessible tree as a screen reader sees it:")
    for node, depth in walk(app):
        if not node.getState().contains(pyatspi.STATE_SHOWING) and depth > 1:
            continue
        notes = []
        wanted = {"focusable", "focused", "checkable", "checked"}
        notes += sorted(states(node) & wanted)
        for relation in node.getRelationSet():
            targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
            notes.append(f"{pyatspi.relationToString(relation.getRelationType())} {targets}")
        try:
            action = node.queryAction()
            notes += [f"action {action.getName(i)}" for i in range(action.nActions)]
        except NotImplementedError:
            pass
        print(f"{'  ' * depth}[{node.getRoleName()}] \"{node.name}\"" + (f"  ({'; '.join(notes)})" if notes else ""))


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def listen(seconds, kinds, during=None):
    """The events of the given kinds that arrive within `seconds` while `during` runs."""
    caught = []
    listener = lambda event: caught.append(event)
    for kind in kinds:
        pyatspi.Registry.registerEventListener(listener, kind)
    loop = GLib.MainLoop()
    if during:
        GLib.idle_add(lambda: during() and False)
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(listener, kind)
    return caught


app = wait_for("the program did not appear on the accessibility bus", 15, find_app)
frame = wait_for("no window under the application", 10, lambda: app.getChildCount() and app[0])
if frame.getRoleName() != "frame":
    fail(f"the window's role is {frame.getRoleName()}, not frame")
board = wait_for("no board", 10, lambda: find(frame, "Board"))
if "focusable" not in states(board):
    fail("the board cannot take the focus")

# Nothing happens in a folder with a hidden file dialog in it but files being made.
def make_files():
    for i in range(5):
        open(os.path.join(FOLDER, f"new-{i}.txt"), "w").close()
quiet = listen(1.5, ["object:children-changed", "object:property-change", "object:state-changed"], make_files)
print(f"events while 5 files were made in the program's folder: {len(quiet)}")
if quiet:
    fail(f"hidden file dialogs told of new files: {[e.type for e in quiet][:5]}")

# From Run: Tab four times to Dead and press it; five more to the glider, Space
# selects it; four more to the board.
keys(*["Tab"] * 4, "space", *["Tab"] * 5, "space")
glider = find(frame, "Glider", "radio button")
wait_for("the glider picture is not checked after Space", 5, lambda: "checked" in states(glider))
keys(*["Tab"] * 4)
wait_for("Tab did not reach the board", 5, lambda: "focused" in states(board))
print("board focused:", board.name)
keys("space", "Right", "space", "shift+Down", "shift+Down", "Return")
expect = "Board: 51, 70, alive; population 7"
wait_for(f"the board's name did not become '{expect}' (it is '{board.name}')", 5, lambda: board.name == expect)
print("after two flips and a glider:", board.name)
dump(app)

# A second of running at delay 0, then the count the counter box told last.
counter = find(frame, "Generation counter")
run = find(frame, "Run", "push button").queryAction()
stop = find(frame, "Stop", "push button").queryAction()
told = listen(2.0, ["object:text-changed"], lambda: run.doAction(0))
stop.doAction(0)
told += listen(0.5, ["object:text-changed"])
counted = [e for e in told if e.source == counter]
final = counter.queryText().getText(0, -1)
print(f"counter box: {len(counted)} text-changed events in about 2 s of running, ending at {final}")
if len(counted) > 2 * (2500 // 16):
    fail("the counter box tells more often than at frame pace")
inserted = [e.any_data for e in counted if e.type.endswith("insert")]
if not inserted or inserted[-1] != final:
    fail(f"the last count told was {inserted[-1:]} and not {final}")

# The context menu by keys, as a screen reader hears each entry it lands on:
# from the Menu key, Up wraps to Reduce flashing and goes on up past Theme to
# Population and Stop when settled, then back down into the Theme submenu.
heard = []


def hear(event):
    source = event.source
    if not heard or heard[-1][0] != source.name:
        heard.append((source.name, source.getRoleName(), "checked" in states(source)))


def walk_menu():
    keys("Menu", "Up", "Up", "Up", "Up", "Up", "Down", "Down", "Right", "Down", "Escape", "Escape")


caught = listen(4.0, ["focus:"], walk_menu)
for event in caught:
    hear(event)
print("the menu as heard:", heard)
expected = [
    ("Reduce flashing", "check box", False),
    ("Live cells apart", "check box", False),
    ("Theme", "menu item", False),
    ("Population", "check box", False),
    ("Stop when settled", "check box", False),
    ("Population", "check box", False),
    ("Theme", "menu item", False),
    ("Classic", "radio button", True),
    ("Viridis", "radio button", False),
]
if heard[: len(expected)] != expected:
    fail(f"the menu's entries were heard as {heard}, not {expected}")
