"""The help desk's tickets: helpdesk@demo.test signs in on a fresh device, the
home offers Tickets, the inbox opens on My Tickets; Create Ticket refuses a
title of spaces with the form's own message and sends nothing, then raises
"Printer jams", which leads My Tickets; a comment typed on it shows once and
is confirmed; the support desk's reply (--ticket-reply) shows on the left
with the sender's name; a comment whose post fails (--fail-next) reads
"Error occurred" and its Resend posts it, after which it shows once.

Arabic runs switch the language with the sign-in page's own toggle first.
"""

import re

import pyatspi

from driver.run import StepFailed
from scenarios._pages import fresh_device_steps, home_button, sign_in, t

EMAIL = "helpdesk@demo.test"
TICKETS = ("Tickets", "التذاكر")
MY_TICKETS = ("My Tickets", "تذاكري")
CREATE_TICKET = ("Create Ticket", "إنشاء تذكرة")
TITLE = ("Title", "العنوان")
DESCRIPTION = ("Description", "الوصف")
CATEGORY = ("Category", "الفئة")
TYPE = ("Type", "النوع")
PRIORITY = ("Priority", "درجة الأهمية")
SUBMIT = ("Submit", "إرسال")
ENTER_TITLE = (re.compile(r"^Enter\s+Title$"), re.compile(r"^أدخل\s+العنوان$"))
CREATED = ("Ticket created successfully", "تم إنشاء التذكرة بنجاح")
MESSAGE = ("Type your message", "اكتب رسالتك")
SEND = ("Send", "إرسال")
FAILED = (re.compile(r"Error occurred"), re.compile(r"حدث خطأ"))
RESEND = ("Resend", "إعادة الإرسال")
# The new ticket: the seed holds thirty, so it is the 31st.
NEW_TITLE = "Printer jams"
NEW_ID = "31"
REPLY = "We replaced the roller"


def list_rows(e2e):
    """The ticket list's rows, top to bottom (their names: title, and " •"
    when unread)."""
    lists = e2e.find_all("list", t(e2e, TICKETS))
    if not lists:
        return []
    rows = e2e.find_all("list item", within=lists[0])
    rows.sort(key=lambda n: n.extents()[1])
    return rows


def chat_rows(e2e):
    threads = e2e.find_all("list", e2e.t("Chat", "المحادثة"))
    if not threads:
        return []
    return [n.name for n in e2e.find_all("list item", within=threads[0])]


def failed_row(e2e):
    threads = e2e.find_all("list", e2e.t("Chat", "المحادثة"))
    if not threads:
        return None
    for row in e2e.find_all("list item", within=threads[0]):
        if t(e2e, FAILED).search(row.name) and t(e2e, RESEND) in row.name:
            return row
    return None


def count_of(e2e, text):
    return sum(1 for name in chat_rows(e2e) if name == text or name.endswith(": " + text))


def send_comment(e2e, text):
    field = e2e.find("text", t(e2e, MESSAGE), what="the message bar")
    e2e.click(field)
    e2e.wait("the message bar taking the keyboard", lambda: field.focused, 5)
    e2e.type(text)
    e2e.click(e2e.find("button", t(e2e, SEND), what="the message bar's Send"))


def run(e2e):
    e2e.start_backend()
    fresh_device_steps(e2e)
    with e2e.step("the help desk's home offers Tickets"):
        landed, _ = sign_in(e2e, EMAIL)
        if landed != "home":
            raise StepFailed(f"{EMAIL} landed on the {landed}, not on the home")
        e2e.click(home_button(e2e, TICKETS))
    with e2e.step("the inbox opens on My Tickets"):
        e2e.find(None, t(e2e, MY_TICKETS), timeout=20)  # a checkable tab
        e2e.wait("the list's first page", lambda: len(list_rows(e2e)) > 0, 20)
    with e2e.step("a title of spaces is refused and nothing is sent"):
        e2e.click(e2e.find("button", t(e2e, CREATE_TICKET)))
        title = e2e.find("text", t(e2e, TITLE), timeout=15, what="the form's title field")
        e2e.click(title)
        e2e.wait("the title field taking the keyboard", lambda: title.focused, 5)
        e2e.type("    ")
        description = e2e.find("text", t(e2e, DESCRIPTION), what="the form's description field")
        e2e.click(description)
        e2e.wait("the description taking the keyboard", lambda: description.focused, 5)
        e2e.type("Long receipts jam at the cutter")
        # The category, its first type and a priority: each list opened and
        # its first value taken by keyboard.
        for pair in (CATEGORY, TYPE, PRIORITY):
            e2e.click(e2e.find(pyatspi.ROLE_COMBO_BOX, t(e2e, pair), what=f"the form's {pair[0]}"))
            e2e.key("Down")
            e2e.key("Return")
        e2e.click(e2e.find("button", t(e2e, SUBMIT), what="the form's Submit"))
        e2e.find("label", t(e2e, ENTER_TITLE), timeout=10)
    with e2e.step("Printer jams is raised and leads My Tickets"):
        e2e.click(title)
        e2e.key("a", control=True)
        e2e.type(NEW_TITLE)
        e2e.click(e2e.find("button", t(e2e, SUBMIT), what="the form's Submit"))
        e2e.find("label", t(e2e, CREATED), timeout=15)
        e2e.wait(f"\"{NEW_TITLE}\" first in My Tickets",
                 lambda: list_rows(e2e) and list_rows(e2e)[0].name.startswith(NEW_TITLE), 15)
    with e2e.step("a comment shows once and is confirmed"):
        e2e.click(list_rows(e2e)[0])
        e2e.find("text", t(e2e, MESSAGE), timeout=15)
        send_comment(e2e, "It stops after ten receipts")
        e2e.wait("the comment shown once", lambda: count_of(e2e, "It stops after ten receipts") == 1, 15)
    with e2e.step("the support desk's reply shows with its sender"):
        e2e.backend.command("--ticket-reply", NEW_ID, REPLY)
        e2e.wait("the reply in the thread",
                 lambda: any(name.endswith(": " + REPLY) for name in chat_rows(e2e)), 20)
    with e2e.step("a failed comment reads Error occurred and Resend sends it once"):
        e2e.backend.command("--fail-next", "POST:tickets_chats", "503")
        with e2e.allow_errors(r"statusCode: 503 · POST /api/tickets/chats/"):
            send_comment(e2e, "Still jams")
            failed = e2e.wait("the failed comment, with Resend under it", lambda: failed_row(e2e), 20)
        # "Resend" is the bubble's status line, under its text.
        x, y, w, h = failed.extents()
        e2e.x.click(x + w // 2, y + h - 8)
        e2e.wait("the comment sent again, shown once",
                 lambda: count_of(e2e, "Still jams") == 1 and failed_row(e2e) is None, 20)
    with e2e.step("the program closes"):
        e2e.quit_program()
