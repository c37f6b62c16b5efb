"""Settings: the language and the theme chosen with the Settings page's own
toggles are still set when the program is closed and started again on the
same device, both ways (the other language and Dark, then the run's own
language and Light). As manager@demo.test, who has two tenants, Change Tenant
moves to North Trading and back to Demo Store: each switch says so, Device
Information names the chosen tenant, and nothing crashes.

Arabic runs switch the language with the sign-in page's own toggle first, so
the first choice in Settings is English; every page checked is in its
language, with its layout mirrored in Arabic.
"""

import contextlib
import re

from Xlib import X

from driver.run import StepFailed
from scenarios._pages import (BACK, BRAND, DEMO, LANGUAGE, NORTH, SETTINGS, active_tenant, check_home,
                              leave_settings, manager_personal_use, no_sign_out, open_settings, press,
                              restart_program, stored_session_opens, switched_to, t)

THEME = ("Theme", "المظهر")
LIGHT = ("Light", "فاتح")
DARK = ("Dark", "داكن")
# A language's segment names the language in its own script.
SEGMENT = {False: "EN", True: "ع"}
# What Settings shows in Latin letters in both languages: the user's name and
# role as the back-end has them, the app's version.
SETTINGS_LATIN = [BRAND, re.compile(r"^Mona Manager(, Manager)?$"), re.compile(r"^(MANAGER|Manager)$"),
                  re.compile(r"^v\d")]


@contextlib.contextmanager
def in_language(e2e, arabic):
    """The checks of the block expect the given language (the run's own is
    put back after)."""
    own = e2e.ar
    e2e.ar = arabic
    try:
        yield
    finally:
        e2e.ar = own


def segment(e2e, toggle, name):
    pill = e2e.find(name=t(e2e, toggle), what=f"Settings' \"{t(e2e, toggle)}\" toggle")
    return e2e.find("button", name, within=pill, what=f"the toggle's \"{name}\"")


def selected(e2e, toggle):
    """The names of a Settings toggle's selected segments."""
    pill = e2e.find(name=t(e2e, toggle), what=f"Settings' \"{t(e2e, toggle)}\" toggle")
    return [n.name for n in e2e.find_all("button", within=pill) if n.description == "selected"]


def ground(e2e):
    """How bright the window's ground is (0 black .. 255 white), read from the
    screen a little inside its bottom corner, where no control sits."""
    fx, fy, fw, fh = e2e.window().extents()
    image = e2e.x.root.get_image(fx + 6, fy + fh - 6, 1, 1, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    if isinstance(data, str):
        data = data.encode("latin-1")
    blue, green, red = data[0], data[1], data[2]
    return (299 * red + 587 * green + 114 * blue) // 1000


def wait_theme(e2e, dark):
    want = "dark" if dark else "light"
    e2e.wait(f"the window's ground {want}", lambda: (ground(e2e) < 80) if dark else (ground(e2e) > 180), 10)


def check_settings(e2e, page, arabic, dark):
    """Settings in that language and theme: its texts, its mirrored Back, the
    toggles' selected segments and the window's ground."""
    with in_language(e2e, arabic):
        e2e.check_language(page, allowed=SETTINGS_LATIN)
        e2e.check_start_side(e2e.find("button", t(e2e, BACK)), f"{page}: Back")
        if selected(e2e, LANGUAGE) != [SEGMENT[arabic]]:
            raise StepFailed(f"{page}: the language toggle selects {selected(e2e, LANGUAGE)}, not {SEGMENT[arabic]}")
        want = t(e2e, DARK if dark else LIGHT)
        if selected(e2e, THEME) != [want]:
            raise StepFailed(f"{page}: the theme toggle selects {selected(e2e, THEME)}, not {want}")
    wait_theme(e2e, dark)


def choose(e2e, arabic, dark, was_arabic):
    """Settings' own toggles: the language, then the theme."""
    with in_language(e2e, was_arabic):
        press(e2e, segment(e2e, LANGUAGE, SEGMENT[arabic]), f"the language segment {SEGMENT[arabic]}")
    with in_language(e2e, arabic):
        e2e.wait(f"Settings in {'Arabic' if arabic else 'English'}",
                 lambda: e2e.find_all("label", t(e2e, SETTINGS)) and selected(e2e, LANGUAGE) == [SEGMENT[arabic]],
                 10)
        press(e2e, segment(e2e, THEME, t(e2e, DARK if dark else LIGHT)), "the theme segment")
        e2e.wait("the theme chosen", lambda: selected(e2e, THEME) == [t(e2e, DARK if dark else LIGHT)], 10)
    wait_theme(e2e, dark)


def run(e2e):
    e2e.start_backend()
    own = e2e.ar
    other = not own

    with e2e.step("manager: signs in on a fresh device, personal use"):
        manager_personal_use(e2e)
    with e2e.step("Settings in the run's language, light"):
        open_settings(e2e)
        check_settings(e2e, "Settings", own, dark=False)

    with e2e.step("Settings' own toggles: the other language and Dark"):
        choose(e2e, other, dark=True, was_arabic=own)
        check_settings(e2e, "Settings after the choice", other, dark=True)
    with e2e.step("started again: the other language and Dark are still set"):
        restart_program(e2e)
        with in_language(e2e, other):
            stored_session_opens(e2e, "the restart")
            check_home(e2e, "the home after the restart")
            wait_theme(e2e, dark=True)
            open_settings(e2e)
        check_settings(e2e, "Settings after the restart", other, dark=True)

    with e2e.step("Settings' own toggles: the run's language and Light"):
        choose(e2e, own, dark=False, was_arabic=other)
        check_settings(e2e, "Settings after the choice", own, dark=False)
    with e2e.step("started again: the run's language and Light are still set"):
        restart_program(e2e)
        stored_session_opens(e2e, "the second restart")
        check_home(e2e, "the home after the second restart")
        wait_theme(e2e, dark=False)
        open_settings(e2e)
        check_settings(e2e, "Settings after the second restart", own, dark=False)
        leave_settings(e2e)

    with e2e.step("Change Tenant to North Trading"):
        if active_tenant(e2e) != DEMO:
            raise StepFailed("the manager's session did not start on Demo Store")
        switched_to(e2e, NORTH)
    with e2e.step("Change Tenant back to Demo Store"):
        switched_to(e2e, DEMO, after="the switch back")
        no_sign_out(e2e, "after the tenant switches")
