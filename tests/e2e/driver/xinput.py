"""Real X input and screen captures on the run's own X server.

Clicks, keys and typing go through the XTEST extension, so the program sees
them as it sees a person's keyboard and mouse. A capture reads the root
window and writes it as a PNG (no image tool needed).
"""

import struct
import zlib

from Xlib import X, XK, display
from Xlib.ext import xtest

# How long a key pressed again right after its release waits (see type).
REPEAT_GAP_MS = 5


class XInput:
    def __init__(self, name):
        self.display = display.Display(name)
        if not self.display.has_extension("XTEST"):
            raise RuntimeError(f"the X server {name} has no XTEST extension")
        self.screen = self.display.screen()
        self.root = self.screen.root
        self._shift = self.display.keysym_to_keycode(XK.string_to_keysym("Shift_L"))
        self._spare = None

    @property
    def size(self):
        return self.screen.width_in_pixels, self.screen.height_in_pixels

    def close(self):
        self.display.close()

    # ---- pointer ----

    def move(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()

    def click(self, x, y, button=1):
        self.move(x, y)
        xtest.fake_input(self.display, X.ButtonPress, button)
        self.display.sync()
        xtest.fake_input(self.display, X.ButtonRelease, button)
        self.display.sync()

    # ---- keyboard ----

    def _keycode_for(self, keysym):
        """The key and whether Shift is needed; a keysym the keymap lacks is
        bound to a spare key first."""
        keycode = self.display.keysym_to_keycode(keysym)
        if keycode:
            if self.display.keycode_to_keysym(keycode, 0) == keysym:
                return keycode, False
            if self.display.keycode_to_keysym(keycode, 1) == keysym:
                return keycode, True
        if self._spare is None:
            first = self.display.display.info.min_keycode
            count = self.display.display.info.max_keycode - first + 1
            mapping = self.display.get_keyboard_mapping(first, count)
            for offset, syms in enumerate(mapping):
                if not any(syms):
                    self._spare = first + offset
            if self._spare is None:
                raise RuntimeError("no spare key to bind a character to")
        self.display.change_keyboard_mapping(self._spare, [(keysym,) * 4])
        self.display.sync()
        return self._spare, False

    def key(self, name, shift=False, control=False):
        """Presses and releases one key by its keysym name ("Tab", "Return")."""
        keysym = XK.string_to_keysym(name)
        if keysym == 0:
            raise ValueError(f"no keysym {name!r}")
        keycode, needs_shift = self._keycode_for(keysym)
        held = []
        if control:
            held.append(self.display.keysym_to_keycode(XK.string_to_keysym("Control_L")))
        if shift or needs_shift:
            held.append(self._shift)
        for modifier in held:
            xtest.fake_input(self.display, X.KeyPress, modifier)
        xtest.fake_input(self.display, X.KeyPress, keycode)
        xtest.fake_input(self.display, X.KeyRelease, keycode)
        for modifier in reversed(held):
            xtest.fake_input(self.display, X.KeyRelease, modifier)
        self.display.sync()

    def type(self, text, pace_ms=0, enter=False):
        """Types the text key by key, then Enter if asked. With pace_ms each
        press comes that long after the last one, as a device sends them (a
        keyboard-wedge scanner at about 10 ms a key, ending its code with
        Enter; a person at 100 ms or more): the X server holds each event that
        long, so the order and the gaps are the server's, not this script's.
        Without it the keys go as fast as the server takes them, except that a
        key pressed again right after its release waits REPEAT_GAP_MS: Qt reads
        a press at the same time stamp as the same key's release as an
        auto-repeat, which a scanner's reader rightly drops ("ORDER-1001"
        arrived as "ORDER-101")."""
        keys = []
        for char in text:
            code = ord(char)
            # Latin-1 keysyms are their code points; the rest are 0x01000000 + it.
            keys.append(code if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF else 0x01000000 + code)
        if enter:
            keys.append(XK.string_to_keysym("Return"))
        last = None
        for keysym in keys:
            keycode, shift = self._keycode_for(keysym)
            delay = pace_ms or (REPEAT_GAP_MS if keycode == last else 0)
            if shift:
                xtest.fake_input(self.display, X.KeyPress, self._shift, time=delay)
                delay = 0
            xtest.fake_input(self.display, X.KeyPress, keycode, time=delay)
            xtest.fake_input(self.display, X.KeyRelease, keycode, time=1 if pace_ms else 0)
            if shift:
                xtest.fake_input(self.display, X.KeyRelease, self._shift)
            self.display.sync()
            last = keycode

    # ---- windows ----

    def windows_of(self, pid):
        """The mapped top-level windows whose _NET_WM_PID is pid."""
        atom = self.display.intern_atom("_NET_WM_PID")
        found = []
        for window in self.root.query_tree().children:
            try:
                prop = window.get_full_property(atom, X.AnyPropertyType)
                if prop is not None and pid in prop.value and window.get_attributes().map_state == X.IsViewable:
                    found.append(window)
            except Exception:
                continue
        return found

    def give_focus(self, window):
        """What a window manager does for a window that opens: the keyboard
        goes to it (a bare X server leaves the focus where it was)."""
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.display.sync()

    def resize(self, window, width, height):
        """What dragging a window's edge does: the window takes that size
        (no window manager stands between, so the server grants it)."""
        window.configure(width=int(width), height=int(height))
        self.display.sync()

    # ---- capture ----

    def pixels(self, x, y, width, height):
        """The screen's pixels in that rectangle, row by row, as (r, g, b)."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        if isinstance(data, str):
            data = data.encode("latin-1")
        if len(data) < width * height * 4:
            raise RuntimeError(f"the grab has {len(data)} bytes, not {width * height * 4}")
        return [[(data[i + 2], data[i + 1], data[i]) for i in range(row * width * 4, (row + 1) * width * 4, 4)]
                for row in range(height)]

    def capture(self, path):
        width, height = self.size
        image = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        if isinstance(data, str):
            data = data.encode("latin-1")
        if len(data) < width * height * 4:
            raise RuntimeError(f"the capture has {len(data)} bytes, not {width * height * 4}")
        # 32 bits a pixel, blue first (the 24-bit visual's usual layout).
        rgb = bytearray(width * height * 3)
        rgb[0::3] = data[2::4]
        rgb[1::3] = data[1::4]
        rgb[2::3] = data[0::4]
        stride = width * 3
        raw = b"".join(b"\x00" + bytes(rgb[row * stride:(row + 1) * stride]) for row in range(height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 3)))
            f.write(chunk(b"IEND", b""))
