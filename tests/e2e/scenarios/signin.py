"""Sign-in: every demo account of the README on a fresh device, by keyboard
alone, lands where the README says, its home lists its modules, each module
opens and comes back, and Log Out returns to the sign-in page. Before them,
on a device of its own: empty fields leave Sign In disabled, a wrong password
shows its error in the page's language, an unknown account is refused, and
the README's phone number signs in as well as the e-mail does.

Arabic runs switch the language with the sign-in page's own toggle first and
check every page's texts and its mirrored layout.
"""

import re

from driver.run import StepFailed
from scenarios._pages import (close_flash, BACK, BAR_BUTTONS, BRAND, CODE_SCANNER, FORGOT, IDENTIFIER, MY_ORDERS, ORDER_DELIVERY,
                              ORDERS, PASSWORD, POINT_OF_SALE, REFUSED, WALLET, fields, flash,
                              fresh_device_steps, home_allowed, home_button, home_entries, home_shown,
                              in_run_language, log_out, personal_use, sign_in, sign_in_page, t)

PHONE = ("Phone number", "رقم الجوال")
# The phone field's country picker: the country's ISO code and its dialling code.
COUNTRY = re.compile(r"^SA\s+\+966")
# Amounts name the currency by its ISO code (the opening cash field, the
# wallet's balance) in both languages.
CURRENCY = re.compile(r"^(SAR|[\d.,]+ ?SAR|SAR ?[\d.,]+)$")

TASKS = ("Tasks", "المهام")
TICKETS = ("Tickets", "التذاكر")
INVENTORY = ("Inventory", "المخزون")

# The home's modules: buttons of the home page, in the order shown, from the
# landing's module table (features/landing) and the README's accounts table.
HOME_ENTRIES = [ORDER_DELIVERY, WALLET, ORDERS, POINT_OF_SALE, INVENTORY, CODE_SCANNER, TASKS, TICKETS]

# How each module shows it opened, and the control that goes back home. The
# code scanner's page has not arrived (its route has no page yet): it is
# listed, not opened.
MODULES = {
    # A page's title (a label, or the header that holds it) and its Back.
    ORDER_DELIVERY: {"opened": (None, MY_ORDERS), "back": BACK},
    WALLET: {"opened": (None, WALLET), "back": BACK},
}

# Where each README account lands on a fresh device, and the modules its
# home lists (Log Out is the home's way out, not a module). The role is the
# back-end's own word for it (one language), which the settings show as given.
ACCOUNTS = [
    # personal device, two tenants, may move the device: the mode choice
    # first; its rights open no module on a personal device
    {"email": "manager@demo.test", "role": "Manager", "lands": "mode choice", "modules": []},
    # personal device without "update location device": personal mode at once
    {"email": "staff@demo.test", "role": "Staff", "lands": "home", "modules": [CODE_SCANNER]},
    {"email": "employee@demo.test", "role": "Employee", "lands": "home", "modules": [CODE_SCANNER]},
    # The cashier of demo's shared store terminal: a fresh device is no store
    # terminal until it is bound to a location (set_location), so it opens
    # in personal mode; the store terminal's Orders and Point of Sale come
    # with the binding.
    {"email": "cashier@demo.test", "role": "Cashier", "lands": "home", "modules": [CODE_SCANNER]},
    # the administrator holds "update location device" too: the mode choice
    {"email": "admin@demo.test", "role": "Administrator", "lands": "mode choice", "modules": []},
    {"email": "north@demo.test", "role": "Staff", "lands": "home", "modules": []},
    # the delivery driver: its orders, its wallet and the code scanner
    {"email": "driver@demo.test", "role": "Driver", "lands": "home",
     "modules": [ORDER_DELIVERY, WALLET, CODE_SCANNER]},
]


def check_sign_in_page(e2e, page):
    e2e.check_language(page, allowed=[BRAND])
    # The card with the form leads the page: on the left in English, on the
    # right in Arabic, and the start-aligned link with it.
    e2e.check_start_side(e2e.find("button", t(e2e, FORGOT)), f"{page}: \"{t(e2e, FORGOT)}\"")
    e2e.check_start_side(e2e.find("text", t(e2e, IDENTIFIER)), f"{page}: the identifier field")


def open_and_come_back(e2e, module, allowed):
    marker = MODULES[module]
    e2e.click(home_button(e2e, module))
    role, text = marker["opened"]
    e2e.wait(f"\"{t(e2e, module)}\" opened", lambda: not home_shown(e2e) and e2e.find_all(role, t(e2e, text)), 15)
    e2e.check_language(f"\"{t(e2e, module)}\"", allowed=allowed)
    back = e2e.find("button", t(e2e, marker["back"]), what="the way back")
    if marker["back"] is BACK:
        # A page's Back leads its bar, on the start side.
        e2e.check_start_side(back, f"\"{t(e2e, module)}\": its Back")
    e2e.click(back)
    e2e.wait("the home again", lambda: home_shown(e2e), 15)


def run(e2e):
    e2e.start_backend()

    # ---- the page itself, on a device of its own ----
    fresh_device_steps(e2e)
    with e2e.step("sign-in page's texts and layout"):
        check_sign_in_page(e2e, "the sign-in page")
    with e2e.step("empty fields leave Sign In disabled"):
        button = sign_in_page(e2e)
        if button.enabled:
            raise StepFailed("Sign In is enabled with both fields empty")
        identifier, secret = fields(e2e)
        e2e.type("staff@demo.test")
        e2e.wait("the identifier field holding the e-mail", lambda: identifier.text() == "staff@demo.test", 5)
        if button.enabled:
            raise StepFailed("Sign In is enabled with the password empty")
        e2e.key("Tab")
        e2e.type("x")
        e2e.wait("Sign In enabled once both fields hold text", lambda: button.enabled, 5)
        e2e.key("BackSpace")
        e2e.wait("Sign In disabled again once the password is emptied", lambda: not button.enabled, 5)
    with e2e.step("a wrong password is refused with its message"):
        e2e.type("wrong-pass")
        e2e.key("Return")
        flash(e2e, REFUSED)
        e2e.check_language("the wrong-password message", allowed=[BRAND])
        sign_in_page(e2e)
        if home_shown(e2e):
            raise StepFailed("a wrong password opened the home")
        # Closed, so the next refusal's message is a message of its own.
        close_flash(e2e, REFUSED)
    with e2e.step("an unknown account is refused"):
        identifier, secret = fields(e2e)
        e2e.click(identifier)
        e2e.key("a", control=True)
        e2e.type("nobody@demo.test")
        e2e.wait("the identifier field holding the unknown account", lambda: identifier.text() == "nobody@demo.test", 5)
        e2e.click(secret)
        e2e.key("a", control=True)
        e2e.type(PASSWORD)
        e2e.key("Return")
        flash(e2e, REFUSED)
        sign_in_page(e2e)
        if home_shown(e2e):
            raise StepFailed("an unknown account opened the home")
        close_flash(e2e, REFUSED)
    with e2e.step("a phone number signs in"):
        # The README's phone of staff@demo.test, as a person types it; the
        # field turns into a phone field with the country's code.
        identifier, secret = fields(e2e)
        e2e.click(identifier)
        e2e.key("a", control=True)
        e2e.type("0500000003")
        phone = e2e.find("text", t(e2e, PHONE), what="the phone number field")
        e2e.wait("the phone field holding the number", lambda: re.sub(r"\D", "", phone.text()) == "0500000003", 5)
        e2e.check_language("the sign-in page with a phone number", allowed=[BRAND, COUNTRY])
        e2e.key("Tab")
        e2e.key("a", control=True)
        e2e.type(PASSWORD)
        e2e.wait("the password field holding what was typed", lambda: secret.length() == len(PASSWORD), 5)
        e2e.key("Return")
        e2e.wait("the home", lambda: home_shown(e2e), 30)
    with e2e.step("the session reports the program's version"):
        # Once for the session that became active, with the program's own
        # version, and accepted by the back-end.
        def reports():
            answer = e2e.backend.command("--version-reports")
            return [line.split(" ") for line in answer.splitlines() if line.strip()]
        e2e.wait("the version report", lambda: len(reports()) > 0, 15)
        sent = reports()
        if len(sent) != 1:
            raise StepFailed(f"{len(sent)} version reports for one sign-in: {sent}")
        status, version, kind = sent[0]
        if status != "200" or not re.fullmatch(r"\d+\.\d+\.\d+", version) or kind != "multi-user":
            raise StepFailed(f"the version report was {status} {version} {kind}")
    with e2e.step("Log Out after the phone sign-in"):
        log_out(e2e, ask=True, who="the last user")
    with e2e.step("the program closes"):
        e2e.quit_program()

    # ---- every account of the README, each on a fresh device ----
    for account in ACCOUNTS:
        email = account["email"]
        who = email.split("@")[0]
        with e2e.step(f"{who}: sign-in page on a fresh device"):
            in_run_language(e2e)
        with e2e.step(f"{who}: signs in by keyboard"):
            landed, ms = sign_in(e2e, email)
            e2e.timing(f"Sign In pressed -> {landed} shown ({email})", ms)
            if landed != account["lands"]:
                raise StepFailed(f"{email} landed on the {landed}, not on the {account['lands']}")
        if landed == "mode choice":
            with e2e.step(f"{who}: the mode choice, personal use"):
                e2e.check_language("the mode choice", allowed=[BRAND, BAR_BUTTONS])
                personal_use(e2e)
        with e2e.step(f"{who}: the home lists its modules"):
            # The role is the back-end's, in Latin letters.
            allowed = home_allowed(e2e) + [CURRENCY, re.compile(f"^{re.escape(account['role'])}$", re.IGNORECASE)]
            e2e.check_language("the home", allowed=allowed)
            shown = home_entries(e2e, HOME_ENTRIES)
            wanted = account["modules"]
            if shown != wanted:
                raise StepFailed(f"the home lists {[t(e2e, p) for p in shown]}, not {[t(e2e, p) for p in wanted]}")
        for module in [m for m in account["modules"] if m in MODULES]:
            with e2e.step(f"{who}: {module[0]} opens and comes back"):
                open_and_come_back(e2e, module, allowed)
        with e2e.step(f"{who}: Log Out returns to the sign-in page"):
            log_out(e2e, ask=True, who="the last user")
        with e2e.step(f"{who}: the program closes"):
            e2e.quit_program()
