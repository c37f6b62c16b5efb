"""The code scanner desk, as a staff member at a wide terminal works it with a
keyboard-wedge scanner: staff@demo.test opens the home's "Code Scanner"; a
pass typed at a scanner's pace and ended by Enter becomes its card, on top
and open; "Open record" double-clicked asks one signed link and hands the
desktop one https link; the mode toggle's "Stops after each code" makes the
next code (a request) open in the single-scan modal, which "Close & scan the
next code" ends; an unknown code then gives its error card ("Code not
recognized") and one message bar, and Dismiss takes it away.
"""

import re

import pyatspi

from driver.run import StepFailed
from scenarios._pages import CODE_SCANNER, home_allowed, home_button, in_run_language, shown_as, sign_in, t

SCAN_CODE = ("Scan code", "مسح الرمز")
OPEN_RECORD = ("Open record", "فتح السجل")
FEED_TITLE = (re.compile(r"^Scanned codes"), re.compile(r"^الرموز الممسوحة"))
SINGLE_MODE = ("Stops after each code", "يتوقف بعد كل رمز")
CONTINUOUS_MODE = ("Continuous scanning", "مسح متواصل")
NEXT_CODE = ("Close & scan the next code", "إغلاق ومسح الرمز التالي")
NOT_RECOGNIZED = ("Code not recognized", "الرمز غير معروف")
DISMISS = ("Dismiss", "تجاهل")
SIGNED_LINK = "POST:/api/code/action/url"
# The back-end's own words on its cards, and the codes scanned, stay as
# they were written in both languages.
LATIN = [re.compile(r"^(Huda Salem|Visits|huda@example\.test|King Fahd Road, Riyadh|C-501)$"),
         re.compile(r"^https://maps\.example\.test/"), re.compile(r"(PASS|REQ|NOPE)-\d{4}")]


def scan(e2e, code):
    """The code as a wedge scanner sends it: key presses 10 ms apart, then Enter."""
    e2e.type(code, pace_ms=10, enter=True)


def checked(e2e, pair):
    """Whether the toggle of that name (a check box to screen readers) is on."""
    toggle = e2e.first("check", t(e2e, pair))
    return toggle is not None and toggle.has(pyatspi.STATE_CHECKED)


def scrolled_to(e2e, pair, within):
    """The button of that name, the feed scrolled by the mouse wheel (in the
    column of the node `within`, halfway down the window) until it is shown, as a person
    scrolls to a card's footer. A button wholly below the fold is not on
    the screen reader's page at all."""
    def shown():
        node = e2e.first("button", t(e2e, pair))
        if node is not None:
            x, y, w, h = node.extents()
            if e2e.clipped_by(node, x + w // 2, y + h // 2) is None:
                return node
        wx, _, ww, _ = within.extents()
        _, top, _, height = e2e.window().extents()
        e2e.x.click(wx + ww // 2, top + height // 2, button=5)
        return None
    return e2e.wait(f"\"{t(e2e, pair)}\" scrolled into view", shown, 20)


def message_bars(e2e, pair):
    """The labels of that text that stand alone: a card or a panel that says
    it too carries its name, a message bar does not."""
    name = t(e2e, pair)

    def alone(label):
        up = label.parent()
        while up is not None and up.role != pyatspi.ROLE_APPLICATION:
            if up.name == name:
                return False
            up = up.parent()
        return True
    return [n for n in e2e.find_all("label", shown_as(name)) if alone(n)]


def run(e2e):
    e2e.start_backend()
    e2e.record_opened_links()
    with e2e.step("the staff member opens the home's Code Scanner"):
        in_run_language(e2e)
        landed, _ = sign_in(e2e, "staff@demo.test")
        if landed != "home":
            raise StepFailed(f"the staff member landed on the {landed}")
        e2e.resize_window(1400, 900)
        e2e.click(home_button(e2e, CODE_SCANNER))
        e2e.find("label", t(e2e, SCAN_CODE), timeout=20, what="the wide desk's heading")
        e2e.find("check", t(e2e, CONTINUOUS_MODE), what="the mode toggle")

    with e2e.step("a pass scanned at a wedge's pace becomes its card, on top and open"):
        scan(e2e, "PASS-1001")
        e2e.find("button", t(e2e, OPEN_RECORD), timeout=20, what="the open card's \"Open record\"")
        e2e.check_language("the desk with a card", allowed=LATIN + home_allowed(e2e))

    with e2e.step("Open record double-clicked asks one signed link and opens one https link"):
        feed = e2e.find("label", t(e2e, FEED_TITLE), what="the feed's heading")
        button = scrolled_to(e2e, OPEN_RECORD, feed)
        e2e.double_click(button)
        links = e2e.wait("the link handed to the desktop", lambda: e2e.opened_links() or None, 20)
        e2e.wait("nothing more handed over", lambda: len(e2e.opened_links()) == 1, 3)
        if len(links) != 1 or not links[0].startswith("https://"):
            raise StepFailed(f"the desktop was handed {links}")
        asked = int(e2e.backend.command("--request-count", SIGNED_LINK))
        if asked != 1:
            raise StepFailed(f"{asked} signed-link requests for a double click")

    with e2e.step("the single-scan mode opens a request in its modal"):
        e2e.click(e2e.find("check", t(e2e, SINGLE_MODE)))
        e2e.wait("the single-scan mode chosen", lambda: checked(e2e, SINGLE_MODE), 10)
        scan(e2e, "REQ-2001")
        e2e.click(e2e.find("button", t(e2e, NEXT_CODE), timeout=20, what="the modal's \"Close & scan the next code\""))
        e2e.gone("button", t(e2e, NEXT_CODE), timeout=10, what="the modal closed")

    with e2e.step("an unknown code gives its error card and one message bar, and Dismiss takes it away"):
        scan(e2e, "NOPE-0000")
        e2e.find("button", t(e2e, DISMISS), timeout=20, what="the error card's Dismiss")
        bars = e2e.wait("the message bar", lambda: message_bars(e2e, NOT_RECOGNIZED) or None, 10)
        if len(bars) != 1:
            raise StepFailed(f"{len(bars)} message bars say \"{t(e2e, NOT_RECOGNIZED)}\"")
        modal = e2e.find("dialog", timeout=10, what="the single-scan modal")
        e2e.click(e2e.find("button", t(e2e, DISMISS), within=modal))
        e2e.gone("button", t(e2e, DISMISS), timeout=10, what="the error card dismissed")

    with e2e.step("the program closes"):
        e2e.quit_program()
