"""A driver refused for want of attendance checks in from the notice:
shift@demo.test (a flexible schedule every day, not yet checked in) opens My
Orders and is told "You Are Not Attended !"; Start Attendance opens the
attendance page, which says "Not clocked in"; a double click on Check in
sends one check-in, and the live shift counts; a later press on Check out
asks first, and Cancel keeps the shift running with nothing sent; back on
the home, My Orders opens its orders without the notice.
"""

import re

from driver.run import StepFailed
from scenarios._pages import BACK, BAR_BUTTONS, BRAND, ORDER_DELIVERY, fresh_device_steps, home_button, home_shown, shown_as, sign_in, t

EMAIL = "shift@demo.test"

NOT_ATTENDED = ("You Are Not Attended !", "! الحضور غير مسجل")
START_ATTENDANCE = ("Start Attendance", "سجل حضورك")
NOT_CLOCKED_IN = ("Not clocked in", "لم يسجّل الحضور")
CHECK_IN = ("Check in", "تسجيل الحضور")
CHECK_OUT = ("Check out", "تسجيل الانصراف")
LIVE_SHIFT = ("LIVE SHIFT", "الوردية حالية")
ORDERS_TAB = ("Orders", "الطلبات")
CHECK_OUT_NOW = ("Check out now?", "تسجيل الانصراف الآن؟")
CANCEL = ("Cancel", "إلغاء")

# The program's line for each check-in and check-out it sends.
SENT = re.compile(r"Own attendance: check-in sent")
SENT_CHECK_OUT = re.compile(r"Own attendance: check-out sent")
ELAPSED = re.compile(r"^\d{2,}:\d{2}:\d{2}$")

LATIN_DATA = [BRAND, BAR_BUTTONS, re.compile(r"^Sultan Shift\b"), re.compile(r"^Driver$"), ELAPSED,
              re.compile(r"^\d+$")]


def elapsed(e2e):
    for node in e2e.find_all("label", ELAPSED):
        return node.name
    return None


def run(e2e):
    e2e.start_backend()
    fresh_device_steps(e2e)

    with e2e.step("the driver signs in by keyboard"):
        landed, _ = sign_in(e2e, EMAIL)
        if landed != "home":
            raise StepFailed(f"the driver landed on the {landed}, not on the home")

    with e2e.step("Order Delivery says the driver is not attended"):
        e2e.wait("the home", lambda: home_shown(e2e), 15)
        e2e.click(home_button(e2e, ORDER_DELIVERY))
        e2e.find("label", shown_as(t(e2e, NOT_ATTENDED)), timeout=20, what="the attendance notice")

    with e2e.step("Start Attendance opens the attendance page, not clocked in"):
        e2e.click(e2e.find("button", t(e2e, START_ATTENDANCE), what="the notice's Start Attendance"))
        e2e.find("label", shown_as(t(e2e, NOT_CLOCKED_IN)), timeout=20, what="\"Not clocked in\"")
        e2e.check_language("the attendance page", allowed=LATIN_DATA)

    with e2e.step("a double click on Check in sends one check-in and the live shift counts"):
        e2e.double_click(e2e.find("button", t(e2e, CHECK_IN), what="Check in"))
        e2e.find("label", shown_as(t(e2e, LIVE_SHIFT)), timeout=20, what="the live shift")
        e2e.find("button", t(e2e, CHECK_OUT), timeout=10, what="Check out")
        first = e2e.wait("the elapsed time", lambda: elapsed(e2e), 10)
        e2e.wait("the elapsed time counting", lambda: elapsed(e2e) not in (None, first), 10)
        sent = [line for line in e2e.program.lines if SENT.search(line)]
        if len(sent) != 1:
            raise StepFailed(f"{len(sent)} check-ins were sent, not one")

    with e2e.step("a later press on Check out asks first, and Cancel keeps the shift"):
        e2e.click(e2e.find("button", t(e2e, CHECK_OUT), what="Check out"))
        e2e.find("label", shown_as(t(e2e, CHECK_OUT_NOW)), timeout=10, what="the check-out question")
        e2e.click(e2e.find("button", t(e2e, CANCEL), what="the question's Cancel"))
        e2e.wait("the question closed", lambda: not e2e.find_all("label", shown_as(t(e2e, CHECK_OUT_NOW))), 10)
        e2e.find("label", shown_as(t(e2e, LIVE_SHIFT)), timeout=10, what="the live shift still running")
        e2e.find("button", t(e2e, CHECK_OUT), timeout=10, what="Check out still offered")
        if any(SENT_CHECK_OUT.search(line) for line in e2e.program.lines):
            raise StepFailed("a check-out was sent though the question was cancelled")

    with e2e.step("back on the home, Order Delivery opens its orders without the notice"):
        e2e.click(e2e.find("button", t(e2e, BACK), what="the attendance page's Back"))
        e2e.wait("the home again", lambda: home_shown(e2e), 15)
        e2e.click(home_button(e2e, ORDER_DELIVERY))
        # The dashboard answers now: its Orders tab, and no notice over it.
        e2e.find("button", t(e2e, ORDERS_TAB), timeout=20, what="the orders page")
        e2e.wait("the dashboard settled", lambda: not e2e.find_all("dialog"), 10)
        if e2e.find_all("label", shown_as(t(e2e, NOT_ATTENDED))):
            raise StepFailed("the attendance notice is shown after the check-in")

    with e2e.step("the program closes"):
        e2e.quit_program()
