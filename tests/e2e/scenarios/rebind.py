"""A manager's personal device becomes a store terminal from the settings.

manager@demo.test chooses personal use, opens Settings and Assign: Device
Assignment opens on the device as it is (Demo Store, personal use). Leaving
after a step asks first ("Leave setup?"), and Cancel stays. The manager
chooses the shared store device, Main branch and a free name; the summary
warns that a shared counter takes the manager's own device-management right
away, Submit binds without asking for an administrator (the manager is one
by session), the success says the device is registered, and Done leads to
the store terminal's home."""

import re
import time

from driver.run import StepFailed

from scenarios._pages import BACK, BAR_BUTTONS, BRAND, open_settings, manager_personal_use, t
from scenarios._pages import press as press_node
from scenarios.till import DEVICE_NAME, MAIN_BRANCH, NEXT, SHARED, SUBMIT, press, store_home_shown

ASSIGN = ("Assign", "تعيين")
DEVICE_ASSIGNMENT = ("Device Assignment", "تعيين الجهاز")
LEAVE_TITLE = ("Leave setup?", "الخروج من اعداد الجهاز؟")
CANCEL = ("Cancel", "إلغاء")
OWN_ACCESS = ("Switching to store mode removes your own device-management access.",
              "يؤدي التحويل إلى وضع المتجر إلى إلغاء صلاحيتك في إدارة الجهاز. يتطلب ادخال بياناتك كمسؤول لاجراء اي تغييرات.")
REGISTERED = ("Device registered", "تمّ تسجيل الجهاز")
DONE = ("Done", "تم")
DEVICE = "Till 7"


def run(e2e):
    e2e.start_backend()
    with e2e.step("the manager on a personal device: the home"):
        manager_personal_use(e2e)
    with e2e.step("Settings, Assign: Device Assignment on the device as it is"):
        open_settings(e2e)
        assign = e2e.find("button", t(e2e, ASSIGN), timeout=15, what="the device assignment row's Assign")
        press_node(e2e, assign, "the device assignment row's Assign")
        e2e.find(name=t(e2e, DEVICE_ASSIGNMENT), timeout=15, what="the Device Assignment page")
        press(e2e, NEXT, "Next, with the active tenant already chosen")
        e2e.find("button", t(e2e, SHARED), timeout=15, what="the setup type step")
    with e2e.step("Back after a step asks first; Cancel stays"):
        backs = [n for n in e2e.find_all("button", t(e2e, BACK)) if n.showing]
        if not backs:
            raise StepFailed("Device Assignment shows no Back")
        e2e.click(backs[0])
        dialog = e2e.find("dialog", timeout=10, what="the confirmation")
        e2e.find("label", t(e2e, LEAVE_TITLE), within=dialog, what="the confirmation's Leave setup?")
        e2e.click(e2e.find("button", t(e2e, CANCEL), within=dialog, what="the confirmation's Cancel"))
        e2e.wait("the confirmation closed", lambda: not e2e.find_all("dialog"), 10)
        e2e.find("button", t(e2e, SHARED), timeout=10, what="the setup type step, still")
    with e2e.step("the shared store device, Main branch, a free name: the summary warns"):
        e2e.click(e2e.find("button", t(e2e, SHARED)))
        press(e2e, NEXT)
        e2e.click(e2e.find("button", t(e2e, MAIN_BRANCH), timeout=20, what="Main branch's card"))
        press(e2e, NEXT)
        field = e2e.find("text", t(e2e, DEVICE_NAME), timeout=20, what="the device name field")
        e2e.click(field)
        e2e.key("a", control=True)
        e2e.type(DEVICE)
        e2e.wait(f"the name field holding {DEVICE!r}", lambda: field.text() == DEVICE, 10)
        press(e2e, NEXT)
        e2e.find("button", t(e2e, SUBMIT), timeout=20, what="the summary's Submit")
        e2e.find(name=t(e2e, OWN_ACCESS), timeout=10, what="the own-access warning")
        # The manager's name and role come from the back-end as they are.
        e2e.check_language("the summary", allowed=[BRAND, BAR_BUTTONS, re.compile(re.escape(DEVICE)),
                                                   re.compile(r"^\d$"), re.compile(r"^Mona Manager(, Manager)?$"),
                                                   re.compile(r"^(MANAGER|Manager)$")])
    with e2e.step("Submit: the device is registered"):
        pressed = time.monotonic()
        press(e2e, SUBMIT)
        e2e.find("label", t(e2e, REGISTERED), timeout=30, what="the success")
        e2e.timing("Submit pressed -> success shown", int((time.monotonic() - pressed) * 1000))
    with e2e.step("Done: the store terminal's home"):
        press(e2e, DONE)
        e2e.wait("the store home", lambda: store_home_shown(e2e), 30)
    with e2e.step("the program closes"):
        e2e.quit_program()
