"""The help desk's tickets: helpdesk@demo.test signs in on a fresh device, the
home offers Tickets; the home's Support opens the tickets and their chat in a
sheet over the home (a ticket's chat opens in it, Escape closes it and the
home is still there); the inbox ("Ticket inbox") opens on My Tickets; Create
Ticket refuses a title of spaces with the form's own message and sends
nothing (the back-end received no create), then raises "Printer jams", which
leads My Tickets; a comment typed on it shows once and is confirmed (its
bubble tells a screen reader it was delivered); another ticket is opened, the
support desk replies on "Printer jams" (--ticket-reply), which stays on top
of My Tickets with its unread dot; opened again, the reply stands on the
other side than one's own bubbles, with the sender's name, and the dot is
gone; a comment whose post fails (--fail-next) reads "Error occurred" and
its Resend posts it, after which it shows once.

Arabic runs switch the language with the sign-in page's own toggle first.
"""

import re

import pyatspi

from driver.run import StepFailed
from scenarios._pages import fresh_device_steps, home_button, sign_in, t

EMAIL = "helpdesk@demo.test"
# The home's button and the inbox's list carry this name; the page's title
# is the inbox's.
TICKETS = ("Tickets", "التذاكر")
SUPPORT = ("Support", "الدعم")
INBOX = ("Ticket inbox", "صندوق التذاكر")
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
DELIVERED = ("Delivered", "تم التسليم")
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


def chat_row(e2e, text):
    """The thread's row of that text (one's own, or another's "name: text")."""
    threads = e2e.find_all("list", e2e.t("Chat", "المحادثة"))
    if not threads:
        return None
    for row in e2e.find_all("list item", within=threads[0]):
        if row.name == text or row.name.endswith(": " + text):
            return row
    return None


def ink_side(e2e, row):
    """The half of a thread row its bubble is painted in: where the pixels
    that differ from the row's background lie, on the screen."""
    x, y, w, h = row.extents()
    pixels = e2e.x.pixels(x, y, w, h)
    counts = {}
    for line in pixels:
        for p in line:
            counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    inked = [col for line in pixels for col, p in enumerate(line)
             if sum(abs(a - b) for a, b in zip(p, background)) > 60]
    if not inked:
        raise StepFailed(f"nothing is painted in the row \"{row.name}\"")
    return "left" if sum(inked) / len(inked) < w / 2 else "right"


def created_count(e2e):
    return int(e2e.backend.command("--request-count", "POST:/api/tickets/create"))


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
        home_button(e2e, TICKETS)
    with e2e.step("Support opens the tickets and a ticket's chat in a sheet over the home"):
        e2e.click(e2e.find("button", t(e2e, SUPPORT), timeout=15, what="the home footer's Support"))
        e2e.wait("the sheet's list of tickets", lambda: len(list_rows(e2e)) > 0, 20)
        e2e.click(list_rows(e2e)[0])
        e2e.find("text", t(e2e, MESSAGE), timeout=15, what="the ticket's message field in the sheet")
        e2e.wait("its thread", lambda: len(chat_rows(e2e)) > 0, 15)
    with e2e.step("Escape closes the sheet and the home stands under it"):
        e2e.key("Escape")
        e2e.wait("the sheet gone", lambda: not list_rows(e2e) and not e2e.find_all("text", t(e2e, MESSAGE)), 10)
        e2e.click(home_button(e2e, TICKETS))
    with e2e.step("the inbox opens on My Tickets"):
        e2e.find(None, t(e2e, MY_TICKETS), timeout=20)  # a checkable tab
        # The app bar carries the page's title (the wide bar shows the user
        # in its place, so it is read from the bar's name).
        e2e.wait("the app bar titled as the inbox",
                 lambda: any(n.extents()[3] < 100 for n in e2e.find_all(pyatspi.ROLE_FILLER, t(e2e, INBOX))), 10)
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
        if created_count(e2e) != 0:
            raise StepFailed("the title of spaces reached the back-end")
    with e2e.step("Printer jams is raised and leads My Tickets"):
        e2e.click(title)
        e2e.key("a", control=True)
        e2e.type(NEW_TITLE)
        e2e.click(e2e.find("button", t(e2e, SUBMIT), what="the form's Submit"))
        e2e.find("label", t(e2e, CREATED), timeout=15)
        e2e.wait(f"\"{NEW_TITLE}\" first in My Tickets",
                 lambda: list_rows(e2e) and list_rows(e2e)[0].name.startswith(NEW_TITLE), 15)
    with e2e.step("a comment shows once and is confirmed"):
        if created_count(e2e) != 1:
            raise StepFailed("the back-end did not receive the one create")
        e2e.click(list_rows(e2e)[0])
        e2e.find("text", t(e2e, MESSAGE), timeout=15)
        send_comment(e2e, "It stops after ten receipts")
        e2e.wait("the comment shown once", lambda: count_of(e2e, "It stops after ten receipts") == 1, 15)
        e2e.wait("the comment confirmed",
                 lambda: (row := chat_row(e2e, "It stops after ten receipts")) is not None
                 and row.description == t(e2e, DELIVERED), 15)
    with e2e.step("another ticket is opened"):
        other = list_rows(e2e)[1]
        other_name = other.name
        e2e.click(other)
        e2e.wait("its chat, without the comment", lambda: chat_row(e2e, "It stops after ten receipts") is None, 15)
        if other_name in (NEW_TITLE, NEW_TITLE + " •"):
            raise StepFailed("the second row is Printer jams again")
    with e2e.step("the support desk's reply raises Printer jams with its unread dot"):
        e2e.backend.command("--ticket-reply", NEW_ID, REPLY)
        e2e.wait(f"\"{NEW_TITLE}\" first in My Tickets, unread",
                 lambda: list_rows(e2e) and list_rows(e2e)[0].name == NEW_TITLE + " •", 20)
        if chat_row(e2e, REPLY) is not None:
            raise StepFailed("the reply shows in the other ticket's chat")
    with e2e.step("opened, the reply stands opposite one's own comment and the dot goes"):
        e2e.click(list_rows(e2e)[0])
        reply = e2e.wait("the reply in the thread with its sender",
                         lambda: (row := chat_row(e2e, REPLY)) is not None and row.name.endswith(": " + REPLY) and row, 20)
        mine = e2e.wait("one's own comment in the thread", lambda: chat_row(e2e, "It stops after ten receipts"), 10)
        e2e.wait("the reply painted on the left, one's own comment on the right",
                 lambda: ink_side(e2e, reply) == "left" and ink_side(e2e, mine) == "right", 10)
        e2e.wait("the unread dot gone", lambda: list_rows(e2e)[0].name == NEW_TITLE, 15)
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
