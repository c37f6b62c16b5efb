"""Tasks: the team lead and a member of "Support" work one task and see each
other's steps live. lead@demo.test opens Tasks from the home, the team's tab,
and a task of member@demo.test's: raises its priority to High, comments
"Check shelf 4" (one card); the member (played through the back-end's
control channel) completes it and comments, and the lead's pane follows (the
status chips read the back-end's own labels); the member deletes the task,
and the lead's pane empties with a warning. Before that, a due date the
back-end refuses (422) keeps its editor open with the picked day and the
refusal in the window's language; sent again, the day is stored.
"""

import re

from driver.run import StepFailed
from scenarios._pages import BRAND, home_button, in_run_language, press, sign_in, t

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
# The task the lead works: the member's, on the team's tab.
TASK_ID = 1
CARD = re.compile(rf"^#{TASK_ID}, ")
# The back-end's own words (names, seeded tasks and comments) and initials
# stay as they were written, in both languages.
LATIN = [BRAND, re.compile(r"^#\d+"), re.compile(r"^[A-Z]{1,2}$"), re.compile(r"^(Lina Lead|Majed Member)"),
         re.compile(r"Check shelf 4"), re.compile(r"Seen, on it"), re.compile(r"^Note \d+ on task \d+$"),
         re.compile(r"^Count the cold room \d+$"), re.compile(r"^Task \d+ of the Support team$"), re.compile(r"^Switch ")]


def calendar_of(editor):
    """The editor's grid of days: it names the day under its cursor."""
    return next((n for n in editor.walk() if n.role_name == "filler" and n.description), None)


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
        # Into the calendar by its row of weekday names; its cursor starts
        # at or before the task's day (kept inside the days on offer), so
        # two days on (towards the reading end) is another day.
        x, y, w, _ = days.extents()
        e2e.x.click(x + w // 2, y + 8)
        later = t(e2e, ("Right", "Left"))
        e2e.key(later)
        e2e.key(later)
        e2e.key("Return")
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

    with e2e.step("the program closes"):
        e2e.quit_program()
