"""The program's accessibility tree, read over AT-SPI as a screen reader reads it.

The tree is read with AT-SPI's own D-Bus calls on the accessibility bus, a
node being its bus name and object path. libatspi is not used: it keeps no
cache of a program that sends no events (and none sends any while no reader
listens for them), so each of its reads is a call anyway, and it asks for a
node's children one call each after a call for their count, where
GetChildren brings them all in one.

Only what is on screen counts: a node without the "showing" state, and
everything under it, is passed over. Every call to the program has a bounded
time-out; a call that runs out raises NotAnswering.
"""

import collections
import os
import re

import dbus
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import pyatspi  # noqa: E402

# An AT-SPI call that takes longer than this means the window stopped answering.
CALL_TIMEOUT_MS = 5000
TIMEOUT_S = CALL_TIMEOUT_MS / 1000

ACCESSIBLE = "org.a11y.atspi.Accessible"
COMPONENT = "org.a11y.atspi.Component"
TEXT = "org.a11y.atspi.Text"
PROPERTIES = "org.freedesktop.DBus.Properties"
REGISTRY = "org.a11y.atspi.Registry"
ROOT_PATH = "/org/a11y/atspi/accessible/root"
NULL_PATH = "/org/a11y/atspi/null"
# Component.GetExtents: coordinates on the screen.
COORDS_SCREEN = 0


class NotAnswering(Exception):
    """An AT-SPI call to the program timed out: its window stopped answering."""


class Gone(Exception):
    """The node went away while it was read (the page changed under it)."""


def _raise_for(what, error):
    name = error.get_dbus_name() or ""
    # libdbus's own answer for a call whose reply did not come in time.
    if name in ("org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
                "org.freedesktop.DBus.Error.TimedOut"):
        raise NotAnswering(f"{what}: {error}") from None
    raise Gone(f"{what}: {error}") from None


_connection = None


def _bus():
    """The accessibility bus (its address from the session bus, as a
    screen reader finds it)."""
    global _connection
    if _connection is None:
        try:
            address = os.environ.get("AT_SPI_BUS_ADDRESS") or str(dbus.SessionBus().call_blocking(
                "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", "", (), timeout=TIMEOUT_S))
            _connection = dbus.bus.BusConnection(address)
        except dbus.exceptions.DBusException as error:
            _raise_for("the accessibility bus", error)
    return _connection


def _call(what, ref, interface, method, signature="", args=()):
    """One call to the object ref = (bus name, path); its answer."""
    try:
        return _bus().call_blocking(ref[0], ref[1], interface, method, signature, args, timeout=TIMEOUT_S)
    except dbus.exceptions.DBusException as error:
        _raise_for(what, error)


def _property(what, ref, interface, name):
    return _call(what, ref, PROPERTIES, "Get", "ss", (interface, name))


def _reference(value):
    """(bus name, path) of an object reference, or None for the null one."""
    bus_name, path = str(value[0]), str(value[1])
    return None if not bus_name or path == NULL_PATH else (bus_name, path)


class StateSet:
    """A node's states (AT-SPI sends them as two 32-bit words of bits)."""

    def __init__(self, words):
        self._bits = 0
        for index, word in enumerate(words):
            self._bits |= int(word) << (32 * index)

    def contains(self, state):
        return bool((self._bits >> int(state)) & 1)


ROLE_NAMES = {
    "button": pyatspi.ROLE_PUSH_BUTTON,
    "toggle": pyatspi.ROLE_TOGGLE_BUTTON,
    "radio": pyatspi.ROLE_RADIO_BUTTON,
    "check": pyatspi.ROLE_CHECK_BOX,
    "text": pyatspi.ROLE_TEXT,
    "entry": pyatspi.ROLE_ENTRY,
    "password": pyatspi.ROLE_PASSWORD_TEXT,
    "label": pyatspi.ROLE_LABEL,
    "link": pyatspi.ROLE_LINK,
    "frame": pyatspi.ROLE_FRAME,
    "dialog": pyatspi.ROLE_DIALOG,
    "page tab": pyatspi.ROLE_PAGE_TAB,
    "list": pyatspi.ROLE_LIST,
    "list item": pyatspi.ROLE_LIST_ITEM,
}


class Node:
    """One accessible object of the program, as read at one moment."""

    def __init__(self, acc, depth=0):
        # (bus name, object path)
        self.acc = acc
        self.depth = depth
        # How the node was found, when it was: a page that lays itself out
        # again (a language switch, a step sliding in) replaces its
        # accessible objects, and the node is then looked up again.
        self.refind = None

    def _read(self, what, read):
        """read(acc), looking the node up again once when its object went away."""
        try:
            return read(self.acc)
        except Gone:
            again = self.refind() if self.refind is not None else None
            if again is None:
                raise
            self.acc = again.acc
            return read(self.acc)

    @property
    def name(self):
        return str(self._read("name", lambda acc: _property("name", acc, ACCESSIBLE, "Name")) or "")

    @property
    def description(self):
        return str(self._read("description", lambda acc: _property("description", acc, ACCESSIBLE, "Description"))
                   or "")

    @property
    def role(self):
        return Atspi.Role(int(self._read("role", lambda acc: _call("role", acc, ACCESSIBLE, "GetRole"))))

    @property
    def role_name(self):
        return str(self._read("role name", lambda acc: _call("role name", acc, ACCESSIBLE, "GetRoleName")) or "")

    def states(self):
        return StateSet(self._read("states", lambda acc: _call("states", acc, ACCESSIBLE, "GetState")))

    def has(self, state):
        return self.states().contains(state)

    @property
    def showing(self):
        return self.has(pyatspi.STATE_SHOWING)

    @property
    def enabled(self):
        states = self.states()
        return states.contains(pyatspi.STATE_ENABLED) and states.contains(pyatspi.STATE_SENSITIVE)

    @property
    def focused(self):
        return self.has(pyatspi.STATE_FOCUSED)

    def extents(self):
        """(x, y, width, height) on the screen."""
        return tuple(int(v) for v in self._read("extents", lambda acc: _call("extents", acc, COMPONENT, "GetExtents", "u",
                                                                          (COORDS_SCREEN,))))

    def centre(self):
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def _has_text(self):
        try:
            return TEXT in _call("interfaces", self.acc, ACCESSIBLE, "GetInterfaces")
        except Gone:
            return False

    def text(self):
        """What a text field holds (empty for a node without text)."""
        if not self._has_text():
            return ""
        count = int(_property("character count", self.acc, TEXT, "CharacterCount"))
        return str(_call("text", self.acc, TEXT, "GetText", "ii", (0, count)) or "")

    def length(self):
        """How many characters a text field holds (a password field hides
        its text but not its length)."""
        if not self._has_text():
            return 0
        return int(_property("character count", self.acc, TEXT, "CharacterCount"))

    def parent(self):
        """The node's parent, or None above the application's node."""
        parent = _reference(_property("parent", self.acc, ACCESSIBLE, "Parent"))
        return Node(parent, max(self.depth - 1, 0)) if parent is not None else None

    def ping(self):
        """A call the program answers itself."""
        _call("a call to the program", self.acc, ACCESSIBLE, "GetRoleName")

    def children(self):
        refs = _call("children", self.acc, ACCESSIBLE, "GetChildren")
        return [Node(ref, self.depth + 1) for ref in map(_reference, refs) if ref is not None]

    def walk(self):
        """Every showing node at or under this one, depth first."""
        stack = [self]
        while stack:
            node = stack.pop()
            try:
                if node.depth > 0 and not node.showing:
                    continue
                yield node
                stack.extend(reversed(node.children()))
            except Gone:
                continue

    def walk_nearest_first(self):
        """Every showing node at or under this one, breadth first: a notice
        laid over the window is read before the page under it."""
        queue = collections.deque([self])
        while queue:
            node = queue.popleft()
            try:
                if node.depth > 0 and not node.showing:
                    continue
                yield node
                queue.extend(node.children())
            except Gone:
                continue

    def describe(self):
        try:
            x, y, w, h = self.extents()
            where = f"at {x},{y} {w}x{h}"
        except (Gone, NotAnswering):
            where = ""
        try:
            return f"{self.role_name} {self.name!r} {where}".strip()
        except (Gone, NotAnswering):
            return "(a node no longer on the page)"

    def __repr__(self):
        return f"<{self.describe()}>"


def matches(node, role=None, name=None):
    """role: a key of ROLE_NAMES, a pyatspi role or None; name: a string
    (the whole name), a compiled pattern (searched) or None."""
    if role is not None:
        wanted = ROLE_NAMES.get(role, role)
        roles = wanted if isinstance(wanted, (tuple, list, set)) else (wanted,)
        if node.role not in roles:
            return False
    if name is not None:
        actual = node.name
        if isinstance(name, re.Pattern):
            if not name.search(actual):
                return False
        elif actual != name:
            return False
    return True


def desktop_apps():
    desktop = Node((REGISTRY, ROOT_PATH))
    return desktop.children()


def app_of_pid(pid):
    for app in desktop_apps():
        try:
            owner = _call("process id", ("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus",
                          "GetConnectionUnixProcessID", "s", (app.acc[0],))
        except Gone:
            continue
        if owner == pid:
            return app
    return None


def dump(root, limit=4000):
    """The showing tree as text, one node a line, indented by depth."""
    lines = []
    for node in root.walk():
        try:
            state = []
            if node.focused:
                state.append("focused")
            if not node.enabled:
                state.append("disabled")
            text = ""
            if node.role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                text = f" text={node.text()!r}"
            lines.append("  " * node.depth + node.describe() + (f" [{', '.join(state)}]" if state else "") + text)
        except Gone:
            continue
        if len(lines) >= limit:
            lines.append("… (cut)")
            break
    return "\n".join(lines)
