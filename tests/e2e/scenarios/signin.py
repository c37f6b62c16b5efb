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
import time

from driver.run import StepFailed

PASSWORD = "demo-pass"

# Texts of the sign-in page, English and Arabic.
SIGN_IN = ("Sign In", "تسجيل الدخول")
IDENTIFIER = ("Email or Phone number", "البريد الإلكتروني أو رقم الجوال")
PASSWORD_FIELD = ("Password", "كلمة المرور")
PHONE = ("Phone number", "رقم الجوال")
# The phone field's country picker: the country's ISO code and its dialling code.
COUNTRY = re.compile(r"^SA\s+\+966")
FORGOT = ("Forget Password ?", "نسيت كلمة المرور؟")
LANGUAGE = ("Language", "اللغة")
# The back-end's refusal of a wrong password and of an unknown account alike.
REFUSED = ("The credentials you entered are incorrect", "بيانات الدخول غير صحيحة")
# The brand's name, in Latin letters on every page, and a bar's title that
# starts with it.
BRAND = re.compile(r"^Zarvo Desk\b")
# Amounts name the currency by its ISO code (the opening cash field, the
# wallet's balance) in both languages.
CURRENCY = re.compile(r"^(SAR|[\d.,]+ ?SAR|SAR ?[\d.,]+)$")
# The bar's language and theme buttons keep their English names in both
# languages (the words the bar is given).
BAR_BUTTONS = re.compile(r"^Switch (language to (EN|AR)|to (dark|light) mode)$")

# The home's modules: buttons of the home page, in the order shown, from the
# home page's list (features/landing) and the README's accounts table.
ORDERS = ("Orders", "الطلبات")
POINT_OF_SALE = ("Point of Sale", "نقطة البيع")
MY_ORDERS = ("My Orders", "طلباتي")
SCAN_ORDER = ("Scan Order", "امسح الطلب")
WALLET = ("Wallet", "المحفظة")
SETTINGS = ("Settings", "الإعدادات")
ADMIN_SETTINGS = ("Admin settings", "إعدادات المسؤول")
LOG_OUT = ("Log Out", "تسجيل الخروج")
HOME_ENTRIES = [ORDERS, POINT_OF_SALE, MY_ORDERS, SCAN_ORDER, WALLET, SETTINGS, ADMIN_SETTINGS, LOG_OUT]

# How each module shows it opened, and the control that goes back home.
BACK = ("Back", re.compile(r"^(العودة|رجوع)$"))
CLOSE = ("Close", "إغلاق")
MODULES = {
    # Without an open till session the till starts with the open-session sheet.
    POINT_OF_SALE: {"opened": ("label", ("Open Session", "فتح نقطة البيع")), "back": CLOSE},
    # A page's title (a label, or the header that holds it) and its Back.
    SETTINGS: {"opened": (None, SETTINGS), "back": BACK},
    MY_ORDERS: {"opened": (None, MY_ORDERS), "back": BACK},
    # The scanner page is closed rather than left.
    SCAN_ORDER: {"opened": (None, SCAN_ORDER), "back": CLOSE},
    WALLET: {"opened": (None, WALLET), "back": BACK},
}

# Where each README account lands on a fresh device, and the modules its
# home lists (Log Out is the home's way out, not a module). The role is the
# back-end's own word for it (one language), which the settings show as given.
ACCOUNTS = [
    # personal device, two tenants, may move the device: the mode choice first
    {"email": "manager@demo.test", "role": "Manager", "lands": "mode choice",
     "modules": [POINT_OF_SALE, SETTINGS]},
    # personal device without "update location device": personal mode at once
    {"email": "staff@demo.test", "role": "Staff", "lands": "home",
     "modules": [POINT_OF_SALE, SETTINGS]},
    {"email": "employee@demo.test", "role": "Employee", "lands": "home",
     "modules": [POINT_OF_SALE, SETTINGS]},
    # The cashier of demo's shared store terminal: a fresh device is no store
    # terminal until it is bound to a location (set_location), so it opens
    # in personal mode; the store terminal's Orders and Admin settings come
    # with the binding.
    {"email": "cashier@demo.test", "role": "Cashier", "lands": "home",
     "modules": [POINT_OF_SALE, SETTINGS]},
    # the administrator holds "update location device" too: the mode choice
    {"email": "admin@demo.test", "role": "Administrator", "lands": "mode choice",
     "modules": [POINT_OF_SALE, SETTINGS]},
    {"email": "north@demo.test", "role": "Staff", "lands": "home",
     "modules": [POINT_OF_SALE, SETTINGS]},
    # the delivery driver: My Orders, Scan Order and Wallet (the README)
    {"email": "driver@demo.test", "role": "Driver", "lands": "home",
     "modules": [POINT_OF_SALE, MY_ORDERS, SCAN_ORDER, WALLET, SETTINGS]},
]


def t(e2e, pair):
    """A pair's text (a string, or a pattern) in the run's language."""
    return e2e.t(*pair)


def sign_in_page(e2e, timeout=30, fresh=False):
    """Waits for the sign-in page: its Sign In button. A fresh device's page
    is in English, whatever the run's language."""
    name = SIGN_IN[0] if fresh else t(e2e, SIGN_IN)
    return e2e.find("button", name, timeout=timeout, what=f"the sign-in page's \"{name}\"")


def to_arabic(e2e):
    """Switches the language with the sign-in page's own toggle."""
    toggle = e2e.find(name=LANGUAGE[0], what="the sign-in page's language toggle")
    segment = e2e.find("button", "ع", within=toggle, what="the toggle's Arabic segment")
    e2e.click(segment)
    e2e.find("button", SIGN_IN[1], timeout=10, what="the sign-in page in Arabic")


def check_sign_in_page(e2e, page):
    e2e.check_language(page, allowed=[BRAND])
    # The card with the form leads the page: on the left in English, on the
    # right in Arabic, and the start-aligned link with it.
    e2e.check_start_side(e2e.find("button", t(e2e, FORGOT)), f"{page}: \"{t(e2e, FORGOT)}\"")
    e2e.check_start_side(e2e.find("text", t(e2e, IDENTIFIER)), f"{page}: the identifier field")


def fields(e2e):
    identifier = e2e.find("text", t(e2e, IDENTIFIER), what="the identifier field")
    password = e2e.find("password", t(e2e, PASSWORD_FIELD), what="the password field")
    return identifier, password


def type_credentials(e2e, email, password):
    """Types into the page as it opened (the e-mail field takes the typing at
    once), Tab to the password; the fields must hold what was typed."""
    identifier, secret = fields(e2e)
    e2e.wait("the identifier field taking the keyboard as the page opens",
             lambda: any(n.focused for n in e2e.find_all(name=t(e2e, IDENTIFIER))), 10)
    e2e.type(email)
    e2e.wait(f"the identifier field holding {email!r}", lambda: identifier.text() == email, 5)
    e2e.key("Tab")
    e2e.type(password)
    e2e.wait("the password field holding what was typed", lambda: secret.length() == len(password), 5)


def wait_message(e2e, english, arabic, timeout=15):
    """The page's message in the page's language (the flash's label)."""
    return e2e.find("label", e2e.t(english, arabic), timeout=timeout,
                    what=f"the message \"{e2e.t(english, arabic)}\"")


def home_entries(e2e):
    """The home's buttons as shown, in its language, top to bottom."""
    names = {t(e2e, pair): pair for pair in HOME_ENTRIES}
    shown = [n for n in e2e.find_all("button") if n.name in names]
    shown.sort(key=lambda n: n.extents()[1])
    return [names[n.name] for n in shown]


def home_shown(e2e):
    """The home, with nothing open over it."""
    nodes = e2e.find_all()
    return (any(n.role_name == "push button" and n.name == t(e2e, LOG_OUT) for n in nodes)
            and not any(n.role_name == "dialog" for n in nodes)
            and not e2e.find_all("button", t(e2e, BACK)))


def home_button(e2e, pair):
    """The home's own button of that name (not one of a sheet over it)."""
    return e2e.find("button", t(e2e, pair), what=f"the home's \"{t(e2e, pair)}\"")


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


def log_out(e2e):
    e2e.click(home_button(e2e, LOG_OUT))
    dialog = e2e.find("dialog", what="the log-out confirmation")
    e2e.find("label", e2e.t("Log out?", "تسجيل الخروج؟"), within=dialog)
    e2e.click(e2e.find("button", t(e2e, LOG_OUT), within=dialog, what="the confirmation's Log Out"))
    sign_in_page(e2e, timeout=15)
    e2e.wait("nothing of the last user over the sign-in page",
             lambda: not e2e.find_all("dialog") and not e2e.find_all("button", t(e2e, LOG_OUT)), 10)


def mode_choice_shown(e2e):
    return bool(e2e.find_all(name=e2e.t("Set up this device", "إعداد هذا الجهاز")))


def sign_in(e2e, email):
    """Keyboard only: the e-mail (the field has the typing at once), Tab, the
    password, Enter. Gives the time from Enter to the next page."""
    sign_in_page(e2e)
    type_credentials(e2e, email, PASSWORD)
    e2e.key("Return")
    pressed = time.monotonic()
    landed = e2e.wait(f"a page after signing in as {email}",
                      lambda: ("home" if home_shown(e2e) else "mode choice" if mode_choice_shown(e2e) else None),
                      30)
    return landed, int((time.monotonic() - pressed) * 1000)


def run(e2e):
    e2e.start_backend()

    # ---- the page itself, on a device of its own ----
    with e2e.step("sign-in page on a fresh device"):
        e2e.start_program()
        sign_in_page(e2e, fresh=True)
    if e2e.ar:
        with e2e.step("language switched to Arabic with the page's own toggle"):
            to_arabic(e2e)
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
        wait_message(e2e, *REFUSED)
        e2e.check_language("the wrong-password message", allowed=[BRAND])
        sign_in_page(e2e)
        if home_shown(e2e):
            raise StepFailed("a wrong password opened the home")
        # Closed, so the next refusal's message is a message of its own.
        e2e.click(e2e.find("button", t(e2e, CLOSE), what="the message's close button"))
        e2e.gone("label", t(e2e, REFUSED), what="the message closed")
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
        wait_message(e2e, *REFUSED)
        sign_in_page(e2e)
        if home_shown(e2e):
            raise StepFailed("an unknown account opened the home")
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
    with e2e.step("Log Out after the phone sign-in"):
        log_out(e2e)
    with e2e.step("the program closes"):
        e2e.quit_program()

    # ---- every account of the README, each on a fresh device ----
    for account in ACCOUNTS:
        email = account["email"]
        who = email.split("@")[0]
        with e2e.step(f"{who}: sign-in page on a fresh device"):
            e2e.new_device()
            e2e.start_program()
            sign_in_page(e2e, fresh=True)
            if e2e.ar:
                to_arabic(e2e)
        with e2e.step(f"{who}: signs in by keyboard"):
            landed, ms = sign_in(e2e, email)
            e2e.timing(f"Sign In pressed -> {landed} shown ({email})", ms)
            if landed != account["lands"]:
                raise StepFailed(f"{email} landed on the {landed}, not on the {account['lands']}")
        if landed == "mode choice":
            with e2e.step(f"{who}: the mode choice, personal use"):
                e2e.check_language("the mode choice", allowed=[BRAND, BAR_BUTTONS])
                e2e.click(e2e.find("button", e2e.t("Personal use", "استخدام شخصي")))
                e2e.click(e2e.find("button", e2e.t("Continue", "المتابعة")))
                e2e.wait("the home", lambda: home_shown(e2e), 15)
        with e2e.step(f"{who}: the home lists its modules"):
            labels = [n.name for n in e2e.find_all("label")]
            if "Zarvo Desk" not in labels or labels.index("Zarvo Desk") + 1 >= len(labels):
                raise StepFailed(f"no title and user's name on the home: {labels}")
            # The user's name is as the back-end has it, in Latin letters.
            user = labels[labels.index("Zarvo Desk") + 1]
            # The user's name and role are the back-end's, in Latin letters.
            allowed = [BRAND, BAR_BUTTONS, CURRENCY, re.compile(re.escape(user)),
                       re.compile(f"^{re.escape(account['role'])}$", re.IGNORECASE)]
            e2e.check_language("the home", allowed=allowed)
            shown = home_entries(e2e)
            wanted = account["modules"] + [LOG_OUT]
            if shown != wanted:
                raise StepFailed(f"the home lists {[t(e2e, p) for p in shown]}, not {[t(e2e, p) for p in wanted]}")
        for module in account["modules"]:
            with e2e.step(f"{who}: {module[0]} opens and comes back"):
                open_and_come_back(e2e, module, allowed)
        with e2e.step(f"{who}: Log Out returns to the sign-in page"):
            log_out(e2e)
        with e2e.step(f"{who}: the program closes"):
            e2e.quit_program()
