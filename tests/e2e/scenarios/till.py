"""A shift on a store terminal, from a fresh device to the closed session.

manager@demo.test signs in, chooses "Set up a location", and walks the
tenant, the shared store device, the branch and the device's name to the
summary and the bind. Behind admin@demo.test, Admin settings' e-invoicing
unit (which the terminal registered by itself) takes the accountant's OTP
(--enter-otp demo) and becomes active. No account signs in on the terminal:
till employee 1001 opens a session (PIN 1234, float 500), chooses Demo-Roll
in Printer Settings, scans the three demo barcodes as a keyboard wedge types
them, takes cash 20 and the rest by card on the scripted reader, and the
receipt Demo-Roll prints by itself lists the items; "Return a sale" takes one
coffee back by the receipt's order number, refunded to the sale's card part
(the credit note the back-end takes declares the card and passes the
authority's schema and rules); Close Session prints the X-report through
the print dialog, takes the
counted cash and closes with 1001 and the PIN, back to the home.

On the way, the store home itself: its modules are Orders and Point of Sale;
its More offers Device Information and Admin settings and no Log Out; its
palette's one command, "Go to order", takes a seeded order's number and
opens the orders page."""

import base64
import contextlib
import json
import os
import re
import sqlite3
import subprocess
import time

import pyatspi

from driver.run import StepFailed

from scenarios._pages import (ADMIN_SETTINGS, BACK, BAR_BUTTONS, BRAND, CLOSE, DEMO, DEVICE_INFORMATION, LOG_OUT, MORE,
                              ORDERS, PALETTE, PASSWORD, POINT_OF_SALE, SETTINGS, close_flash, home_button,
                              home_entries, home_modules, home_shown, in_run_language, into_view, more_entry, sign_in,
                              t)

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
SESSION_OPENED = ("Session opened successfully", "تم فتح الجلسة بنجاح")
# Till employee 1001, named in the till's bar.
CASHIER = "Sara Al-Harbi"
PRINTER_SETTINGS = ("Printer Settings", "إعدادات الطابعة")
TEST_PRINT = ("Test Print", "طباعة تجريبية")
AUTO_PRINT = ("Auto-print", "طباعة تلقائية")
# The demo catalogue's three items (the README): coffee, dates, cardamom.
BARCODES = ("6281000000011", "6281000000028", "6281000000035")
# The till's scanner takes no code within 900 ms of the last one's arrival.
SCAN_COOLDOWN_S = 1.0
SCANNER = ("Scanner", "الماسح الضوئي")
VALIDATE = ("Validate", "تأكيد")
CASH = ("Cash", "نقدي")
CARD = ("Credit Card", "بطاقة ائتمان")
CASH_CONFIRM = ("Cash Received — Confirm", "تم استلام النقد — تأكيد")
PAYMENT_COMPLETE = ("Payment Complete", "اكتمل الدفع")
NEW_ORDER = ("New Order", "طلب جديد")
RETURN_A_SALE = ("Return a sale", "إرجاع عملية بيع")
RETURN_FIND_LABEL = ("Order number or receipt QR", "رقم الطلب أو رمز QR في الإيصال")
RETURN_FIND = ("Find", "بحث")
WHAT_COMES_BACK = ("What is coming back?", "ما الذي سيُرجع؟")
MONEY_BACK = ("How does the money go back?", "كيف يُعاد المبلغ؟")
CHANGED_MIND = ("Changed mind", "غيّر رأيه")
REFUND = ("Refund", "استرداد")
# The one refund: the coffee's 40.25, all of it on the card.
# Amounts in running text are one left-to-right run, then the currency.
_AMOUNT = "[\u2066-\u2069]*40\\.25[\u2066-\u2069]*"
ON_THE_CARD = (re.compile(r"^Refund " + _AMOUNT + r" SAR on the card terminal\. "),
               re.compile(r"^استرد " + _AMOUNT + r" ر\.س على جهاز البطاقة\. "))
RETURN_RECORDED = ("Return recorded", "تم تسجيل الإرجاع")
BACK_ON_CARD = (re.compile(r"^" + _AMOUNT + r" SAR back · Card$"), re.compile(r"^أُعيد " + _AMOUNT + r" ر\.س · بطاقة$"))
NOTE_PRINTED = ("Receipt printed", "طُبع الإيصال")
DONE = ("Done", "تم")
CLOSE_SESSION = ("Close Session", "إغلاق الجلسة")
CLOSE_SESSION_TITLE = ("Close Session", "إغلاق نقطة البيع")
ALL_SYNCED = ("All orders synced", "تمت مزامنة جميع الطلبات")
DAILY_SALES = ("Daily Sales", "المبيعات اليومية")
CASH_COUNT = ("Cash Count", "العد النقدي")
ALL_MATCH = ("All amounts match — no difference", "جميع المبالغ متطابقة — لا يوجد فرق")
ENTER_PIN_TO_CLOSE = ("Enter PIN to close session", "أدخل الرقم السري لإغلاق الجلسة")
# A person's typing: slower than a scanner's burst, which the till takes as a scan.
PERSON_MS = 120
COFFEE = ("Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ")
INCREASE = ("Increase", "زيادة")
NEXT_REFUND = ("Next: refund", "التالي: الاسترداد")
# The three items' English names, as every receipt lists them.
ITEMS = ("Arabic coffee, 250 g", "Dates box", "Cardamom")
SCAN_PROMPT = ("Scan barcode to add product", "امسح الرمز الشريطي لإضافة المنتج")
DEMO_ROLL = "Demo counter roll (80 mm)"
SELECT_PRINTER = ("Select a printer...", "اختر طابعة...")
# The administrator's credentials and the e-invoicing unit's dialog.
ADMIN_CREDENTIALS = ("Admin Credentials", "بيانات حساب المسؤول")
ADMIN_EMAIL = ("Enter your email", "أدخل بريدك الإلكتروني")
ZATCA_UNIT = ("ZATCA e-invoicing", "الفوترة الإلكترونية (زاتكا)")
REGISTER_DEVICE = ("Register device", "تسجيل الجهاز")
CHECK_AGAIN = ("Check again", "تحقّق مجددًا")
FINISH_REGISTRATION = ("Finish registration", "إكمال التسجيل")
WAITING_FOR_OTP = ("Waiting for OTP", "بانتظار رمز التحقق")
UNIT_ACTIVE = (re.compile(r"^Active\b"), re.compile(r"^مفعّل"))
# The store home's palette: its one command, the reference it asks for, and
# a seeded order of demo's Main branch (the development back-end numbers them
# from 1000).
GO_TO_ORDER = ("Go to order", "الذهاب إلى الطلب")
ORDER_FIELD = ("Enter order ID or customer name", "أدخل رقم الطلب أو اسم العميل")
SEEDED_ORDER = "1000"
ORDERS_SEARCH = ("Search by order ID or customer name", "البحث برقم الطلب أو اسم العميل")


def press(e2e, pair, what=None):
    """Waits for the button to take a press, and presses it."""
    button = e2e.find("button", t(e2e, pair), timeout=20, what=what or f"\"{t(e2e, pair)}\"")
    e2e.wait(f"\"{t(e2e, pair)}\" enabled", lambda: button.enabled, 15)
    e2e.click(button)


def open_admin_settings(e2e):
    """More, Admin settings: the elevation prompt takes admin@demo.test's
    credentials (typed, Tab, Enter) and the administrator's Settings open."""
    more_entry(e2e, ADMIN_SETTINGS)
    dialog = e2e.find("dialog", t(e2e, ADMIN_CREDENTIALS), timeout=15, what="the Admin Credentials dialog")
    email = e2e.find("text", t(e2e, ADMIN_EMAIL), within=dialog, what="the administrator's e-mail field")
    e2e.wait("the e-mail field taking the keyboard", lambda: email.focused, 10)
    e2e.type("admin@demo.test")
    e2e.wait("the e-mail field holding admin@demo.test", lambda: email.text() == "admin@demo.test", 5)
    e2e.key("Tab")
    e2e.type(PASSWORD)
    e2e.key("Return")
    e2e.gone("dialog", t(e2e, ADMIN_CREDENTIALS), timeout=15, what="the Admin Credentials dialog closed")
    e2e.wait("the Settings page", lambda: e2e.find_all("button", t(e2e, BACK)) and e2e.find_all("label", t(e2e, SETTINGS)), 15)


def set_up_at_main_branch(e2e, mode):
    """The setup wizard from the mode choice: Demo Store, the device's mode
    (a pair such as SHARED), Main branch."""
    e2e.click(e2e.find("button", t(e2e, SET_UP_LOCATION)))
    e2e.click(e2e.find("button", t(e2e, CONTINUE)))
    e2e.click(e2e.find("button", t(e2e, DEMO), timeout=20, what="the tenant card of Demo Store"))
    press(e2e, NEXT)
    e2e.click(e2e.find("button", t(e2e, mode), timeout=15))
    press(e2e, NEXT)
    e2e.click(e2e.find("button", t(e2e, MAIN_BRANCH), timeout=20, what="Main branch's card"))
    press(e2e, NEXT)


def name_and_submit(e2e, device=DEVICE):
    """The wizard's last steps: the device's name, Next, Submit."""
    field = e2e.find("text", t(e2e, DEVICE_NAME), timeout=20, what="the device name field")
    e2e.click(field)
    e2e.type(device)
    e2e.wait(f"the name field holding {device!r}", lambda: field.text() == device, 10)
    press(e2e, NEXT)
    press(e2e, SUBMIT)


def store_home_shown(e2e):
    """The store terminal's home, with its Point of Sale, nothing open over it."""
    return bool(e2e.find_all("button", t(e2e, POINT_OF_SALE))) and home_shown(e2e)


def flashes_closed(e2e):
    """Closes the flashed messages over the top of the window (they sit over
    the till's bar, its menu button too) by their own Close."""
    _, top, _, _ = e2e.window().extents()

    def flash_closes():
        return [n for n in e2e.find_all("button", t(e2e, CLOSE))
                if n.extents()[1] < top + 60 and not e2e.find_all("dialog")]

    for close in flash_closes():
        try:
            e2e.click(close)
        except StepFailed:
            continue  # gone by itself meanwhile
    e2e.wait("the flashed messages closed", lambda: not flash_closes(), 10)


def menu_entry(e2e, pair):
    """The till's menu (the cashier's name in its bar), and its entry's button."""
    flashes_closed(e2e)
    e2e.click(e2e.find("button", CASHIER, what="the till's menu button (the cashier's name)"))
    menu = e2e.find("dialog", timeout=10, what="the till's menu")

    # Looked up through the menu, so that an entry laid out again is found again.
    def entry_button():
        entry = e2e.first(name=t(e2e, pair), within=menu)
        return e2e.first("button", within=entry) if entry is not None else None

    button = e2e.wait(f"the button of the menu's \"{t(e2e, pair)}\"", entry_button, 10)
    button.refind = entry_button
    into_view(e2e, button, f"the menu's \"{t(e2e, pair)}\"", over=menu)
    e2e.click(button)


def scanned_rows(e2e):
    """How many rows the scanner view's table shows (its cells over its columns)."""
    tables = e2e.find_all(pyatspi.ROLE_TABLE, t(e2e, SCAN_PROMPT))
    if not tables:
        return 0
    columns = len(e2e.find_all(pyatspi.ROLE_TABLE_COLUMN_HEADER, within=tables[0]))
    cells = len(e2e.find_all(pyatspi.ROLE_TABLE_CELL, within=tables[0]))
    return cells // columns if columns else 0


def printed_after(e2e, count):
    """The first job the demo printers kept after the first count ones, once
    it is whole (its PDF ends with its end-of-file mark)."""
    jobs = e2e.printed_jobs()
    if len(jobs) <= count:
        return None
    with open(jobs[count], "rb") as f:
        return jobs[count] if f.read().rstrip().endswith(b"%%EOF") else None


def pdf_text(path):
    """A printed job's text, as poppler's pdftotext reads it."""
    result = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise StepFailed(f"pdftotext {path}: {result.stderr.strip()}")
    return result.stdout


def press_until_gone(e2e, pair, what, within=None, timeout=15):
    """Presses the button until the dialogs are gone: a page that lays its
    step out again as late news arrives (a print's outcome, a sync's) may
    replace the button between a press and its release."""
    def gone_or_pressed():
        if not e2e.find_all("dialog"):
            return True
        buttons = e2e.find_all("button", t(e2e, pair), within=within)
        if buttons and buttons[0].enabled:
            e2e.click(buttons[0])
            # The press's effect (a closing dialog's motion) takes a moment.
            try:
                e2e.wait(what, lambda: not e2e.find_all("dialog"), 3)
                return True
            except StepFailed:
                return None
        return None

    e2e.wait(what, gone_or_pressed, timeout)


def dialog_with(e2e, title, timeout=10, role="label"):
    """The dialog with that title (a label of its own: a dialog whose
    header is a label carries no name)."""
    def shown():
        for dialog in e2e.find_all("dialog"):
            if e2e.find_all(role, t(e2e, title), within=dialog):
                return dialog
        return None

    return e2e.wait(f"the dialog \"{t(e2e, title)}\"", shown, timeout)


# The authority's toolkit data (schemas and rules), beside the project as the
# in-process e-invoicing tests find it.
def toolkit_folder():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
    for candidate in (os.path.join(root, "..", "shared", "zatca-sdk"), os.path.join(root, "..", "..", "shared", "zatca-sdk")):
        if os.path.isdir(os.path.join(candidate, "Rules", "schematrons")):
            return os.path.abspath(candidate)
    return None


def stored_credit_notes(e2e):
    """The credit notes the back-end took from the till, oldest first, as it stored them."""
    path = os.path.join(e2e.backend.folder, "dev_backend.sqlite")
    with contextlib.closing(sqlite3.connect(f"file:{path}?mode=ro", uri=True)) as db:
        rows = db.execute("SELECT body FROM ps_documents WHERE kind = 'credit_note' ORDER BY id").fetchall()
    return [json.loads(body) for (body,) in rows]


def toolkit_failures(sdk, xml_path, out, warnings):
    """The UBL schema's and both rule sets' complaints about one document; empty when it passes.
    The rules' warnings go into `warnings`."""
    failures = []
    schema = subprocess.run(["xmllint", "--noout", "--schema",
                             os.path.join(sdk, "Schemas", "xsds", "UBL2.1", "xsd", "maindoc", "UBL-Invoice-2.1.xsd"),
                             xml_path], capture_output=True, text=True)
    for line in schema.stderr.splitlines():
        # libxml2 takes xs:integer as 64 bits and a certificate's serial
        # number is larger: that one message (and the verdict it brings) is
        # known, the authority's own signed samples give it too.
        if (line.strip() and not line.endswith("validates") and not line.endswith("fails to validate")
                and "X509SerialNumber" not in line):
            failures.append(line)
    for rules in ("20210819_ZATCA_E-invoice_Validation_Rules.xsl", "CEN-EN16931-UBL.xsl"):
        svrl = os.path.join(out, rules.replace(".xsl", ".svrl"))
        run = subprocess.run(["java", "-jar", "/usr/share/java/Saxon-HE.jar", f"-s:{xml_path}",
                              "-xsl:" + os.path.join(sdk, "Rules", "schematrons", rules), f"-o:{svrl}"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"{rules}: {run.stderr.strip()}")
            continue
        with open(svrl, encoding="utf-8") as f:
            report = f.read()
        for attributes, body in re.findall(r"<svrl:failed-assert\b([^>]*)>([\s\S]*?)</svrl:failed-assert>", report):
            said = f"{rules}: {' '.join(re.sub(r'<[^>]+>', ' ', body).split())}"
            (warnings if 'flag="warning"' in attributes else failures).append(said)
    return failures


def run(e2e):
    e2e.start_backend()
    # The terminal's card reader is the scripted one, approving every charge.
    e2e.scripted_card_reader("approved")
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
    with e2e.step("Admin settings: admin@demo.test's credentials open the settings"):
        open_admin_settings(e2e)
    with e2e.step("the e-invoicing unit's dialog"):
        row = e2e.find(name=t(e2e, ZATCA_UNIT), what="the e-invoicing unit's row")
        into_view(e2e, row, "the e-invoicing unit's row")
        e2e.click(row)
        dialog = e2e.find("dialog", t(e2e, ZATCA_UNIT), timeout=15, what="the e-invoicing unit's dialog")
    with e2e.step("the e-invoicing unit registers: it waits for the accountant's OTP"):
        # A store terminal sends its request by itself once bound; one that
        # has not yet offers Register.
        def registered_or_offered():
            if e2e.find_all("label", t(e2e, WAITING_FOR_OTP), within=dialog):
                return "waiting"
            register = e2e.find_all("button", t(e2e, REGISTER_DEVICE), within=dialog)
            return register[0] if register and register[0].enabled else None

        found = e2e.wait("the unit waiting for its OTP, or its Register", registered_or_offered, 30)
        if found != "waiting":
            e2e.click(found)
            confirm = dialog_with(e2e, ("Register with ZATCA?", "التسجيل لدى الهيئة؟"))
            e2e.click(e2e.find("button", t(e2e, REGISTER_DEVICE), within=confirm, what="the confirmation's Register"))
            e2e.find("label", t(e2e, WAITING_FOR_OTP), timeout=30, within=dialog, what="the unit waiting for its OTP")
    with e2e.step("the accountant enters the OTP (--enter-otp demo), Check again: the unit is active"):
        e2e.backend.command("--enter-otp", "demo")
        check = e2e.find("button", t(e2e, CHECK_AGAIN), within=dialog, what="Check again")
        e2e.wait("Check again enabled", lambda: check.enabled, 10)
        e2e.click(check)
        # With the OTP in, the unit's compliance checks wait: Finish
        # registration signs and sends them now (else the unit's own
        # refresher does within a minute).
        def active_or_finish():
            if e2e.find_all("label", t(e2e, UNIT_ACTIVE), within=dialog):
                return "active"
            finish = e2e.find_all("button", t(e2e, FINISH_REGISTRATION), within=dialog)
            return finish[0] if finish and finish[0].enabled else None

        found = e2e.wait("the unit's compliance checks (Finish registration), or the unit active", active_or_finish, 30)
        if found != "active":
            e2e.click(found)
            confirm = dialog_with(e2e, ("Finish registration?", "إكمال التسجيل؟"))
            e2e.click(e2e.find("button", t(e2e, FINISH_REGISTRATION), within=confirm,
                               what="the confirmation's Finish registration"))
            e2e.find("label", t(e2e, UNIT_ACTIVE), timeout=30, within=dialog, what="the unit active")
    with e2e.step("the dialog closes, Back: the store home"):
        e2e.click(e2e.find("button", t(e2e, CLOSE), within=dialog, what="the dialog's Close"))
        e2e.gone("dialog", t(e2e, ZATCA_UNIT), timeout=10, what="the e-invoicing unit's dialog closed")
        e2e.click(e2e.find("button", t(e2e, BACK), what="Settings' Back"))
        e2e.wait("the store home again", lambda: store_home_shown(e2e), 15)
    with e2e.step("the store home: Orders and Point of Sale; More has Device Information, Admin settings, no Log Out"):
        e2e.wait("the store home's modules", lambda: home_entries(e2e, [ORDERS, POINT_OF_SALE]) == [ORDERS, POINT_OF_SALE]
                 and len(home_modules(e2e)) == 2, 15)
        e2e.click(home_button(e2e, MORE))
        menu = e2e.wait("the More menu", lambda: next(iter(e2e.find_all("dialog")), None), 10)
        for entry in (DEVICE_INFORMATION, ADMIN_SETTINGS):
            e2e.find(name=t(e2e, entry), within=menu, what=f"the More menu's \"{t(e2e, entry)}\"")
        if e2e.find_all(name=t(e2e, LOG_OUT), within=menu):
            raise StepFailed("a store terminal's More menu offers Log Out")
        e2e.key("Escape")
        e2e.gone("dialog", what="the More menu closed")
    with e2e.step("Control+K: Go to order, a seeded order's number opens the orders page"):
        e2e.key("k", control=True)
        palette = e2e.find("dialog", t(e2e, PALETTE), timeout=10, what="the palette")
        commands = [n.name for n in e2e.find_all("button", within=palette) if n.name == t(e2e, GO_TO_ORDER)]
        if not commands:
            raise StepFailed("the store home's palette lists no \"Go to order\"")
        e2e.key("Return")
        field = e2e.wait("the order field taking the keyboard",
                         lambda: next((n for n in e2e.find_all("text", t(e2e, ORDER_FIELD)) if n.focused), None), 10)
        e2e.type(SEEDED_ORDER)
        e2e.wait(f"the order field holding {SEEDED_ORDER}", lambda: field.text() == SEEDED_ORDER, 5)
        e2e.key("Return")
        e2e.gone("dialog", t(e2e, PALETTE), timeout=20, what="the palette closed")
        # The orders page opens on what the palette checked: its search holds the number.
        e2e.wait(f"the orders page searching {SEEDED_ORDER}",
                 lambda: any(n.text() == SEEDED_ORDER for n in e2e.find_all("text", t(e2e, ORDERS_SEARCH))), 20)
        e2e.click(e2e.find("button", t(e2e, BACK), what="the orders page's Back"))
        e2e.wait("the store home again", lambda: store_home_shown(e2e), 15)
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
    with e2e.step("the menu's Printer Settings: Demo-Roll"):
        close_flash(e2e, SESSION_OPENED)
        menu_entry(e2e, PRINTER_SETTINGS)
        dialog = dialog_with(e2e, PRINTER_SETTINGS, timeout=15)
        select = e2e.find("button", t(e2e, SELECT_PRINTER), within=dialog, what="Select a printer...")
        e2e.click(select)
        # The queue Demo-Roll, listed by the print server's description of it.
        e2e.click(e2e.find("button", DEMO_ROLL, within=dialog, timeout=15, what="Demo-Roll in the printers found"))
        e2e.find("button", t(e2e, TEST_PRINT), within=dialog, timeout=15, what="the chosen printer's Test Print")
        auto = e2e.find("check", t(e2e, AUTO_PRINT), within=dialog, what="the Auto-print switch")
        if not auto.has(pyatspi.STATE_CHECKED):
            e2e.click(auto)
            e2e.wait("Auto-print on", lambda: auto.has(pyatspi.STATE_CHECKED), 10)
        e2e.click(e2e.find("button", t(e2e, CLOSE), within=dialog, what="the dialog's Close"))
        e2e.wait("the Printer Settings dialog closed", lambda: not e2e.find_all("dialog"), 10)
    with e2e.step("the three demo barcodes, scanned as a keyboard wedge types them"):
        # The terminal has no camera: the scanner view takes the wedge's codes.
        e2e.click(e2e.find("button", t(e2e, SCANNER), what="the till's Scanner"))
        e2e.find("label", t(e2e, SCAN_PROMPT), timeout=15, what="the scanner view")
        for n, code in enumerate(BARCODES, start=1):
            scanned = time.monotonic()
            e2e.type(code, pace_ms=10, enter=True)
            e2e.wait(f"{n} row(s) in the scanner view's table after {code}", lambda: scanned_rows(e2e) == n, 15)
            # The till takes no code within its cooldown of the last one's arrival.
            rest = SCAN_COOLDOWN_S - (time.monotonic() - scanned)
            if rest > 0:
                time.sleep(rest)
    with e2e.step("Continue: the payment"):
        press(e2e, ORDER_CONTINUE)
        e2e.find("button", t(e2e, VALIDATE), timeout=15, what="the payment's Validate")
    with e2e.step("cash 20, the card the rest, Validate"):
        press(e2e, CASH)
        for digit in "20":
            e2e.click(e2e.find("button", digit, what=f"the keypad's {digit}"))
        press(e2e, CARD)
        press(e2e, VALIDATE)
    with e2e.step("the cash confirmed, the card charged on the scripted reader: the sale is done"):
        # The collection takes each tender in turn: the cash is confirmed by
        # hand, the card answers on the reader by itself.
        def next_or_done():
            if e2e.find_all("label", t(e2e, PAYMENT_COMPLETE)):
                return "done"
            confirm = e2e.find_all("button", t(e2e, CASH_CONFIRM))
            return confirm[0] if confirm and confirm[0].enabled else None

        while (found := e2e.wait("the cash's confirmation, or the sale done", next_or_done, 30)) != "done":
            e2e.click(found)
            e2e.wait("the cash confirmed", lambda: not e2e.find_all("button", t(e2e, CASH_CONFIRM)), 15)
    with e2e.step("the receipt printed on Demo-Roll by itself lists the items"):
        receipt = e2e.wait("a job on the demo printers", lambda: printed_after(e2e, 0), 30)
        text = pdf_text(receipt)
        missing = [name for name in ITEMS if name not in text]
        if missing:
            raise StepFailed(f"the receipt ({receipt}) does not list {missing}:\n{text}")
        found = re.search(r"Order · \S+\s+(\S+-\d+)\s*$", text, re.MULTILINE)
        if not found:
            raise StepFailed(f"no order number on the receipt:\n{text}")
        reference = found.group(1)
        e2e.timing(f"the sale's order number: {reference}", None)
    with e2e.step("Return a sale: the sale found by its order number"):
        e2e.click(e2e.find("button", t(e2e, NEW_ORDER), what="the success pane's New Order"))
        menu_entry(e2e, RETURN_A_SALE)
        dialog = dialog_with(e2e, RETURN_A_SALE, timeout=15)
        field = e2e.find("text", t(e2e, RETURN_FIND_LABEL), within=dialog, what="the order number field")
        e2e.click(field)
        e2e.type(reference, pace_ms=PERSON_MS)
        e2e.wait("the field holding the order number", lambda: field.text() == reference, 10)
        e2e.click(e2e.find("button", t(e2e, RETURN_FIND), within=dialog, what="Find"))
        e2e.find("label", t(e2e, WHAT_COMES_BACK), within=dialog, timeout=20, what="the sale's items")
    with e2e.step("one coffee coming back, Next: the refund"):
        row = e2e.find(name=t(e2e, COFFEE), role=pyatspi.ROLE_FILLER, within=dialog, what="the coffee's quantity")
        into_view(e2e, row, "the coffee's quantity", over=dialog)
        e2e.click(e2e.find("button", t(e2e, INCREASE), within=row, what="the coffee's Increase"))
        # The row is laid out again with its new quantity: read it afresh.
        def returning():
            rows = e2e.find_all(pyatspi.ROLE_FILLER, t(e2e, COFFEE), within=dialog)
            fields = e2e.find_all("text", within=rows[0]) if rows else []
            return fields[0].text() if fields else None

        e2e.wait("one coffee coming back", lambda: returning() == "1", 10)
        next_button = e2e.find("button", t(e2e, NEXT_REFUND), within=dialog, what="Next: refund")
        e2e.wait("Next: refund enabled", lambda: next_button.enabled, 10)
        e2e.click(next_button)
        e2e.find("label", t(e2e, MONEY_BACK), within=dialog, timeout=15, what="the refund step")
    with e2e.step("the refund: the coffee's 40.25 back to the card, Refund"):
        # The sale's card part takes the refund first (the card paid 45.68).
        e2e.click(e2e.find("button", t(e2e, CHANGED_MIND), within=dialog, what="the reason Changed mind"))
        refund = e2e.find("button", t(e2e, REFUND), within=dialog, what="Refund")
        e2e.wait("Refund enabled", lambda: refund.enabled, 10)
        e2e.find("label", t(e2e, ON_THE_CARD), within=dialog, what="the refund on the card terminal")
        e2e.click(refund)
        e2e.find("label", t(e2e, RETURN_RECORDED), within=dialog, timeout=30, what="the return recorded")
        e2e.find("label", t(e2e, BACK_ON_CARD), within=dialog, what="the refund named back on the card")
        # The credit note prints on Demo-Roll; the step is laid out again
        # with the print's outcome.
        e2e.find("label", t(e2e, NOTE_PRINTED), within=dialog, timeout=30, what="the credit note printed")
        press_until_gone(e2e, DONE, "the return's dialog closed", within=dialog)
    with e2e.step("Close Session: Daily Sales prints the X-report"):
        jobs = len(e2e.printed_jobs())
        menu_entry(e2e, CLOSE_SESSION)
        summary = dialog_with(e2e, CLOSE_SESSION_TITLE, timeout=15, role=pyatspi.ROLE_FILLER)
        e2e.find("label", t(e2e, ALL_SYNCED), within=summary, timeout=30, what="the session's orders all synced")
        press(e2e, DAILY_SALES)
        # The report goes through the system's print dialog, named by its
        # job: the session's X-report, on Demo-Roll (the default queue).
        printing = e2e.find("dialog", re.compile(r"^X_Report_POS_\d+$"), timeout=30, what="the X-report's print dialog")
        e2e.timing(f"the X-report's job: {printing.name}", None)
        queue = e2e.find(pyatspi.ROLE_COMBO_BOX, within=printing, what="the print dialog's printer")
        if queue.name != "Demo-Roll":
            raise StepFailed(f"the X-report's print dialog offers {queue.name!r}, not Demo-Roll")
        e2e.click(e2e.find("button", "Print", within=printing, what="the print dialog's Print"))
        report = e2e.wait("the X-report on the demo printers", lambda: printed_after(e2e, jobs), 30)
        text = pdf_text(report)
        missing = [amount for amount in ("20.00", "45.68") if amount not in text]
        if missing:
            raise StepFailed(f"the X-report ({report}) does not show the cash and the card {missing}:\n{text}")
    with e2e.step("the card refund's credit note, as the back-end took it, passes the authority's toolkit"):
        # Every order is synced (the summary said so): the back-end holds the
        # return's signed credit note.
        notes = stored_credit_notes(e2e)
        if len(notes) != 1:
            raise StepFailed(f"the back-end holds {len(notes)} credit notes, not the return's one")
        note = notes[0]
        if [t["method"] for t in note.get("refund_tenders", [])] != ["card"]:
            raise StepFailed(f"the credit note's refund is not the card's: {note.get('refund_tenders')}")
        xml = base64.b64decode(note["zatca"]["signed_xml_base64"]).decode("utf-8")
        xml_path = os.path.join(e2e.out, "credit-note.xml")
        with open(xml_path, "w", encoding="utf-8") as f:
            f.write(xml)
        means = re.findall(r"<cbc:PaymentMeansCode>([^<]*)</cbc:PaymentMeansCode>", xml)
        if means != ["48"]:
            raise StepFailed(f"the card refund's credit note declares the means {means}, not the card's 48 ({xml_path})")
        sdk = toolkit_folder()
        if sdk is None:
            if os.environ.get("CI") == "true":
                raise StepFailed("the e-invoicing toolkit data (zatca-sdk) is not on this machine")
            e2e.timing("the e-invoicing toolkit data (zatca-sdk) is not on this machine: the rules were not run", None)
        else:
            warnings = []
            failures = toolkit_failures(sdk, xml_path, e2e.out, warnings)
            for warning in warnings:
                e2e.timing(f"the credit note's toolkit warning: {warning}", None)
            if failures:
                raise StepFailed(f"the credit note ({xml_path}) fails the authority's toolkit:\n" + "\n".join(failures))
    with e2e.step("the counted cash, Close Session: employee 1001 and the PIN close it, the store home"):
        counted = e2e.find("text", t(e2e, CASH_COUNT), within=summary, what="the counted cash")
        # The figures scroll above the summary's buttons: the wheel turns over them.
        bar = e2e.find(pyatspi.ROLE_SCROLL_BAR, within=summary, what="the summary's scroll bar")
        dx, _, dw, _ = summary.extents()
        _, by, _, bh = bar.extents()
        into_view(e2e, counted, "the counted cash", over=(dx + dw // 2, by + bh // 2))
        e2e.click(counted)
        e2e.key("a", control=True)
        e2e.type("520", pace_ms=PERSON_MS)
        e2e.wait("the counted cash holding 520", lambda: counted.text() in ("520", "520.00"), 10)
        e2e.find("label", t(e2e, ALL_MATCH), within=summary, what="no difference")
        e2e.click(e2e.find("button", t(e2e, CLOSE_SESSION), within=summary, what="the summary's Close Session"))
        pin_page = dialog_with(e2e, ENTER_PIN_TO_CLOSE, timeout=15)
        employee = e2e.find("text", t(e2e, EMPLOYEE_ID), within=pin_page, what="the close's employee id")
        e2e.click(employee)
        e2e.type("1001", pace_ms=PERSON_MS)
        e2e.wait("the employee id holding 1001", lambda: employee.text() == "1001", 10)
        pin = e2e.find("password", t(e2e, PIN), within=pin_page, what="the close's PIN")
        e2e.click(pin)
        e2e.type("1234", pace_ms=PERSON_MS)
        e2e.wait("the PIN holding four digits", lambda: pin.length() == 4, 10)
        close = e2e.find("button", t(e2e, CLOSE_SESSION), within=pin_page, what="the PIN page's Close Session")
        e2e.wait("Close Session enabled", lambda: close.enabled, 10)
        e2e.click(close)
        e2e.wait("the store home after the close", lambda: store_home_shown(e2e), 30)
    with e2e.step("the program closes"):
        e2e.quit_program()
