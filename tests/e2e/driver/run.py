"""One run of one scenario in one language: the steps, their evidence, and the
checks every step makes of the program.

A scenario is a function run(e2e) over this Run:

    def run(e2e):
        e2e.start_backend()
        with e2e.step("sign-in page shown"):
            e2e.start_program()
            e2e.find("button", e2e.t("Sign In", "تسجيل الدخول"))

Every step, when it ends, keeps a PNG of the screen as NN-<step>.png in the
run's folder and fails the scenario, naming the step, when the program
crashed or exited, wrote a sanitizer report or an unexpected ERROR line, or
stopped answering its accessibility calls. Each wait is a condition polled
until a bounded time-out.
"""

import contextlib
import os
import re
import time
import traceback

import pyatspi

from . import a11y
from .a11y import Gone, NotAnswering, dump, matches
from .language import ARABIC, BIDI_MARKS, latin_only
from .processes import ERROR_LINE, LSAN_TRACER_CRASH, SANITIZER_REPORT, Backend, Device, Program, wait_until
from .xinput import XInput

# A language toggle names each language in its own script, on every page.
LANGUAGE_SEGMENTS = ("EN", "ع")
# The program's version ("v1.2.6"), in Latin letters in both languages.
VERSION_LABEL = re.compile(r"^v\d+(\.\d+)*$")


class StepFailed(Exception):
    """A check of a step did not hold."""


class ProgramFault(StepFailed):
    """The program crashed, exited, reported a sanitizer error or an ERROR line."""


class ScenarioFailed(Exception):
    """The scenario stopped at a step; the message names it."""


def slug(text):
    text = re.sub(r"[^A-Za-z0-9]+", "-", text).strip("-").lower()
    return text[:60] or "step"


class Run:
    def __init__(self, root, build, scenario, lang, out, scratch):
        self.root = root
        self.build = build
        self.scenario = scenario
        self.lang = lang
        self.ar = lang == "ar"
        self.out = out
        self.scratch = scratch
        self.sanitized = os.environ.get("ZARVO_E2E_SANITIZED") == "1"
        self.x = XInput(os.environ["DISPLAY"])
        self.backend = None
        self.program = None
        self.device = None
        self.card_reader = None
        self.link_opener = None
        self._devices = 0
        self._steps = 0
        self._allowed_errors = []
        self._started = time.monotonic()
        self.timings_path = os.path.join(out, "timings.log")
        self.program_log = os.path.join(out, "program.log")
        self.session_env = dict(os.environ)
        self.timing(f"scenario {scenario}.{lang} on {build}", None)
        if self.sanitized:
            self.timing("the program runs with ASAN_OPTIONS=" + os.environ.get("ASAN_OPTIONS", "(none)"), None)

    # ---- words ----

    def t(self, en, ar):
        """The text of the run's language."""
        return ar if self.ar else en

    def switch_language(self):
        """From here on the run reads the program in the other language: the
        scenario switched it with a page's own toggle."""
        self.ar = not self.ar
        self.lang = "ar" if self.ar else "en"
        self.timing(f"the run reads the program in {'Arabic' if self.ar else 'English'} from here on", None)

    # ---- figures ----

    def timing(self, label, ms):
        with open(self.timings_path, "a") as f:
            f.write(f"{label}: {ms} ms\n" if ms is not None else f"{label}\n")

    # ---- steps ----

    @contextlib.contextmanager
    def step(self, name):
        self._steps += 1
        number = self._steps
        begun = time.monotonic()
        failure = None
        unanswered = False
        try:
            yield
            self.health()
        except StepFailed as error:
            failure = error
        except NotAnswering as error:
            unanswered = True
            failure = StepFailed(f"the program's window stopped answering (an accessibility call took over "
                                 f"{a11y.CALL_TIMEOUT_MS} ms): {error}")
        except (TimeoutError, Gone, RuntimeError) as error:
            failure = StepFailed(str(error))
        except Exception as error:  # a fault of the scenario's own code, still named by its step
            failure = StepFailed(f"{type(error).__name__}: {error}\n{traceback.format_exc()}")
        if failure is not None and not isinstance(failure, ProgramFault):
            # A control that never came is often a program that went: that is the fault.
            try:
                self.health()
            except ProgramFault as fault:
                failure = fault
        elapsed = int((time.monotonic() - begun) * 1000)
        picture = os.path.join(self.out, f"{number:02d}-{slug(name)}.png")
        try:
            self.x.capture(picture)
        except Exception as error:  # the capture is evidence, never the verdict
            self.timing(f"(no capture of step {number:02d}: {error})", None)
        self.timing(f"step {number:02d} {name}", elapsed)
        # ZARVO_E2E_TREES=1 keeps every step's tree beside its picture; a
        # failed step always keeps it (unless the window stopped answering).
        if not unanswered and (failure is not None or os.environ.get("ZARVO_E2E_TREES") == "1"):
            self._write_tree(os.path.join(self.out, f"{number:02d}-{slug(name)}.tree.txt"))
        if failure is not None:
            message = f"step {number:02d} \"{name}\" failed: {failure}"
            with open(os.path.join(self.out, "failure.txt"), "w") as f:
                f.write(message + "\n")
            raise ScenarioFailed(message) from failure

    def _write_tree(self, path):
        if self.program is None or self.program.exited():
            return
        try:
            app = a11y.app_of_pid(self.program.pid)
            if app is not None:
                with open(path, "w") as f:
                    f.write(dump(app) + "\n")
        except Exception as error:
            with open(path, "w") as f:
                f.write(f"(the tree could not be read: {error})\n")

    @contextlib.contextmanager
    def allow_errors(self, pattern):
        """ERROR lines matching pattern are expected while the block runs."""
        compiled = re.compile(pattern)
        self._allowed_errors.append(compiled)
        try:
            yield
        finally:
            self.health()
            self._allowed_errors.remove(compiled)

    def _check_lines(self, lines):
        for line in lines:
            if SANITIZER_REPORT.search(line):
                raise ProgramFault(f"sanitizer report in program.log: {line.strip()}")
            if ERROR_LINE.search(line) and not any(p.search(line) for p in self._allowed_errors):
                raise ProgramFault(f"unexpected ERROR line in program.log: {line.strip()}")

    def health(self):
        """Fails when the program wrote a sanitizer report or an unexpected
        ERROR line since the last look, or is no longer running."""
        if self.program is None:
            return
        self._check_lines(self.program.new_lines())
        if self.program.exited():
            self._check_lines(self.program.new_lines())
            lines = self.program.lines
            # A crash's own report (the program's "FATAL: signal" line and
            # its stack) is shown whole; else the last lines.
            fatal = [i for i, line in enumerate(lines) if line.startswith("FATAL: signal")]
            shown = lines[max(0, fatal[-1] - 4):fatal[-1] + 70] if fatal else lines[-12:]
            tail = "\n".join("    " + line for line in shown)
            raise ProgramFault(f"the program {self.program.exit_description()} (pid {self.program.pid}); "
                               f"last lines of program.log:\n{tail}")

    def wait(self, what, condition, timeout=10):
        """Polls condition (checking the program each time) until it is truthy."""
        def checked():
            self.health()
            try:
                return condition()
            except Gone:
                return None
        try:
            return wait_until(what, checked, timeout)
        except TimeoutError as error:
            raise StepFailed(f"not seen: {error}") from None

    # ---- parts ----

    def start_backend(self):
        self.backend = Backend(self.build, os.path.join(self.scratch, "backend"),
                               os.path.join(self.out, "backend.log"), self.session_env)
        self.backend.start()
        return self.backend

    def stop_backend(self):
        """Stops the development back-end; gives its ports for
        start_backend_again."""
        ports = self.backend.ports()
        self.backend.stop()
        return ports

    def start_backend_again(self, ports):
        """The development back-end again, with the data folder, the client
        settings file and the ports of the one stopped: the program read its
        proxy, CA and SNTP server at its own start, so it must find the
        back-end where it was (the SNTP port the back-end keeps in its data
        folder)."""
        before = dict(self.backend.client_env)
        self.backend.start(ports)
        for key, what in (("ZARVO_DEV_PROXY", "proxy"), ("ZARVO_DEV_SNTP", "SNTP")):
            now = self.backend.client_env.get(key)
            if now != before.get(key):
                raise StepFailed(f"the back-end came back on {what} {now}, not {before.get(key)}")

    def new_device(self):
        """A fresh device: its own folder for the program and its own keyring."""
        self._devices += 1
        device = Device(self.build, os.path.join(self.scratch, f"device-{self._devices}"), self.session_env)
        device.install()
        device.start_keyring()
        self.device = device
        return device

    def scripted_card_reader(self, outcomes="approved", delay_ms=1500):
        """The programs started from now on take the scripted card reader
        (tools/libzarvo_dev_card.so), as ZARVO_DEV_CARD=scripted scripts/run.sh
        gives it: each charge answers after delay_ms with the next of the
        outcomes (a comma-separated cycle)."""
        self.card_reader = {"ZARVO_DEV_CARD": "scripted", "ZARVO_DEV_CARD_OUTCOMES": outcomes,
                            "ZARVO_DEV_CARD_DELAY_MS": str(delay_ms)}

    def record_opened_links(self):
        """The programs started from now on hand the links they open to a
        recording stand-in for the desktop's opener (an xdg-open first on
        their PATH), which keeps each link, one a line, and opens nothing;
        opened_links() reads them."""
        folder = os.path.join(self.scratch, "link-opener")
        os.makedirs(folder, exist_ok=True)
        script = os.path.join(folder, "xdg-open")
        with open(script, "w", encoding="utf-8") as out:
            out.write('#!/bin/sh\nprintf \'%s\\n\' "$1" >> "$(dirname "$0")/opened.txt"\n')
        os.chmod(script, 0o755)
        self.link_opener = folder

    def opened_links(self):
        """The links the recording opener was handed so far, oldest first."""
        if self.link_opener is None:
            return []
        try:
            with open(os.path.join(self.link_opener, "opened.txt"), encoding="utf-8") as kept:
                return [line.rstrip("\n") for line in kept if line.strip()]
        except FileNotFoundError:
            return []

    def printed_jobs(self):
        """The demo printers' jobs so far (scripts/dev_printer.sh keeps each
        as <n>.pdf), oldest first."""
        jobs = os.path.join(self.scratch, "dev-printer", "jobs")
        if not os.path.isdir(jobs):
            return []
        names = [n for n in os.listdir(jobs) if re.fullmatch(r"\d+\.pdf", n)]
        return [os.path.join(jobs, n) for n in sorted(names, key=lambda n: int(n.split(".")[0]))]

    def program_env(self):
        """The session's environment with what scripts/run.sh gives the program:
        the back-end's client settings and the development network preload
        (and the scripted card reader, when the scenario asked for it); Qt on
        the X server with its accessibility bridge on. Nothing else."""
        env = {k: v for k, v in self.session_env.items()
               if not k.startswith(("ZARVO_", "QT_", "CTEST_")) and k not in ("LD_PRELOAD",)}
        if not self.sanitized:
            for key in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"):
                env.pop(key, None)
        env.update(self.device.home_env)
        env.update(self.backend.client_env)
        env["LD_PRELOAD"] = os.path.join(self.build, "tools", "libzarvo_dev_network.so")
        if self.card_reader is not None:
            env.update(self.card_reader)
            env["LD_PRELOAD"] = os.path.join(self.build, "tools", "libzarvo_dev_card.so") + ":" + env["LD_PRELOAD"]
        if self.link_opener is not None:
            env["PATH"] = self.link_opener + os.pathsep + env.get("PATH", "")
        env["QT_ACCESSIBILITY"] = "1"
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def start_program(self, device=None, timeout=60):
        """Starts the program on a device (by default the run's current one,
        a new one before the first start) and waits for its window on the
        accessibility bus."""
        if self.program is not None and not self.program.exited():
            raise StepFailed("a program is already running")
        device = device or self.device or self.new_device()
        self.device = device
        self.program = Program(device, self.program_env(), self.program_log)
        self.program.start()

        def window():
            app = a11y.app_of_pid(self.program.pid)
            if app is None:
                return None
            return self.window(app)

        frame = self.wait("the program's window on the accessibility bus", window, timeout)
        # No window manager runs here: the run gives the opened window the
        # keyboard, as a desktop's does.
        x_window = self.wait("the program's window on the X server", lambda: self.x.windows_of(self.program.pid), 10)
        self.x.give_focus(x_window[0])
        self.timing("program start -> window on the accessibility bus",
                    int((time.monotonic() - self.program.started_at) * 1000))
        first = self.wait("the program's \"First frame in N ms\" log line", self.program.first_frame_ms, timeout)
        self.timing("first frame (the program's own log line)", first)
        return frame

    def resize_window(self, width, height):
        """Gives the program's window that size, as a person dragging its
        edge does, and waits until the accessibility tree reports it."""
        windows = self.x.windows_of(self.program.pid)
        if not windows:
            raise StepFailed("the program has no window to resize")
        self.x.resize(windows[0], width, height)

        def sized():
            _, _, w, h = self.window().extents()
            return abs(w - width) <= 2 and abs(h - height) <= 40
        self.wait(f"the window at {width} x {height}", sized, 10)

    def quit_program(self, timeout=30):
        """Ends the program as the window's close button does (SIGTERM closes
        it); it must exit with 0, and what it writes until then (a leak
        report at exit, say) is held to the same rules as every step's."""
        if self.program is None:
            return
        program = self.program
        code = program.stop(timeout)
        self.program = None
        lines = program.new_lines()
        self._check_lines(lines)
        if code != 0:
            # The leak check at exit could not run: LeakSanitizer's own tracer
            # crashed (it does under load). Said in its own words, so that
            # CI's rule for that crash can tell it from a fault of ours.
            tracer = next((line.strip() for line in lines if LSAN_TRACER_CRASH in line), None)
            said = f": {LSAN_TRACER_CRASH} (the leak checker's own tracer crashed)" if tracer else ""
            raise ProgramFault(f"the program {program.exit_description()} when asked to close{said}")

    def finish(self):
        """The scenario's last step: the program, if still running, and the
        back-end close, each with exit code 0 and no sanitizer report."""
        with self.step("the run closes"):
            if self.program is not None:
                self.quit_program()
            if self.backend is not None:
                backend, self.backend = self.backend, None
                code = backend.stop()
                with open(backend.log_path, errors="replace") as f:
                    for line in f:
                        if SANITIZER_REPORT.search(line):
                            raise ProgramFault(f"sanitizer report in backend.log: {line.strip()}")
                if code not in (0, None):
                    raise ProgramFault(f"the development back-end exited with {code} when asked to stop")

    def close(self):
        """Stops whatever still runs (after a failure too)."""
        if self.program is not None:
            self.program.stop(10)
        if self.backend is not None:
            self.backend.stop()
        self.x.close()
        self.timing("scenario total", int((time.monotonic() - self._started) * 1000))

    # ---- the tree ----

    def app(self, timeout=10):
        """The program's node on the accessibility bus. The registry may miss
        it for a moment while it is busy; gone for longer is a fault."""
        app = a11y.app_of_pid(self.program.pid)
        if app is None:
            app = self.wait("the program on the accessibility bus", lambda: a11y.app_of_pid(self.program.pid),
                            timeout)
        # A call to the program itself, so a window that stopped answering is
        # seen here. (Reads of names, roles, states and children are such
        # calls too: the driver keeps no copy of the tree. An orders scenario
        # makes about 32,000 of them.)
        app.ping()
        return app

    def window(self, app=None):
        """The program's main window: the first showing top-level node."""
        for node in (app or self.app()).children():
            if node.showing:
                return node
        return None

    def find_all(self, role=None, name=None, within=None):
        root = within or self.app()
        found = []
        for node in root.walk():
            try:
                if node is not root and matches(node, role, name):
                    found.append(node)
            except Gone:
                continue  # gone while it was read: the page changed under it
        return found

    def first(self, role=None, name=None, within=None, nearest_first=False):
        """The first showing node of that role and name, in tree order (or
        nearest the root first), or None; the walk ends there."""
        root = within or self.app()
        for node in root.walk_nearest_first() if nearest_first else root.walk():
            try:
                if node is not root and matches(node, role, name):
                    return node
            except Gone:
                continue  # gone while it was read: the page changed under it
        return None

    def find(self, role=None, name=None, timeout=10, within=None, what=None, notice=False):
        """The first showing node (in tree order) of that role and name, waited for.

        A notice (a flash over the window, shown for a few seconds) is looked
        for nearest the root first: on a loaded machine one reading of a
        whole page can take longer than the notice stays, and a reading in
        tree order comes to the window's last child, the notice, last."""
        label = what or f"{role or 'node'} {name.pattern if isinstance(name, re.Pattern) else name!r}"

        def one():
            return self.first(role, name, within, nearest_first=notice)

        node = self.wait(label, one, timeout)
        node.refind = one
        return node

    def gone(self, role=None, name=None, timeout=10, what=None):
        label = what or f"{role or 'node'} {name!r} gone"
        self.wait(label, lambda: not self.find_all(role, name), timeout)

    def focused(self):
        for node in self.app().walk():
            try:
                if node.focused:
                    return node
            except Gone:
                continue
        return None

    def texts(self, within=None):
        """What the page says: the names of its showing nodes and the texts of
        its labels."""
        out = []
        for node in (within or self.app()).walk():
            try:
                name = node.name.strip()
            except Gone:
                continue
            if name:
                out.append(name)
        return out

    # ---- input ----

    def at_rest(self, node):
        """The node's extents once it has come to rest: a page sliding in, or
        a sheet, moves its controls for a moment (two reads 60 ms apart
        agree)."""
        rect = node.extents()
        settle_by = time.monotonic() + 3
        while time.monotonic() < settle_by:
            time.sleep(0.06)
            again = node.extents()
            if again == rect:
                break
            rect = again
        return rect

    def look_up_again(self, node):
        """Points the node at the page's object of the same lookup, when the
        page has laid itself out again (a bar or a list made anew): the old
        object is hidden (no area) or gone. False when the node was found by
        no lookup, or the lookup finds nothing now."""
        if node.refind is None:
            return False
        again = node.refind()
        if again is None:
            return False
        node.acc = again.acc
        return True

    def clipped_by(self, node, x, y):
        """The nearest of the node's ancestors (up to its window) whose
        extents leave out the point (x, y), or None. An ancestor shows only
        what lies inside it: a scroll area its part above the fold, a pane
        growing in its part grown so far. The node's own extents say nothing
        of that, and a press at a point so hidden lands on something else."""
        up = node.parent()
        while up is not None and up.role != pyatspi.ROLE_APPLICATION:
            ax, ay, aw, ah = up.extents()
            if not (ax <= x < ax + aw and ay <= y < ay + ah):
                return up
            up = up.parent()
        return None

    def click(self, node, timeout=10):
        """Presses the node's middle once it has come to rest and is shown
        there, as a person presses what they see: a control whose own place
        is settled can still lie outside the part of a pane shown so far.
        A node the page replaced meanwhile (a bar laid out again) is looked
        up again until it is back."""
        self.x.click(*self._aim(node, timeout))

    def double_click(self, node, timeout=10):
        """Two presses on the node's middle, aimed once and given back to
        back, as an impatient person double-clicks: the second lands where
        the first did, whatever the first changed meanwhile."""
        middle = self._aim(node, timeout)
        self.x.click(*middle)
        self.x.click(*middle)

    def _aim(self, node, timeout):
        """Where to press the node (see click)."""
        hidden = None
        final = None  # a failure no wait mends

        def shown_middle():
            nonlocal hidden, final
            hidden = None
            try:
                x, y, w, h = self.at_rest(node)
            except Gone as error:
                if node.refind is not None:
                    return None
                final = StepFailed(f"the node to click went from the page: {error}")
                raise final from None
            if w <= 0 or h <= 0:
                if node.refind is not None:
                    self.look_up_again(node)
                    return None
                final = StepFailed(f"{node.describe()} has no area to click")
                raise final
            middle = (x + w // 2, y + h // 2)
            # An ancestor gone while it is read is a page still changing: read again.
            hidden = self.clipped_by(node, *middle)
            return None if hidden is not None else middle

        try:
            middle = self.wait(f"{node.describe()} shown where it lies", shown_middle, timeout)
        except StepFailed as error:
            if error is final:
                raise
            where = (f"its middle lies outside {hidden.describe()}" if hidden is not None
                     else "it went from the page, or has no area")
            raise StepFailed(f"{node.describe()} is not shown where it lies: {where} for {timeout:g} s") from None
        return middle

    def key(self, name, **modifiers):
        self.x.key(name, **modifiers)

    def type(self, text, pace_ms=0, enter=False):
        """Types the text (see XInput.type for the pace and Enter)."""
        self.x.type(text, pace_ms=pace_ms, enter=enter)

    # ---- language and layout ----

    def check_language(self, page, allowed=(), within=None):
        """In Arabic every text the page shows is Arabic, except those in
        allowed (names, addresses, brand words: exact strings or patterns);
        in English none is. Direction marks are left out first."""
        allowed = tuple(allowed) + LANGUAGE_SEGMENTS + (VERSION_LABEL,)

        def allowed_text(text):
            return any(text == a if isinstance(a, str) else a.search(text) for a in allowed)

        texts = [BIDI_MARKS.sub("", text).strip() for text in self.texts(within)]
        if self.ar:
            # A translated text may hold a Latin word (an acronym such as
            # PIN); a text with no Arabic at all was left in English, once
            # the Latin every Arabic page may show (codes, numbers, units,
            # addresses: driver/latin_allowed.txt, which the screenshot
            # tool's language check reads too) is taken out.
            wrong = [t for t in texts if latin_only(t) and not allowed_text(t)]
            if wrong:
                raise StepFailed(f"{page}: English on the Arabic page: {wrong}")
            if not any(ARABIC.search(t) for t in texts):
                # A page read as it lays itself out again (a step sliding
                # in) can show no text for a moment: read until some shows.
                try:
                    self.wait("Arabic text on the page", lambda: any(
                        ARABIC.search(BIDI_MARKS.sub("", text)) for text in self.texts(within)), 5)
                except StepFailed:
                    raise StepFailed(f"{page}: no Arabic text on the Arabic page") from None
        else:
            wrong = [t for t in texts if ARABIC.search(t) and not allowed_text(t)]
            if wrong:
                raise StepFailed(f"{page}: Arabic on the English page: {wrong}")

    def check_start_side(self, node, what):
        """A start-aligned control sits on the window's start side: the left
        half in English, the right half in Arabic (the layout is mirrored)."""
        frame = self.window()
        if frame is None:
            raise StepFailed("no window to measure against")
        fx, _, fw, _ = frame.extents()
        x, _, w, _ = node.extents()
        middle = fx + fw / 2
        if self.ar and not x >= middle:
            raise StepFailed(f"{what} is not mirrored: it spans x {x}..{x + w}, the window's middle is {middle:g}")
        if not self.ar and not x + w <= middle:
            raise StepFailed(f"{what} is not on the left: it spans x {x}..{x + w}, the window's middle is {middle:g}")
