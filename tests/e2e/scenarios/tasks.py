"""Tasks: the team lead and a member of "Support" work one task and see each
other's steps live. lead@demo.test opens Tasks from the home, the team's tab,
and a task of member@demo.test's: raises its priority to High, comments
"Check shelf 4" (one card); the member (played through the back-end's
control channel) completes it and comments, and the lead's pane follows (the
status chips read the back-end's own labels); the member deletes the task,
and the lead's pane empties with a warning. A refused edit keeping its
editor open with the back-end's words is checked by the screen tests.
"""

import re

from driver.run import StepFailed
from scenarios._pages import BRAND, home_button, in_run_language, press, sign_in, t

TASKS = ("Tasks", "المهام")
TEAM_TASKS = ("Team Tasks", "مهام القسم")
PRIORITY = re.compile(r"^(Priority|درجة الأهمية): ")
HIGH = ("High", "عالية")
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
