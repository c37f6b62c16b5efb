"""A fresh device becomes Main branch's store terminal on the setup screens:
manager@demo.test signs in, chooses "Set up a location", and walks the
tenant, the shared store device, the branch and the device's name to the
summary and the bind; on the store home till employee 1001 opens a till
session (PIN 1234, float 500), and the till page takes the order."""

import re
import time

from driver.run import StepFailed

from scenarios._pages import (BAR_BUTTONS, BRAND, DEMO, POINT_OF_SALE, home_shown, in_run_language, sign_in, t)

SET_UP_LOCATION = ("Set up a location", "إعداد موقع")
CONTINUE = ("Continue", "المتابعة")
SHARED = ("Shared store device", "جهاز متجر مشترك")
MAIN_BRANCH = ("Main branch", "الفرع الرئيسي")
NEXT = ("Next Step", "الخطوة التالية")
SUBMIT = ("Submit", "إرسال")
DEVICE_NAME = ("Device Name", "اسم الجهاز")
TO_DASHBOARD = ("Continue to dashboard", "المتابعة إلى لوحة التحكم")
ALL_SET = ("You're all set!", "اكتمل الإعداد!")
DEVICE = "Till 1"
EMPLOYEE_ID = ("Employee ID", "رقم الموظف")
PIN = ("PIN", "رمز PIN")
OPENING_CASH = ("Opening Cash", "النقد الافتتاحي")
OPEN_SESSION = ("Open Session", "فتح جلسة")
ORDER_CONTINUE = ("Continue", "المتابعة")


def press(e2e, pair, what=None):
    """Waits for the button to take a press, and presses it."""
    button = e2e.find("button", t(e2e, pair), timeout=20, what=what or f"\"{t(e2e, pair)}\"")
    e2e.wait(f"\"{t(e2e, pair)}\" enabled", lambda: button.enabled, 15)
    e2e.click(button)


def run(e2e):
    e2e.start_backend()
    with e2e.step("sign-in page on a fresh device"):
        in_run_language(e2e)
    with e2e.step("the manager signs in: the mode choice"):
        landed, ms = sign_in(e2e, "manager@demo.test")
        e2e.timing("Sign In pressed -> mode choice shown", ms)
        if landed != "mode choice":
            raise StepFailed(f"the manager landed on the {landed}, not on the mode choice")
    with e2e.step("Set up a location, Continue: the setup's tenant step"):
        e2e.click(e2e.find("button", t(e2e, SET_UP_LOCATION)))
        e2e.click(e2e.find("button", t(e2e, CONTINUE)))
        e2e.find("button", t(e2e, DEMO), timeout=20, what="the tenant card of Demo Store")
        e2e.check_language("the tenant step", allowed=[BRAND, BAR_BUTTONS, re.compile(r"^(DE|DS|MS|NT)$"),
                                                       re.compile(r"^\d$")])
    with e2e.step("the tenant, then the shared store device"):
        e2e.click(e2e.find("button", t(e2e, DEMO)))
        press(e2e, NEXT)
        e2e.click(e2e.find("button", t(e2e, SHARED), timeout=15))
        press(e2e, NEXT)
    with e2e.step("Main branch"):
        e2e.click(e2e.find("button", t(e2e, MAIN_BRANCH), timeout=20, what="Main branch's card"))
        press(e2e, NEXT)
    with e2e.step("the device's name, Next: the summary"):
        field = e2e.find("text", t(e2e, DEVICE_NAME), timeout=20, what="the device name field")
        e2e.click(field)
        e2e.type(DEVICE)
        e2e.wait(f"the name field holding {DEVICE!r}", lambda: field.text() == DEVICE, 10)
        press(e2e, NEXT)
        e2e.find("button", t(e2e, SUBMIT), timeout=20, what="the summary's Submit")
        e2e.check_language("the summary", allowed=[BRAND, BAR_BUTTONS, re.compile(re.escape(DEVICE)),
                                                   re.compile(r"^\d$")])
    with e2e.step("Submit: the device is bound"):
        pressed = time.monotonic()
        press(e2e, SUBMIT)
        e2e.find("label", t(e2e, ALL_SET), timeout=30, what="the success")
        e2e.timing("Submit pressed -> success shown", int((time.monotonic() - pressed) * 1000))
    with e2e.step("Continue to dashboard: the store home"):
        press(e2e, TO_DASHBOARD)
        e2e.wait("the store home", lambda: bool(e2e.find_all("button", t(e2e, POINT_OF_SALE))), 30)
    with e2e.step("Point of Sale: till employee 1001 opens a session with 500"):
        e2e.click(e2e.find("button", t(e2e, POINT_OF_SALE)))
        employee = e2e.find("text", t(e2e, EMPLOYEE_ID), timeout=20, what="the employee id field")
        e2e.click(employee)
        e2e.type("1001")
        e2e.wait("the employee id field holding 1001", lambda: employee.text() == "1001", 10)
        pin = e2e.find("password", t(e2e, PIN), what="the PIN field")
        e2e.click(pin)
        e2e.type("1234")
        cash = e2e.find("text", t(e2e, OPENING_CASH), what="the opening cash field")
        e2e.click(cash)
        e2e.type("500")
        pressed = time.monotonic()
        press(e2e, OPEN_SESSION)
        e2e.find("button", t(e2e, ORDER_CONTINUE), timeout=30, what="the till page's Continue")
        e2e.timing("Open Session pressed -> till page shown", int((time.monotonic() - pressed) * 1000))
    with e2e.step("the program closes"):
        e2e.quit_program()
