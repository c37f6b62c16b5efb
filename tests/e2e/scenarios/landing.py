"""The home of each kind of account on a personal device, walked as a person
would, one account after the other:

- staff@demo.test: the home lists only the Code Scanner; Control+K opens the
  palette with no command for this account ("No commands found"); Escape
  closes it, and More's Log Out signs out.
- courier@demo.test: the home lists Order Delivery, Wallet and Code Scanner,
  the order statistics and the courier's waiting orders; made narrow, the
  window shows the bottom bar (Home, My Orders, Wallet, More) whose middle
  button offers the quick actions, and Scan Order opens the scanner; Close,
  then the bar's My Orders opens the courier's orders under the same bar
  with My Orders selected, and its Home comes back; the window wide again,
  and Log Out.
- manager@demo.test on personal use (on a fresh device: the first one is
  in personal use by then): "No modules available"; More's Change Tenant
  moves the session to North Trading.

Arabic runs switch the language with the sign-in page's own toggle first and
check each home's texts.
"""

import re

from driver.run import StepFailed
from scenarios._pages import (BACK, CHANGE_TENANT, CLOSE, CODE_SCANNER, HOME, MORE, MY_ORDERS, NORTH, ORDER_DELIVERY,
                              PALETTE, SCAN_ORDER, WALLET, check_home, choose_tenant, flash, fresh_device_steps,
                              home_entries, home_modules, home_shown, log_out, manager_personal_use, more_entry, sign_in, t)

NO_COMMANDS = ("No commands found", "لا توجد أوامر")
NO_MODULES = ("No modules available", "لا توجد وحدات متاحة")
STATISTICS = ("Order Statistics", "إحصائيات الطلبات")
TOTAL_ORDERS = ("Total Orders", "إجمالي الطلبات")
ATTENTION = ("Attention Required", "يلزم الانتباه")
QUICK_ACTIONS = ("Quick Actions", "وصول سريع")
READY_TO_SCAN = ("Ready to scan", "جاهز للمسح")
# The courier's open orders (README): their references may show as given.
REFERENCES = re.compile(r"ORD-14\d\d")

# The window's size once narrowed: under the 920 wide layouts' threshold.
NARROW = (760, 720)


def signed_in_home(e2e, email):
    landed, _ = sign_in(e2e, email)
    if landed != "home":
        raise StepFailed(f"{email} landed on the {landed}, not on the home")


def expect_modules(e2e, wanted, who):
    """The home's modules are these, in reading order (a card or tile says
    it is a module; any other is one too many)."""
    names = {t(e2e, pair) for pair in wanted}

    def listed():
        shown = home_modules(e2e)
        return ({n.name for n in shown} == names and home_entries(e2e, wanted) == wanted) or None

    try:
        e2e.wait(f"{who}'s modules", listed, 15)
    except StepFailed:
        raise StepFailed(f"{who}'s home lists {[n.name for n in home_modules(e2e)]}, not {sorted(names)}") from None


def run(e2e):
    e2e.start_backend()
    fresh_device_steps(e2e)

    with e2e.step("the staff member's home lists the Code Scanner alone"):
        signed_in_home(e2e, "staff@demo.test")
        expect_modules(e2e, [CODE_SCANNER], "the staff member")
        check_home(e2e, "the staff member's home")

    with e2e.step("Control+K: no command for the staff member"):
        e2e.key("k", control=True)
        palette = e2e.find("dialog", t(e2e, PALETTE), timeout=10, what="the palette")
        e2e.find("label", t(e2e, NO_COMMANDS), within=palette, what="\"No commands found\"")
        e2e.key("Escape")
        e2e.gone("dialog", t(e2e, PALETTE), timeout=10, what="the palette closed by Escape")

    with e2e.step("More's Log Out signs the staff member out"):
        log_out(e2e, who="the staff member")

    with e2e.step("the courier's home: modules, statistics and waiting orders"):
        signed_in_home(e2e, "courier@demo.test")
        expect_modules(e2e, [ORDER_DELIVERY, WALLET, CODE_SCANNER], "the courier")
        e2e.find(name=t(e2e, STATISTICS), timeout=15, what="the order statistics")
        e2e.find(name=re.compile("^" + re.escape(t(e2e, TOTAL_ORDERS)) + r" \d+$"), timeout=15,
                 what="the total orders figure")
        e2e.find(name=t(e2e, ATTENTION), timeout=15, what="the attention panel")
        e2e.find(name=REFERENCES, timeout=20, what="one of the courier's waiting orders")
        check_home(e2e, "the courier's home", names=[REFERENCES])

    with e2e.step("narrowed, the courier's home shows its bottom bar"):
        _, _, wide_width, wide_height = e2e.window().extents()
        e2e.resize_window(*NARROW)
        for tab in (HOME, MY_ORDERS, WALLET, MORE):
            e2e.find("button", t(e2e, tab), timeout=15, what=f"the bottom bar's {t(e2e, tab)}")

    with e2e.step("the bar's quick actions: Scan Order opens the scanner"):
        e2e.click(e2e.find("button", t(e2e, QUICK_ACTIONS), what="the bar's quick actions"))
        sheet = e2e.find("dialog", timeout=10, what="the quick actions sheet")
        e2e.click(e2e.find("button", t(e2e, SCAN_ORDER), within=sheet, what="the sheet's Scan Order"))
        e2e.find("label", re.compile("^" + re.escape(t(e2e, READY_TO_SCAN))), timeout=15, what="the scanner page, ready")

    with e2e.step("the scanner's Close comes back to the narrow home"):
        # The narrow scanner closes with its Close; a wide one has a Back.
        leave = e2e.wait("the scanner's Close or Back",
                         lambda: next(iter(e2e.find_all("button", t(e2e, CLOSE)) + e2e.find_all("button", t(e2e, BACK))),
                                      None), 10)
        e2e.click(leave)
        e2e.wait("the home again", lambda: home_shown(e2e), 15)

    with e2e.step("the bar's My Orders: the courier's orders under the same bar, My Orders selected"):
        e2e.click(e2e.find("button", t(e2e, MY_ORDERS), timeout=15, what="the bottom bar's My Orders"))
        e2e.find("button", t(e2e, BACK), timeout=15, what="the orders page's Back")
        e2e.find(name=REFERENCES, timeout=20, what="one of the courier's orders")

        def selected_tab():
            tabs = [n for n in e2e.find_all("button", t(e2e, MY_ORDERS)) if n.description == "selected"]
            return tabs[0] if tabs else None
        e2e.wait("the orders page's bar with My Orders selected", selected_tab, 15)
        for tab in (HOME, WALLET, MORE):
            e2e.find("button", t(e2e, tab), timeout=15, what=f"the orders page's bar's {t(e2e, tab)}")

    with e2e.step("the bar's Home goes home; wide again, Log Out signs the courier out"):
        e2e.click(e2e.find("button", t(e2e, HOME), timeout=15, what="the orders page's bar's Home"))
        e2e.wait("the home again", lambda: home_shown(e2e), 15)
        e2e.resize_window(wide_width, wide_height)
        expect_modules(e2e, [ORDER_DELIVERY, WALLET, CODE_SCANNER], "the courier, wide again")
        log_out(e2e, who="the courier")

    with e2e.step("the manager on personal use, on a device of its own: no modules"):
        # This device was put into personal use at the first sign-in; the
        # manager's mode choice comes on a fresh one.
        e2e.quit_program()
        manager_personal_use(e2e)
        e2e.find(name=t(e2e, NO_MODULES), timeout=15, what="\"No modules available\"")
        expect_modules(e2e, [], "the manager")
        check_home(e2e, "the manager's home")

    with e2e.step("More's Change Tenant moves the manager to North Trading"):
        more_entry(e2e, CHANGE_TENANT)
        choose_tenant(e2e, NORTH)
        flash(e2e, (f"Switched to {NORTH[0]}", f"تم التحويل إلى {NORTH[1]}"), timeout=15)

    with e2e.step("the program closes"):
        e2e.quit_program()
