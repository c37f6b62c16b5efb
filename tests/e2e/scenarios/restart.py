"""Restart: a program closed while signed in (SIGTERM, as the window's close
and a person's logout of the desktop end it) and started again on the same
device (its folder, home and keyring) opens the stored session on the home:
no sign-in page, no mode choice on the way, and nothing in its log signs in or
out after the back-end's first answers (a refused token would sign it out, as
the session guard does on a 401). A store cashier's and a personal device's
(the manager's, personal use) sessions each survive it.

Then, signed in, the development back-end stops: the program shows that it
is offline ("Offline" over the page, once its realtime link fails to come
back), a tenant switch is refused with its message and the
tenant stays, and the program goes on (the window answers, Settings and its
dialogs open, nobody is signed out). The back-end comes back on the same
ports and data folder: the sign goes by itself, with nobody touching the
program, once the link reconnects, and the same switch goes through on the
session the program kept.

Arabic runs switch the language with the sign-in page's own toggle first;
the program keeps it across the restart, and every page checked is in Arabic
with its layout mirrored.

Signing in, restarting on the same device and Settings' tenant switch are
scenarios/_pages.py's, which e2e.settings uses too; the back-end stopped and
started again on its ports is the driver's (Run.stop_backend and
start_backend_again).
"""

import re

from driver.run import StepFailed
from scenarios._pages import (BACK, BAR_BUTTONS, BRAND, DEMO, NORTH, active_tenant, check_home,
                              flash, home_shown, leave_settings, manager_personal_use, no_sign_out,
                              in_run_language, open_settings, restart_program, sign_in, stored_session_opens,
                              switch_tenant, switched_to, t)

# The standing sign over every page while the back-end is out of reach.
OFFLINE = ("Offline", "غير متصل")

# What Settings shows in Latin letters in both languages: the user's name and
# role as the back-end has them, the app's version.
SETTINGS_LATIN = [BRAND, BAR_BUTTONS, re.compile(r"^Demo Cashier(, Cashier)?$"), re.compile(r"^(CASHIER|Cashier)$"),
                  re.compile(r"^v\d")]


# ---- what the program does with and without the back-end ----

def offline_shown(e2e):
    return bool(e2e.find_all("label", t(e2e, OFFLINE)))


def run(e2e):
    e2e.start_backend()

    # ---- a store cashier's session survives the restart ----
    with e2e.step("cashier: signs in on a fresh device"):
        in_run_language(e2e)
        landed, _ = sign_in(e2e, "cashier@demo.test")
        if landed != "home":
            raise StepFailed(f"the cashier landed on the {landed}")
        check_home(e2e, "the home")
    with e2e.step("cashier: closed while signed in, started again on the device"):
        restart_program(e2e)
        stored_session_opens(e2e, "the cashier's restart")
        check_home(e2e, "the home after the restart")
    with e2e.step("cashier: Settings opens after the restart, no sign-out"):
        open_settings(e2e)
        e2e.check_language("Settings after the restart", allowed=SETTINGS_LATIN)
        e2e.check_start_side(e2e.find("button", t(e2e, BACK)), "Settings' Back")
        leave_settings(e2e)
        no_sign_out(e2e, "after the cashier's restart")

    # ---- a personal device's session, and the back-end going and coming ----
    with e2e.step("manager: signs in on a fresh device, personal use"):
        e2e.quit_program()
        manager_personal_use(e2e)
    with e2e.step("manager: closed while signed in, started again on the device"):
        restart_program(e2e)
        stored_session_opens(e2e, "the manager's restart")
        check_home(e2e, "the home after the restart")
        if active_tenant(e2e) != DEMO:
            raise StepFailed("the stored session's tenant is not Demo Store")
        no_sign_out(e2e, "after the manager's restart")

    with e2e.step("back-end up: no offline sign"):
        if offline_shown(e2e):
            raise StepFailed(f"\"{t(e2e, OFFLINE)}\" is shown with the back-end up")
    with e2e.step("back-end stopped: the program shows it is offline by itself"):
        ports = e2e.stop_backend()
        # The realtime link ends at once; its first reconnect, 2 s on, finds
        # nothing there. Nobody touches the program meanwhile.
        sign = e2e.find("label", t(e2e, OFFLINE), timeout=30, what=f"the offline sign \"{t(e2e, OFFLINE)}\"")
        e2e.check_language("the offline sign", within=sign)
        e2e.wait("the home, still answering", lambda: home_shown(e2e), 10)
        no_sign_out(e2e, "with the back-end gone")
    with e2e.step("back-end stopped: the tenant switch is refused, the program goes on"):
        switch_tenant(e2e, NORTH)
        flash(e2e, (f"Couldn't switch to {NORTH[0]}", f"تعذّر التحويل إلى {NORTH[1]}"))
        if active_tenant(e2e) != DEMO:
            raise StepFailed("the tenant changed with the back-end gone")
        no_sign_out(e2e, "with the back-end gone")
        if not offline_shown(e2e):
            raise StepFailed(f"\"{t(e2e, OFFLINE)}\" went with the back-end still gone")
    with e2e.step("back-end started again on the same ports: the offline sign goes by itself"):
        e2e.start_backend_again(ports)
        # The link's reconnect waits at most 12 s between attempts.
        e2e.wait(f"\"{t(e2e, OFFLINE)}\" gone with nobody touching the program", lambda: not offline_shown(e2e), 40)
        no_sign_out(e2e, "after the back-end came back")
    with e2e.step("back-end started again on the same ports: the tenant switch goes through"):
        switched_to(e2e, NORTH, timeout=30)
        no_sign_out(e2e, "after the back-end came back")

