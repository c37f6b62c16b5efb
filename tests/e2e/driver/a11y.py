"""The program's accessibility tree, read over AT-SPI as a screen reader reads it.

Only what is on screen counts: a node without the "showing" state, and
everything under it, is passed over. Every call to the program has a bounded
time-out; a call that runs out raises NotAnswering.
"""

import collections
import re

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402

# An AT-SPI call that takes longer than this means the window stopped answering.
CALL_TIMEOUT_MS = 5000
Atspi.set_timeout(CALL_TIMEOUT_MS, 30000)


class NotAnswering(Exception):
    """An AT-SPI call to the program timed out: its window stopped answering."""


class Gone(Exception):
    """The node went away while it was read (the page changed under it)."""


def _call(what, fn, *args):
    try:
        return fn(*args)
    except GLib.Error as error:
        message = error.message or str(error)
        # GDBus's own words for a call whose answer did not come in time.
        if ("Timeout" in message or "timed out" in message.lower() or "NoReply" in message
                or "Did not receive a reply" in message):
            raise NotAnswering(f"{what}: {message}") from None
        raise Gone(f"{what}: {message}") from None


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
        self.acc = acc
        self.depth = depth
        # How the node was found, when it was: a page that lays itself out
        # again (a language switch, a step sliding in) replaces its
        # accessible objects, and the node is then looked up again.
        self.refind = None

    def _read(self, what, read):
        """read(acc), looking the node up again once when its object went away."""
        try:
            return _call(what, read, self.acc)
        except Gone:
            again = self.refind() if self.refind is not None else None
            if again is None:
                raise
            self.acc = again.acc
            return _call(what, read, self.acc)

    @property
    def name(self):
        return self._read("name", lambda acc: acc.get_name()) or ""

    @property
    def description(self):
        return self._read("description", lambda acc: acc.get_description()) or ""

    @property
    def role(self):
        return self._read("role", lambda acc: acc.get_role())

    @property
    def role_name(self):
        return self._read("role name", lambda acc: acc.get_role_name()) or ""

    def states(self):
        return self._read("states", lambda acc: acc.get_state_set())

    def has(self, state):
        return self.states().contains(state)

    @property
    def showing(self):
        return self.has(pyatspi.STATE_SHOWING)

    @property
    def enabled(self):
        return self.has(pyatspi.STATE_ENABLED) and self.has(pyatspi.STATE_SENSITIVE)

    @property
    def focused(self):
        return self.has(pyatspi.STATE_FOCUSED)

    def extents(self):
        """(x, y, width, height) on the screen."""
        rect = self._read("extents", lambda acc: acc.get_extents(Atspi.CoordType.SCREEN))
        return rect.x, rect.y, rect.width, rect.height

    def centre(self):
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def text(self):
        """What a text field holds (empty for a node without text)."""
        try:
            iface = self.acc.get_text_iface()
        except GLib.Error:
            return ""
        if iface is None:
            return ""
        count = _call("character count", Atspi.Text.get_character_count, iface)
        return _call("text", Atspi.Text.get_text, iface, 0, count) or ""

    def length(self):
        """How many characters a text field holds (a password field hides
        its text but not its length)."""
        try:
            iface = self.acc.get_text_iface()
        except GLib.Error:
            return 0
        return _call("character count", Atspi.Text.get_character_count, iface) if iface is not None else 0

    def parent(self):
        """The node's parent, or None above the application's node."""
        parent = _call("parent", self.acc.get_parent)
        return Node(parent, max(self.depth - 1, 0)) if parent is not None else None

    def ping(self):
        """A call the program answers itself (no cache stands in for it)."""
        _call("a call to the program", self.acc.get_role_name)

    def children(self):
        count = _call("child count", self.acc.get_child_count)
        out = []
        for index in range(count):
            child = _call("child", self.acc.get_child_at_index, index)
            if child is not None:
                out.append(Node(child, self.depth + 1))
        return out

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
    desktop = _call("desktop", Atspi.get_desktop, 0)
    return [Node(app) for app in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count())) if app]


def app_of_pid(pid):
    for app in desktop_apps():
        try:
            if _call("process id", app.acc.get_process_id) == pid:
                return app
        except Gone:
            continue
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
