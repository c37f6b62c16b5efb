"""The command palette: lead@demo.test, on a personal device, opens it from
the home with Control+K: a dialog over the blurred home, its filter taking
the keyboard, listing "Go to task". Typing narrows the list, Enter asks for
the task's text, and Enter again opens the tasks page with the palette gone.
Opened again, Escape closes it.
"""

from driver.run import StepFailed
from scenarios._pages import BRAND, in_run_language, sign_in, t

PALETTE = ("Command palette", "لوحة الأوامر")
FILTER = ("Type a command or search…", "اكتب أمرًا أو ابحث…")
GO_TO_TASK = ("Go to task", "الذهاب إلى المهمة")
TASK_TEXT = ("Enter task name", "أدخل اسم المهمة")
TEAM_TASKS = ("Team Tasks", "مهام القسم")
# The key hints read the same in both languages.
HINTS = ["Jump", "Commands", "esc to close", "Ctrl", "⏎", "↩", BRAND, "Lina Lead"]


def focused_field(e2e, pair, what):
    return e2e.wait(what, lambda: next((n for n in e2e.find_all("text", t(e2e, pair)) if n.focused), None), 10)


def run(e2e):
    e2e.start_backend()
    with e2e.step("the lead signs in"):
        in_run_language(e2e)
        landed, _ = sign_in(e2e, "lead@demo.test")
        if landed != "home":
            raise StepFailed(f"the lead landed on the {landed}")

    with e2e.step("Control+K opens the palette over the home"):
        e2e.key("k", control=True)
        palette = e2e.find("dialog", t(e2e, PALETTE), timeout=10, what="the palette")
        focused_field(e2e, FILTER, "the filter taking the keyboard")
        e2e.find("button", t(e2e, GO_TO_TASK), within=palette, what="Go to task in the list")
        e2e.check_language("the palette", allowed=HINTS, within=palette)

    with e2e.step("the filter, then Enter: the task's text asked for"):
        # Typed Latin letters only (the keyboard's Arabic layout is not the
        # driver's to type): the English run filters, the Arabic one chooses
        # the first command as it stands.
        if not e2e.ar:
            e2e.type("task")
            e2e.find("button", t(e2e, GO_TO_TASK), timeout=5, what="Go to task, still listed")
        e2e.key("Return")
        focused_field(e2e, TASK_TEXT, "the task's field taking the keyboard")

    with e2e.step("Enter jumps to the tasks page and closes the palette"):
        e2e.type("Count", enter=True)
        e2e.find(name=t(e2e, TEAM_TASKS), timeout=20, what="the tasks page's Team Tasks tab")
        e2e.gone("dialog", t(e2e, PALETTE), timeout=10, what="the palette closed")

    with e2e.step("opened again, Escape closes it"):
        e2e.key("k", control=True)
        e2e.find("dialog", t(e2e, PALETTE), timeout=10, what="the palette again")
        focused_field(e2e, FILTER, "the filter taking the keyboard")
        e2e.key("Escape")
        e2e.gone("dialog", t(e2e, PALETTE), timeout=10, what="the palette closed by Escape")

    with e2e.step("the program closes"):
        e2e.quit_program()
