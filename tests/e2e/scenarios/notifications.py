"""The notification centre end to end: helpdesk@demo.test signs in and the
bell carries no badge; a ticket notification raised for the user
(--notify) lights the badge at once; the bell's sheet lists it first, and
its "Show Ticket" closes the sheet and opens the ticket beside the inbox,
its message bar ready; back home, the badge is gone. An options
notification is answered from the notifications page ("View all
notifications"): an option, Confirm, and the pane reads "Sent Response". On
a narrower window the page's rows carry their actions: an upload-files
notification's "Upload Files" opens its modal, which refuses Send without a
file with its own message, and whose "Browse files" opens the file dialog:
cancelled first, then a file named there is sent, and the answered
notification's "Review Uploaded Files" lists it.

Arabic runs switch the language with the sign-in page's own toggle first.
"""

import os
import re

from driver.run import StepFailed
from scenarios._pages import BACK, fresh_device_steps, sign_in, t

EMAIL = "helpdesk@demo.test"
BELL = ("Notifications", "الإشعارات")
ONE_UNREAD = ("1 unread", "1 غير مقروء")
TICKET_TITLE = ("Ticket assigned to you", "تم إسناد تذكرة إليك")
SHOW_TICKET = ("Show Ticket", "عرض التذكرة")
MY_TICKETS = ("My Tickets", "تذاكري")
MESSAGE = ("Type your message", "اكتب رسالتك")
VIEW_ALL = ("View all notifications", "عرض كل الإشعارات")
OPTION_TITLE = ("Approve the price change", "الموافقة على تغيير السعر")
APPROVE = ("Approve", "موافقة")
CONFIRM = ("Confirm", "تأكيد")
SENT_RESPONSE = ("Sent Response", "الرد المرسل :")
UPLOAD_TITLE = ("Upload the delivery note", "ارفع مذكرة التسليم")
UPLOAD_FILES = ("Upload Files", "رفع الملفات")
SEND = ("Send", "إرسال")
NO_FILE = ("Attach at least one file before sending.", "أرفق ملفًا واحدًا على الأقل قبل الإرسال.")
# The file dialog (Qt's own: no desktop portal runs here) and its field.
OPEN = ("Open", re.compile(r"^(Open|فتح)$"))
CANCEL_BUTTON = (re.compile(r"^&?Cancel$"), re.compile(r"^(&?Cancel|إلغاء)$"))
FILE_NAME_FIELD = ("File name:", re.compile(r"^(File name:|اسم الملف:?)$"))
BROWSE = ("Browse files", "اختر ملفات أو صورًا للتحميل")
REVIEW = ("Review Uploaded Files", "عرض الملفات")
SENT_FILE = "delivery-note.pdf"


def bell(e2e):
    return e2e.find("button", t(e2e, BELL), what="the bar's bell")


def open_sheet(e2e):
    """Opens the bell's side sheet. The bar builds its bell again when the
    count changes, so a press that met the old bell is made again."""
    for _ in range(3):
        e2e.click(bell(e2e))
        try:
            return e2e.find("dialog", t(e2e, BELL), timeout=5, what="the bell's sheet")
        except StepFailed:
            continue
    raise StepFailed("the bell does not open its sheet")


def badge_ink(e2e):
    """How many of the bell's pixels are the badge's alert red."""
    x, y, w, h = bell(e2e).extents()
    pixels = e2e.x.pixels(x - 8, y - 8, w + 16, h + 16)
    return sum(1 for line in pixels for (r, g, b) in (p[:3] for p in line) if r > 170 and g < 110 and b < 110)


def sheet_rows(e2e):
    """The side sheet's notifications, top to bottom."""
    sheets = e2e.find_all("dialog", t(e2e, BELL))
    if not sheets:
        return []
    rows = e2e.find_all("frame", within=sheets[0])
    rows.sort(key=lambda n: n.extents()[1])
    return rows


def row_named(e2e, pair):
    rows = [n for n in e2e.find_all(None, t(e2e, pair)) if n.role_name != "label"]
    return rows[0] if rows else None


def run(e2e):
    e2e.start_backend()
    fresh_device_steps(e2e)
    with e2e.step("the help desk signs in and the bell has no badge"):
        landed, _ = sign_in(e2e, EMAIL)
        if landed != "home":
            raise StepFailed(f"{EMAIL} landed on the {landed}, not on the home")
        bell(e2e)
        e2e.wait("the bell without a badge", lambda: badge_ink(e2e) == 0, 15)
    with e2e.step("a ticket notification lights the badge"):
        e2e.backend.command("--notify", EMAIL, "tickets")
        e2e.wait("the badge on the bell", lambda: badge_ink(e2e) > 10, 20)
    with e2e.step("the sheet lists it first, and Show Ticket opens the ticket"):
        open_sheet(e2e)
        e2e.find("label", t(e2e, ONE_UNREAD), timeout=15)
        rows = e2e.wait("the sheet's rows", lambda: sheet_rows(e2e), 15)
        if rows[0].name != t(e2e, TICKET_TITLE):
            raise StepFailed(f"the sheet's first row is \"{rows[0].name}\"")
        e2e.click(e2e.find("button", t(e2e, SHOW_TICKET), within=rows[0], timeout=10, what="the row's Show Ticket"))
        e2e.gone("dialog", t(e2e, BELL), timeout=10, what="the sheet")
        e2e.find(None, t(e2e, MY_TICKETS), timeout=20, what="the inbox's My Tickets tab")
        e2e.find("text", t(e2e, MESSAGE), timeout=20, what="the open ticket's message bar")
        # The tickets page's bar holds no bell: back home, it has no badge.
        e2e.click(e2e.find("button", t(e2e, BACK), what="the tickets page's Back"))
        e2e.wait("the badge gone", lambda: badge_ink(e2e) == 0, 20)
    with e2e.step("an options notification is answered on the notifications page"):
        e2e.backend.command("--notify", EMAIL, "flutter-option")
        e2e.wait("the badge on the bell", lambda: badge_ink(e2e) > 10, 20)
        open_sheet(e2e)
        e2e.click(e2e.find("button", t(e2e, VIEW_ALL), timeout=15, what="the sheet's View all notifications"))
        tile = e2e.wait("the options notification on the page", lambda: row_named(e2e, OPTION_TITLE), 20)
        e2e.click(tile)
        e2e.click(e2e.find("button", t(e2e, APPROVE), timeout=15, what="the option Approve"))
        e2e.click(e2e.find("button", t(e2e, CONFIRM), timeout=10, what="the option's Confirm"))
        e2e.find("label", t(e2e, SENT_RESPONSE), timeout=20)
    with e2e.step("Send without a file is refused with its message"):
        # On a narrower window the page is one list whose rows carry their
        # actions (choosing a row beside the pane would read it first).
        e2e.resize_window(800, 900)
        e2e.backend.command("--notify", EMAIL, "flutter-uploadfile")
        e2e.find(None, t(e2e, UPLOAD_TITLE), timeout=20, what="the upload notification on the page")
        e2e.click(e2e.find("button", t(e2e, UPLOAD_FILES), timeout=10, what="its Upload Files"))
        e2e.click(e2e.find("button", t(e2e, SEND), timeout=15, what="the modal's Send"))
        e2e.find("label", t(e2e, NO_FILE), timeout=10)
    with e2e.step("Browse files opens the file dialog"):
        before = set(e2e.x.windows_of(e2e.program.pid))
        e2e.click(e2e.find(None, t(e2e, BROWSE), timeout=10, what="the upload zone"))
        picker = e2e.find("dialog", t(e2e, OPEN), timeout=15, what="the file dialog")
        # No window manager runs here: the dialog's window is given the
        # keyboard, as a desktop would.
        opened = e2e.wait("the file dialog's window", lambda: [w for w in e2e.x.windows_of(e2e.program.pid) if w not in before], 10)
        e2e.x.give_focus(opened[0])
        e2e.find("text", t(e2e, FILE_NAME_FIELD), within=picker, what="the file dialog's name field")
        e2e.click(e2e.find("button", t(e2e, CANCEL_BUTTON), within=picker, what="the file dialog's Cancel"))
        e2e.gone("dialog", t(e2e, OPEN), timeout=10, what="the file dialog")
        e2e.find("label", t(e2e, NO_FILE), timeout=5)
    with e2e.step("A file named in the file dialog is sent and listed for review"):
        path = os.path.join(e2e.scratch, SENT_FILE)
        with open(path, "wb") as note:
            note.write(b"%PDF-1.4\n% a delivery note\n")
        before = set(e2e.x.windows_of(e2e.program.pid))
        e2e.click(e2e.find(None, t(e2e, BROWSE), timeout=10, what="the upload zone"))
        picker = e2e.find("dialog", t(e2e, OPEN), timeout=15, what="the file dialog")
        opened = e2e.wait("the file dialog's window", lambda: [w for w in e2e.x.windows_of(e2e.program.pid) if w not in before], 10)
        e2e.x.give_focus(opened[0])
        e2e.click(e2e.find("text", t(e2e, FILE_NAME_FIELD), within=picker, what="the file dialog's name field"))
        e2e.type(path, enter=True)
        e2e.gone("dialog", t(e2e, OPEN), timeout=10, what="the file dialog")
        e2e.find(None, SENT_FILE, timeout=10, what="the chosen file in the upload field")
        e2e.click(e2e.find("button", t(e2e, SEND), timeout=10, what="the modal's Send"))
        # The answer taken, the modal goes, and with it the field's list.
        e2e.gone("button", t(e2e, SEND), timeout=20, what="the upload modal")
        e2e.wait("the file's name gone with the modal", lambda: e2e.first(None, SENT_FILE) is None, 10)
        e2e.find("button", t(e2e, REVIEW), timeout=20, what="the answered notification's Review Uploaded Files")

        def reviewed():
            # The answered row is built again as the list refreshes: a press
            # on the row it replaced is pressed again.
            shown = e2e.first(None, SENT_FILE)
            if shown is None:
                review = e2e.first("button", t(e2e, REVIEW))
                if review is not None:
                    e2e.click(review)
            return shown

        e2e.wait("the sent file in the review", reviewed, 20)
    with e2e.step("the program closes"):
        e2e.quit_program()
