"""A manager's personal device becomes a store terminal from the settings.

manager@demo.test chooses personal use, opens Settings and Assign: Device
Assignment opens on the device as it is (Demo Store, personal use). Leaving
after a step asks first ("Leave setup?"), and Cancel stays. The manager
chooses the shared store device, Main branch and a free name; the summary
warns that a shared counter takes the manager's own device-management right
away, Submit binds without asking for an administrator (the manager is one
by session), the success says the device is registered, and Done leads to
the store terminal's home. There, Admin settings ask for the administrator
(admin@demo.test) first; Rename Device opens on the device's name, saves a
new one ("Device renamed successfully") and Device Information names the
device by it."""

import re
import time

from driver.run import StepFailed

from scenarios._pages import (BACK, BAR_BUTTONS, BRAND, CLOSE, DEVICE_INFORMATION, SAVE_CHANGES, flash, open_settings,
                              manager_personal_use, shown_as, t)
from scenarios._pages import press as press_node
from scenarios.till import (DEVICE_NAME, MAIN_BRANCH, NEXT, SHARED, SUBMIT, open_admin_settings, press,
                            store_home_shown)

ASSIGN = ("Assign", "تعيين")
DEVICE_ASSIGNMENT = ("Device Assignment", "تعيين الجهاز")
LEAVE_TITLE = ("Leave setup?", "الخروج من اعداد الجهاز؟")
CANCEL = ("Cancel", "إلغاء")
OWN_ACCESS = ("Switching to store mode removes your own device-management access.",
              "يؤدي التحويل إلى وضع المتجر إلى إلغاء صلاحيتك في إدارة الجهاز. يتطلب ادخال بياناتك كمسؤول لاجراء اي تغييرات.")
REGISTERED = ("Device registered", "تمّ تسجيل الجهاز")
DONE = ("Done", "تم")
DEVICE = "Till 7"
RENAME = ("Rename", "إعادة تسمية")
RENAME_TITLE = ("Rename Device", "إعادة تسمية الجهاز")
RENAMED = ("Device renamed successfully", "تمت إعادة تسمية الجهاز بنجاح")
NEW_NAME = "Till 8"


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
    with e2e.step("Admin settings: admin@demo.test's credentials open the settings"):
        open_admin_settings(e2e)
    with e2e.step(f"Rename Device opens on {DEVICE!r} and saves {NEW_NAME!r}"):
        rename = e2e.find("button", t(e2e, RENAME), timeout=15, what="the Rename Device row's Rename")
        press_node(e2e, rename, "the Rename Device row's Rename")
        dialog = e2e.find("dialog", t(e2e, RENAME_TITLE), timeout=15, what="the Rename Device dialog")
        field = e2e.find("text", t(e2e, DEVICE_NAME), within=dialog, what="the dialog's name field")
        e2e.wait(f"the name field holding {DEVICE!r}", lambda: field.text() == DEVICE, 10)
        e2e.click(field)
        e2e.key("a", control=True)
        e2e.type(NEW_NAME)
        e2e.wait(f"the name field holding {NEW_NAME!r}", lambda: field.text() == NEW_NAME, 10)
        save = e2e.find("button", t(e2e, SAVE_CHANGES), within=dialog, what="the dialog's Save Changes")
        e2e.wait("Save Changes enabled", lambda: save.enabled, 10)
        e2e.click(save)
        flash(e2e, RENAMED)
        e2e.gone("dialog", t(e2e, RENAME_TITLE), timeout=15, what="the Rename Device dialog closed")
    with e2e.step(f"Device Information names the device {NEW_NAME!r}"):
        summary = e2e.find("button", re.compile(r" · "), what="Device Information's summary")
        press_node(e2e, summary, "Device Information's summary")
        info = e2e.find("dialog", t(e2e, DEVICE_INFORMATION), timeout=10, what="the Device Information dialog")
        e2e.find("label", shown_as(NEW_NAME), within=info, timeout=10, what=f"the device's name {NEW_NAME!r}")
        if e2e.find_all("label", shown_as(DEVICE), within=info):
            raise StepFailed(f"Device Information still names the device {DEVICE!r}")
        e2e.click(e2e.find("button", t(e2e, CLOSE), within=info, what="the dialog's Close"))
        e2e.gone("dialog", what="the Device Information dialog closed")
    with e2e.step("the program closes"):
        e2e.quit_program()
