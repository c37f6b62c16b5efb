"""Tasks: the team lead and a member of "Support" work one task and see each
other's steps live. lead@demo.test opens Tasks from the home, the team's tab,
and a task of member@demo.test's: raises its priority to High, comments
"Check shelf 4" (one card); the member (played through the back-end's
control channel) completes it and comments, and the lead's pane follows (the
status chips read the back-end's own labels); the member deletes the task,
and the lead's pane empties with a warning. Before that, a due date the
back-end refuses (422) keeps its editor open with the picked day and the
refusal in the window's language; sent again, the day is stored. Last, a
seeded ticket handed to the lead (--ticket-assign) opens from Tickets, its
Tasks tab's Create Task makes a task for member@demo.test, which the tab
lists and the lead's "Team Tasks" lists as assigned to the member.
"""

import re

from driver.run import StepFailed
import pyatspi

from scenarios._pages import BACK, BRAND, home_button, in_run_language, press, shown_as, sign_in, t

TASKS = ("Tasks", "المهام")
TEAM_TASKS = ("Team Tasks", "مهام القسم")
PRIORITY = re.compile(r"^(Priority|درجة الأهمية): ")
HIGH = ("High", "عالية")
DUE_DATE = ("Due Date", "تاريخ الاستحقاق")
SEND = ("Send", "إرسال")
REFUSED = ("The request was refused (status 422).", "تم رفض الطلب (الحالة 422).")
ADD_COMMENT = ("Add a comment..", "أضف تعليقًا..")
COMPLETED = ("Completed", "مكتملة")
SELECT_TASK = ("Select a task to see its details", "اختر مهمة لعرض تفاصيلها")
DELETED = ("The task was deleted", "تم حذف المهمة")
TICKETS = ("Tickets", "التذاكر")
RESPONSIBLE = ("Responsible", "المسؤول عنها")
TITLE = ("Title", "العنوان")
DESCRIPTION = ("Description", "الوصف")
TYPE = ("Type", "النوع")
STATUS = ("Status", "الحالة")
CATEGORY = ("Category", "الفئة")
PRIORITY_FIELD = ("Priority", "درجة الأهمية")
ASSIGN_TO = ("Assign to", "مُسند إلى")
CONFIRM = ("Confirm", "تأكيد")
CREATE_TASK = ("Create Task", re.compile(r"^[اإ]نشاء مهمة$"))
# The seeded ticket handed to the lead, and the task made for it.
TICKET_ID = "4"
NEW_TASK = "Replace the printer roller"
MEMBER = "Majed Member"
# The task the lead works: the member's, on the team's tab.
TASK_ID = 1
CARD = re.compile(rf"^#{TASK_ID}, ")
CARD_OF_ANY = re.compile(r"^#\d+, ")
# The back-end's own words (names, seeded tasks and comments) and initials
# stay as they were written, in both languages.
LATIN = [BRAND, re.compile(r"^#\d+"), re.compile(r"^[A-Z]{1,2}$"), re.compile(r"^(Lina Lead|Majed Member)"),
         re.compile(r"Check shelf 4"), re.compile(r"Seen, on it"), re.compile(r"^Note \d+ on task \d+$"),
         re.compile(r"^Count the cold room \d+$"), re.compile(r"^Task \d+ of the Support team$"), re.compile(r"^Switch ")]


def back_home(e2e, what):
    """The page's Back, until the home shows its Tickets and Tasks."""
    e2e.click(e2e.find("button", t(e2e, BACK), timeout=10, what=f"{what}'s Back"))
    e2e.wait("the home", lambda: home_button(e2e, TICKETS) and home_button(e2e, TASKS), 20)


def pick_first(e2e, combo, what):
    """A form's list opened and its first value taken by keyboard."""
    e2e.click(e2e.find(pyatspi.ROLE_COMBO_BOX, t(e2e, combo), what=what))
    e2e.key("Down")
    e2e.key("Return")


def calendar_of(editor):
    """The editor's grid of days: it names the day under its cursor."""
    return next((n for n in editor.walk() if n.role_name == "filler" and n.description), None)


def two_days_on(e2e, days):
    """Into the calendar by its row of weekday names, then two days on
    (towards the reading end) and Enter: its cursor starts at or before the
    task's day (kept inside the days on offer), so that is another day."""
    x, y, w, _ = days.extents()
    e2e.x.click(x + w // 2, y + 8)
    later = t(e2e, ("Right", "Left"))
    e2e.key(later)
    e2e.key(later)
    e2e.key("Return")


def due_shown(e2e):
    """The day the details' due-date cell shows."""
    cell = e2e.first("button", t(e2e, DUE_DATE))
    if cell is None:
        return None
    return next((n.name for n in cell.walk() if n.role_name == "label" and n.name != cell.name), None)


def run(e2e):
    e2e.start_backend()
    with e2e.step("the lead signs in"):
        in_run_language(e2e)
        landed, _ = sign_in(e2e, "lead@demo.test")
        if landed != "home":
            raise StepFailed(f"the lead landed on the {landed}")

    with e2e.step("Tasks from the home, then the team's tab"):
        e2e.click(e2e.wait("the home's Tasks", lambda: e2e.find_all("button", t(e2e, TASKS)) and home_button(e2e, TASKS), 20))
        tab = e2e.find(name=t(e2e, TEAM_TASKS), timeout=20, what="the Team Tasks tab")
        e2e.click(tab)
        card = e2e.find("list item", CARD, timeout=20, what=f"task #{TASK_ID}'s card")
        e2e.click(card)
        e2e.find(name=PRIORITY, timeout=20, what="the details' priority chip")

    with e2e.step("the priority raised to High"):
        e2e.click(e2e.find(name=PRIORITY))
        e2e.click(e2e.find(name=t(e2e, HIGH), timeout=10, what="High in the priority editor"))
        e2e.wait("the chip showing High", lambda: any(
            re.search(r"(High|عالية|عالي|مرتفعة)$", n.name) for n in e2e.find_all(name=PRIORITY)), 20)

    with e2e.step("a refused due date keeps its editor open with its day"):
        cell = e2e.find("button", t(e2e, DUE_DATE), what="the due-date cell")
        before = due_shown(e2e)
        e2e.click(cell)
        editor = e2e.find("dialog", t(e2e, DUE_DATE), timeout=10, what="the due-date editor")
        days = e2e.wait("the editor's calendar", lambda: calendar_of(editor), 10)
        two_days_on(e2e, days)
        send = e2e.wait("Send, enabled by the new day",
                        lambda: next((b for b in e2e.find_all("button", t(e2e, SEND), within=editor) if b.enabled), None), 10)
        picked = days.description
        e2e.backend.command("--fail-next", "tasks_update", "422")
        with e2e.allow_errors(r"422"):
            e2e.click(send)
            e2e.find(name=re.compile(re.escape(t(e2e, REFUSED))), timeout=15, within=editor,
                     what="the refusal in the editor, in the window's language")
        e2e.find("dialog", t(e2e, DUE_DATE), timeout=2, what="the editor, still open")
        if calendar_of(editor) is None or calendar_of(editor).description != picked:
            raise StepFailed(f"the editor lost its day: {picked!r} became "
                             f"{calendar_of(editor) and calendar_of(editor).description!r}")
        e2e.check_language("the refused due date", allowed=LATIN)

    with e2e.step("the day sent again goes through"):
        e2e.click(e2e.wait("Send, still enabled",
                           lambda: next((b for b in e2e.find_all("button", t(e2e, SEND), within=editor) if b.enabled), None), 10))
        e2e.gone("dialog", t(e2e, DUE_DATE), timeout=15, what="the editor, closed once the day is stored")
        e2e.wait("the cell showing the new day", lambda: due_shown(e2e) not in (None, before), 15)

    with e2e.step("a comment, shown once"):
        field = e2e.find("text", t(e2e, ADD_COMMENT), what="the comment field")
        press(e2e, field, "the comment field")
        e2e.type("Check shelf 4", enter=True)
        e2e.wait("one card of the comment", lambda: len(e2e.find_all("label", "Check shelf 4")) == 1, 20)

    with e2e.step("the member completes it and comments: the pane follows"):
        e2e.backend.command("--task-as", "member@demo.test", "complete", str(TASK_ID))
        e2e.find(name=t(e2e, COMPLETED), timeout=20, what="the status Completed")
        e2e.backend.command("--task-as", "member@demo.test", "comment", str(TASK_ID), "Seen, on it")
        e2e.find("label", "Seen, on it", timeout=20, what="the member's comment")
        e2e.check_language("the task's details", allowed=LATIN)

    with e2e.step("the member deletes it: the pane empties with a warning"):
        e2e.backend.command("--task-as", "member@demo.test", "delete", str(TASK_ID))
        e2e.find(name=t(e2e, SELECT_TASK), timeout=20, what="the empty pane")
        e2e.find(name=re.compile(re.escape(t(e2e, DELETED))), timeout=10, what="the deletion's warning")

    with e2e.step("the seeded ticket handed to the lead: its Tasks tab's Create Task"):
        e2e.backend.command("--ticket-assign", TICKET_ID, "lead@demo.test")
        back_home(e2e, "the tasks page")
        e2e.click(home_button(e2e, TICKETS))
        # Handed to the lead: among the tickets the lead is responsible for.
        e2e.click(e2e.find(None, t(e2e, RESPONSIBLE), timeout=20, what="the Responsible tab"))
        tickets = e2e.find("list", t(e2e, TICKETS), timeout=20, what="the ticket list")
        e2e.click(e2e.wait("the ticket handed to the lead", lambda: e2e.first("list item", within=tickets), 20))
        e2e.click(e2e.find("page tab", t(e2e, TASKS), timeout=20, what="the ticket's Tasks tab"))
        e2e.click(e2e.find("button", t(e2e, CREATE_TASK), timeout=20, what="the tab's Create Task"))
        title = e2e.find("text", t(e2e, TITLE), timeout=15, what="the form's title field")
        e2e.click(title)
        e2e.wait("the title field taking the keyboard", lambda: title.focused, 5)
        e2e.type(NEW_TASK)
        description = e2e.find("text", t(e2e, DESCRIPTION), what="the form's description field")
        e2e.click(description)
        e2e.wait("the description taking the keyboard", lambda: description.focused, 5)
        e2e.type("The receipts jam at the cutter")
        e2e.click(e2e.find("button", t(e2e, DUE_DATE), what="the form's due date"))
        days = e2e.wait("the date picker's calendar", lambda: calendar_of(e2e.app()), 10)
        two_days_on(e2e, days)
        e2e.click(e2e.wait("the picker's Confirm",
                           lambda: next((b for b in e2e.find_all("button", t(e2e, CONFIRM)) if b.enabled), None), 10))
        for combo in (TYPE, STATUS, CATEGORY, PRIORITY_FIELD):
            pick_first(e2e, combo, f"the form's {combo[0]}")
        # The team's list opened, the member found by typing the name's start.
        e2e.click(e2e.find(pyatspi.ROLE_COMBO_BOX, t(e2e, ASSIGN_TO), what="the form's Assign to"))
        e2e.type(MEMBER[:5])
        e2e.key("Return")
        e2e.click(e2e.wait("the form's Send, enabled",
                           lambda: next((b for b in e2e.find_all("button", t(e2e, SEND)) if b.enabled), None), 10))
        e2e.gone("text", t(e2e, TITLE), timeout=15, what="the form, closed once the task is made")
        e2e.find("label", shown_as(NEW_TASK), timeout=20, what="the new task in the ticket's Tasks tab")

    with e2e.step("the new task in the lead's Team Tasks, assigned to the member"):
        back_home(e2e, "the tickets page")
        e2e.click(home_button(e2e, TASKS))
        e2e.click(e2e.find(name=t(e2e, TEAM_TASKS), timeout=20, what="the Team Tasks tab"))
        # The team's list is long: the wheel turns over it until the card shows.
        over = e2e.find("list item", CARD_OF_ANY, timeout=20, what="the team's first cards")
        x, y, w, h = over.extents()
        card = re.compile(re.escape(NEW_TASK) + ".*" + re.escape(MEMBER))

        def card_shown():
            node = e2e.first("list item", card)
            if node is None:
                e2e.x.click(x + w // 2, y + h // 2, button=5)
            return node

        e2e.wait("the new task's card, naming the member", card_shown, 30)

    with e2e.step("the program closes"):
        e2e.quit_program()
