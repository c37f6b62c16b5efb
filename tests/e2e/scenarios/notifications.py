"""The notification centre end to end: helpdesk@demo.test signs in and the
bell carries no badge; a ticket notification raised for the user
(--notify) lights the badge at once; the bell's sheet lists it first and its
"Show Ticket" opens that ticket, after which the badge is gone. An options
notification is answered from the notifications page ("View all
notifications"): an option, Confirm, and the pane reads "Sent Response". An
upload-files notification, opened from the sheet, refuses Send without a
file with its own message; a file picked through the file
dialog is sent, and "Review Uploaded Files" lists it by its name.

Arabic runs switch the language with the sign-in page's own toggle first.
"""

import os

from driver.run import StepFailed
from scenarios._pages import fresh_device_steps, sign_in, t

EMAIL = "helpdesk@demo.test"
BELL = ("Notifications", "الإشعارات")
ONE_UNREAD = ("1 unread", "1 غير مقروء")
TICKET_TITLE = ("Ticket assigned to you", "تم إسناد تذكرة إليك")
SHOW_TICKET = ("Show Ticket", "عرض التذكرة")
TICKET_ONE = "Printer jams on long receipts #1"
VIEW_ALL = ("View all notifications", "عرض كل الإشعارات")
OPTION_TITLE = ("Approve the price change", "الموافقة على تغيير السعر")
APPROVE = ("Approve", "موافقة")
CONFIRM = ("Confirm", "تأكيد")
SENT_RESPONSE = ("Sent Response", "الرد المرسل :")
UPLOAD_TITLE = ("Upload the delivery note", "ارفع مذكرة التسليم")
UPLOAD_FILES = ("Upload Files", "رفع الملفات")
SEND = ("Send", "إرسال")
NO_FILE = ("Attach at least one file before sending.", "أرفق ملفًا واحدًا على الأقل قبل الإرسال.")
REVIEW = ("Review Uploaded Files", "عرض الملفات")
FILE_NAME = "delivery-note.txt"
BROWSE = ("Browse files", "اختر ملفات أو صورًا للتحميل")


def bell(e2e):
    return e2e.find("button", t(e2e, BELL), what="the bar's bell")


def badge_ink(e2e):
    """How many of the bell's pixels are the badge's alert red."""
    x, y, w, h = bell(e2e).extents()
    pixels = e2e.x.pixels(x - 8, y - 8, w + 16, h + 16)
    return sum(1 for line in pixels for (r, g, b) in (p[:3] for p in line) if r > 170 and g < 110 and b < 110)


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
    with e2e.step("the sheet lists it first and Show Ticket opens that ticket"):
        e2e.click(bell(e2e))
        e2e.find("label", t(e2e, ONE_UNREAD), timeout=15)
        e2e.find(None, t(e2e, TICKET_TITLE), timeout=15, what="the ticket notification in the sheet")
        e2e.click(e2e.find("button", t(e2e, SHOW_TICKET), timeout=10, what="its Show Ticket"))
        e2e.find(None, TICKET_ONE, timeout=20, what="ticket #1 opened")
        e2e.wait("the badge gone", lambda: badge_ink(e2e) == 0, 20)
    with e2e.step("an options notification is answered on the notifications page"):
        e2e.backend.command("--notify", EMAIL, "flutter-option")
        e2e.wait("the badge on the bell", lambda: badge_ink(e2e) > 10, 20)
        e2e.click(bell(e2e))
        e2e.click(e2e.find("button", t(e2e, VIEW_ALL), timeout=15, what="the sheet's View all notifications"))
        tile = e2e.wait("the options notification on the page", lambda: row_named(e2e, OPTION_TITLE), 20)
        e2e.click(tile)
        e2e.click(e2e.find("button", t(e2e, APPROVE), timeout=15, what="the option Approve"))
        e2e.click(e2e.find("button", t(e2e, CONFIRM), timeout=10, what="the option's Confirm"))
        e2e.find("label", t(e2e, SENT_RESPONSE), timeout=20)
    with e2e.step("Send without a file is refused with its message"):
        e2e.backend.command("--notify", EMAIL, "flutter-uploadfile")
        e2e.wait("the badge on the bell", lambda: badge_ink(e2e) > 10, 20)
        e2e.click(bell(e2e))
        e2e.find(None, t(e2e, UPLOAD_TITLE), timeout=15, what="the upload notification in the sheet")
        e2e.click(e2e.find("button", t(e2e, UPLOAD_FILES), timeout=10, what="its Upload Files"))
        e2e.click(e2e.find("button", t(e2e, SEND), timeout=15, what="the modal's Send"))
        e2e.find("label", t(e2e, NO_FILE), timeout=10)
    with e2e.step("a file picked through the file dialog is sent"):
        path = os.path.join(e2e.scratch, FILE_NAME)
        with open(path, "w") as out:
            out.write("Signed by the supplier at 09:40.\n")
        zone = e2e.find(None, t(e2e, BROWSE), timeout=10, what="the upload zone")
        e2e.click(zone)
        name_field = e2e.find("text", None, timeout=15, what="the file dialog's name field")
        e2e.click(name_field)
        e2e.type(path, enter=True)
        e2e.find(None, FILE_NAME, timeout=15, what="the picked file's row")
        e2e.click(e2e.find("button", t(e2e, SEND), what="the modal's Send"))
        e2e.gone("button", t(e2e, SEND), timeout=20, what="the upload modal")
    with e2e.step("Review Uploaded Files lists it"):
        e2e.resize_window(800, 900)
        e2e.click(e2e.find("button", t(e2e, REVIEW), timeout=20, what="the tile's Review Uploaded Files"))
        e2e.find(None, FILE_NAME, timeout=20, what="the uploaded file in the review")
    with e2e.step("the program closes"):
        e2e.quit_program()
