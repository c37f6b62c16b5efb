"""The pages every scenario goes through, and the steps on them: the sign-in
page (its texts, the language toggle, signing in by keyboard), the home (its
entries, Log Out), the mode choice, Settings (the tenant switch, Device
Information) and restarting on the same device. Texts are (English, Arabic)
pairs; a scenario's own pages stay in its own file."""

import re
import time

from driver.a11y import Gone
from driver.run import BIDI_MARKS, StepFailed

# Every demo account's password (the README).
PASSWORD = "demo-pass"

# The sign-in page.
SIGN_IN = ("Sign In", "تسجيل الدخول")
IDENTIFIER = ("Email or Phone number", "البريد الإلكتروني أو رقم الجوال")
PASSWORD_FIELD = ("Password", "كلمة المرور")
FORGOT = ("Forget Password ?", "نسيت كلمة المرور؟")
LANGUAGE = ("Language", "اللغة")
# The back-end's refusal of a wrong password and of an unknown account alike.
REFUSED = ("The credentials you entered are incorrect", "بيانات الدخول غير صحيحة")

# The brand's name, in Latin letters on every page, and a bar's title that
# starts with it.
BRAND = re.compile(r"^Zarvo Desk\b")
# The bar's language and theme buttons keep their English names in both
# languages (the words the bar is given).
BAR_BUTTONS = re.compile(r"^Switch (language to (EN|AR)|to (dark|light) mode)$")

# The home page's own name, and its modules (buttons of the home page).
HOME = ("Home", "الرئيسية")
ORDERS = ("Orders", "الطلبات")
POINT_OF_SALE = ("Point of Sale", "نقطة البيع")
ORDER_DELIVERY = ("Order Delivery", "توصيل الطلبات")
WALLET = ("Wallet", "المحفظة")
CODE_SCANNER = ("Code Scanner", "ماسح الأكواد")
# The delivery page's title, and the scanner the driver reaches from it.
MY_ORDERS = ("My Orders", "طلباتي")
SCAN_ORDER = ("Scan Order", "امسح الطلب")
# The More menu (the home bar's More opens it) and its entries.
MORE = ("More", "المزيد")
SETTINGS = ("Settings", "الإعدادات")
ADMIN_SETTINGS = ("Admin settings", "إعدادات المسؤول")
LOG_OUT = ("Log Out", "تسجيل الخروج")

# A page's Back and a sheet's or dialog's Close.
BACK = ("Back", re.compile(r"^(العودة|رجوع)$"))
CLOSE = ("Close", "إغلاق")

# The mode choice a device that may move shows after the first sign-in.
MODE_CHOICE = ("Set up this device", "إعداد هذا الجهاز")

# The search field's shortcut chip of a store terminal's bar.
SHORTCUT = re.compile(r"^(Ctrl|⌘) ?K$")

# Settings' tenant switch and the device's information.
SWITCH = ("Switch", "تبديل")
CHANGE_TENANT = ("Change Tenant", "تغيير المنشأة")
SAVE_CHANGES = ("Save Changes", "حفظ التغييرات")
DEVICE_INFORMATION = ("Device Information", "معلومات الجهاز")
DEMO = ("Demo Store", "متجر تجريبي")
NORTH = ("North Trading", "الشمال للتجارة")

# What the program's log says of a sign-in and of a sign-out (by Log Out or
# by a refused token: the session guard's own goes through the same events).
LOGGED_SIGN_IN = re.compile(r"Bloc: AuthBloc \| LoginRequest\b")
LOGGED_SIGN_OUT = re.compile(r"Bloc: (AuthBloc \| LogoutRequest|AppSessionBloc \| SignOut)\b")
SESSION_EXPIRED = ("Your session has expired. Please log in again.", "لقد انتهت صلاحية جلستك. سجل دخولك مرة أخرى")

# Direction marks a right-to-left page puts around a left-to-right text.
MARKS = "[\u200e\u200f\u061c\u202a-\u202e\u2066-\u2069]*"


def t(e2e, pair):
    """A pair's text (a string, or a pattern) in the run's language."""
    return e2e.t(*pair)


def shown_as(text):
    """A node's name that is the text, with or without direction marks."""
    return re.compile(f"^{MARKS}{re.escape(text)}{MARKS}$")


def flash(e2e, pair, timeout=15):
    """A message of the program (a flash's label), in the page's language."""
    return e2e.find("label", t(e2e, pair), timeout=timeout, what=f"the message \"{t(e2e, pair)}\"")


def close_flash(e2e, pair):
    """Closes the flashed message by its own Close (the one beside it).

    A flash leaves by itself after a few seconds: on a loaded machine it may
    be gone before this step looks for it, which is as good as closed."""
    shown = e2e.find_all("label", shown_as(t(e2e, pair)))
    if not shown:
        return
    _, top, _, height = shown[0].extents()

    def beside(node):
        _, y, _, h = node.extents()
        return y < top + height and top < y + h

    def close_or_gone():
        close = next((n for n in e2e.find_all("button", t(e2e, CLOSE)) if beside(n)), None)
        if close is None and not e2e.find_all("label", shown_as(t(e2e, pair))):
            return "gone"
        return close

    close = e2e.wait("the message's Close", close_or_gone, 5)
    if isinstance(close, str):
        return
    e2e.click(close)
    e2e.gone("label", shown_as(t(e2e, pair)), timeout=10, what=f"the message \"{t(e2e, pair)}\" closed")


# ---- the sign-in page ----

def sign_in_page(e2e, timeout=30, fresh=False):
    """Waits for the sign-in page: its Sign In button. A fresh device's page
    is in English, whatever the run's language."""
    name = SIGN_IN[0] if fresh else t(e2e, SIGN_IN)
    return e2e.find("button", name, timeout=timeout, what=f"the sign-in page's \"{name}\"")


def sign_in_shown(e2e):
    return bool(e2e.find_all("button", SIGN_IN[0])) or bool(e2e.find_all("button", SIGN_IN[1]))


def to_arabic(e2e):
    """Switches the language with the sign-in page's own toggle."""
    toggle = e2e.find(name=LANGUAGE[0], what="the sign-in page's language toggle")
    e2e.click(e2e.find("button", "ع", within=toggle, what="the toggle's Arabic segment"))
    e2e.find("button", SIGN_IN[1], timeout=10, what="the sign-in page in Arabic")


def switch_language(e2e):
    """Switches the page to the other language with its own toggle; the run
    reads the program in that language from here on."""
    toggle = e2e.find(name=t(e2e, LANGUAGE), what="the page's language toggle")
    other = "EN" if e2e.ar else "ع"
    e2e.click(e2e.find("button", other, within=toggle, what=f"the toggle's {other} segment"))
    e2e.switch_language()


def on_fresh_device(e2e):
    """The program on a new device (its own folder and keyring): the
    sign-in page, in English."""
    e2e.new_device()
    e2e.start_program()
    sign_in_page(e2e, fresh=True)


def in_run_language(e2e):
    """The sign-in page on a fresh device, switched to Arabic in an Arabic run."""
    on_fresh_device(e2e)
    if e2e.ar:
        to_arabic(e2e)


def fresh_device_steps(e2e):
    """A scenario's first steps: the sign-in page on a fresh device, and in
    an Arabic run the language switched with the page's own toggle."""
    with e2e.step("sign-in page on a fresh device"):
        on_fresh_device(e2e)
    if e2e.ar:
        with e2e.step("language switched to Arabic with the page's own toggle"):
            to_arabic(e2e)


def fields(e2e):
    identifier = e2e.find("text", t(e2e, IDENTIFIER), what="the identifier field")
    password = e2e.find("password", t(e2e, PASSWORD_FIELD), what="the password field")
    return identifier, password


def type_credentials(e2e, email, password=PASSWORD):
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


def mode_choice_shown(e2e):
    return bool(e2e.find_all(name=t(e2e, MODE_CHOICE)))


def sign_in(e2e, email):
    """Keyboard only: the e-mail (the field has the typing at once), Tab, the
    password, Enter. Gives the page it landed on ("home" or "mode choice")
    and the time from Enter to it."""
    sign_in_page(e2e)
    type_credentials(e2e, email)
    e2e.key("Return")
    pressed = time.monotonic()
    landed = e2e.wait(f"a page after signing in as {email}",
                      lambda: ("home" if home_shown(e2e) else "mode choice" if mode_choice_shown(e2e) else None),
                      30)
    return landed, int((time.monotonic() - pressed) * 1000)


def personal_use(e2e):
    """The mode choice: personal use, Continue, and the home."""
    e2e.click(e2e.find("button", e2e.t("Personal use", "استخدام شخصي")))
    e2e.click(e2e.find("button", e2e.t("Continue", "المتابعة")))
    e2e.wait("the home", lambda: home_shown(e2e), 15)


def manager_personal_use(e2e):
    """manager@demo.test on a fresh device (in an Arabic run, the language
    switched first): the mode choice, personal use, the home."""
    in_run_language(e2e)
    landed, _ = sign_in(e2e, "manager@demo.test")
    if landed != "mode choice":
        raise StepFailed(f"the manager landed on the {landed}, not on the mode choice")
    personal_use(e2e)


# ---- the home ----

def home_shown(e2e):
    """The home, with nothing open over it."""
    def read(node):
        # A node gone since the listing (the page laid itself out again)
        # is no longer on the page.
        try:
            return node.role_name, node.name
        except Gone:
            return None, None
    nodes = [read(n) for n in e2e.find_all()]
    return (any(role != "push button" and name == t(e2e, HOME) for role, name in nodes)
            and not any(role == "dialog" for role, _ in nodes)
            and not e2e.find_all("button", t(e2e, BACK)))


# What a module card or tile says it is: the home's attention feeds have
# buttons of the same names ("Orders").
MODULE = ("Module", "وحدة")


def home_modules(e2e, name=None):
    """The home's module cards or tiles (of that name)."""
    return [n for n in e2e.find_all("button", name) if n.description == t(e2e, MODULE)]


def home_entries(e2e, entries):
    """Which of the entries the home shows as modules, in its language, in
    reading order: row by row, each row from its start side."""
    names = {t(e2e, pair): pair for pair in entries}
    shown = [n for n in home_modules(e2e) if n.name in names]
    def place(node):
        x, y, _, _ = node.extents()
        return (y, -x if e2e.ar else x)
    shown.sort(key=place)
    return [names[n.name] for n in shown]


def home_button(e2e, pair):
    """The home's own button of that name (not one of a sheet over it): its
    module when it has one of that name."""
    name = t(e2e, pair)
    def one():
        modules = home_modules(e2e, name)
        return modules[0] if modules else e2e.first("button", name)
    node = e2e.wait(f"the home's \"{name}\"", one)
    node.refind = one
    return node


def home_allowed(e2e):
    """What the home may show in Latin letters: the brand, the bar's button
    names, its search's shortcut, and the identity its bar shows (the user's
    or the store's name, role and location as the back-end has them)."""
    _, top, _, _ = e2e.window().extents()
    identity = []
    for node in e2e.find_all():
        try:
            _, y, _, h = node.extents()
            if y + h <= top + 90 and node.name and node.role_name != "push button":
                # Matched as the check reads texts: direction marks left out
                # (a Latin name in an Arabic bar is isolated).
                identity.append(re.compile(f"^{re.escape(BIDI_MARKS.sub('', node.name).strip())}$"))
        except Gone:
            pass
    return [BRAND, BAR_BUTTONS, SHORTCUT] + identity


def check_home(e2e, page, names=()):
    """The home's texts in the run's language; `names` (patterns) are the
    back-end's own words it may show as given."""
    e2e.check_language(page, allowed=home_allowed(e2e) + list(names))


def more_entry(e2e, pair):
    """The home bar's More, then the entry of that name in the menu it opens.
    A message flashed over the top of the window (where the bar's More sits)
    is closed first, as a person would."""
    for flashed in e2e.find_all("button", t(e2e, CLOSE)):
        try:
            _, y, _, _ = flashed.extents()
            _, top, _, _ = e2e.window().extents()
            if y < top + 120 and not e2e.find_all("dialog"):
                e2e.click(flashed)
        except (Gone, StepFailed):
            pass
    # A flash leaving by itself still takes the press over the bar for a
    # moment: a press that opened nothing is made again, as a person would.
    menu = None
    for attempt in range(4):
        e2e.click(home_button(e2e, MORE))
        try:
            menu = e2e.wait("the More menu", lambda: next(iter(e2e.find_all("dialog")), None), 5 if attempt < 3 else 15)
            break
        except StepFailed:
            if attempt == 3:
                raise
    what = f"the More menu's \"{t(e2e, pair)}\""
    entry = e2e.find(name=t(e2e, pair), within=menu, what=what)
    if entry.role_name != "push button":
        # A row: its action button (Open, Switch …) acts for it.
        entry = e2e.find("button", within=entry, what=f"{what}'s button")
    into_view(e2e, entry, what, over=menu)
    e2e.click(entry)


# The command palette, Control+K from the home.
PALETTE = ("Command palette", "لوحة الأوامر")


def open_scan_order(e2e):
    """Scan Order, the driver's quick action, from the palette over the home."""
    e2e.key("k", control=True)
    palette = e2e.find("dialog", t(e2e, PALETTE), timeout=10, what="the palette")
    e2e.click(e2e.find("button", t(e2e, SCAN_ORDER), within=palette, what="the palette's Scan Order"))
    e2e.gone("dialog", t(e2e, PALETTE), timeout=10, what="the palette closed")


def log_out(e2e, ask=False, who=None):
    """The More menu's Log Out and its confirmation's, back to the sign-in
    page. ask: the confirmation asks "Log out?"; who: nothing of that user
    stays over the sign-in page."""
    more_entry(e2e, LOG_OUT)
    question = e2e.t("Log out?", "تسجيل الخروج؟")

    def confirmation():
        for dialog in e2e.find_all("dialog"):
            if e2e.find_all("label", question, within=dialog):
                return dialog
        return None if ask else next(iter(e2e.find_all("dialog")), None)
    dialog = e2e.wait("the log-out confirmation", confirmation, 15)
    buttons = e2e.find_all("button", t(e2e, LOG_OUT), within=dialog)
    if not buttons:
        raise StepFailed("the log-out confirmation has no Log Out")
    e2e.click(buttons[-1])
    sign_in_page(e2e, timeout=15)
    if who is not None:
        e2e.wait(f"nothing of {who} over the sign-in page",
                 lambda: not e2e.find_all("dialog") and not e2e.find_all(name=t(e2e, HOME)), 10)


# ---- long pages ----

def into_view(e2e, node, what, over=None):
    """Scrolls the page under the pointer with the wheel, as a person does,
    until the node lies inside the window and its middle is shown (a long
    page's rows below its fold are there, and showing, but out of reach of
    a click; so is a row below a scroll area's fold inside a dialog). The
    wheel turns over the window's middle, or over the middle of the node
    given (a side sheet's list, say) or at the (x, y) given.

    The node, and the node given, come to rest first: a side sheet sliding
    in moves them sideways for a moment, and neither a wheel turn nor a
    wait for the node to scroll answers that."""
    fx, fy, fw, fh = e2e.window().extents()
    e2e.at_rest(node)
    wx, wy = (fx + fw // 2, fy + fh // 2)
    if isinstance(over, tuple):
        wx, wy = over
    elif over is not None:
        ox, oy, ow, oh = e2e.at_rest(over)
        wx, wy = ox + ow // 2, max(fy, oy) + (min(fy + fh, oy + oh) - max(fy, oy)) // 2

    def hidden_by():
        """Where the node lies out of view ("below" or "above"), "in view",
        or None while it is looked up again."""
        x, y, w, h = node.extents()
        if w <= 0 or h <= 0:
            # A hidden object of a page laid out again: the new one is looked up.
            if not e2e.look_up_again(node):
                raise StepFailed(f"{what} has no area: {node.describe()}")
            return None
        if y + h > fy + fh:
            return "below"
        if y < fy:
            return "above"
        if not (fx <= x and x + w <= fx + fw):
            raise StepFailed(f"{what} lies beside the window, where no wheel turn brings it: {node.describe()}")
        middle = (x + w // 2, y + h // 2)
        clip = e2e.clipped_by(node, *middle)
        if clip is None:
            return "in view"
        _, cy, _, ch = clip.extents()
        if middle[1] >= cy + ch:
            return "below"
        if middle[1] < cy:
            return "above"
        raise StepFailed(f"{what} lies beside {clip.describe()}, where no wheel turn brings it: {node.describe()}")

    for _ in range(40):
        # A node the page replaced while it was read is looked up again.
        side = e2e.wait(f"where {what} lies", hidden_by, 10)
        if side == "in view":
            return
        before = node.extents()[1]
        e2e.x.click(wx, wy, button=5 if side == "below" else 4)
        e2e.wait(f"the page scrolling towards {what}", lambda: node.extents()[1] != before, 5)
    raise StepFailed(f"{what} did not come into view: {node.describe()}")


def press(e2e, node, what):
    into_view(e2e, node, what)
    e2e.click(node)


# ---- Settings ----

def open_settings(e2e):
    more_entry(e2e, SETTINGS)
    e2e.wait("the Settings page", lambda: e2e.find_all("button", t(e2e, BACK)) and e2e.find_all("label", t(e2e, SETTINGS)),
             15)


def leave_settings(e2e):
    e2e.click(e2e.find("button", t(e2e, BACK), what="Settings' Back"))
    e2e.wait("the home again", lambda: home_shown(e2e), 15)


def switch_tenant(e2e, tenant):
    """Settings -> Change Tenant -> the tenant's card -> Save Changes; the
    program goes home with its verdict."""
    open_settings(e2e)
    press(e2e, e2e.find("button", t(e2e, SWITCH), what="Change Tenant's Switch"), "Change Tenant's Switch")
    choose_tenant(e2e, tenant)


def choose_tenant(e2e, tenant):
    """In the open Change Tenant dialog: the tenant's card, Save Changes; the
    program goes home with its verdict."""
    dialog = e2e.find("dialog", t(e2e, CHANGE_TENANT), timeout=10, what="the Change Tenant dialog")
    e2e.click(e2e.find("button", t(e2e, tenant), within=dialog, what=f"the card of {t(e2e, tenant)}"))
    save = e2e.find("button", t(e2e, SAVE_CHANGES), within=dialog, what="Save Changes")
    e2e.wait("Save Changes enabled with another tenant chosen", lambda: save.enabled, 5)
    e2e.click(save)
    e2e.wait("the home after the switch", lambda: home_shown(e2e), 15)


def switched_to(e2e, tenant, after="the switch", timeout=15):
    """The tenant switch goes through: the program says so and Device
    Information names the tenant."""
    switch_tenant(e2e, tenant)
    flash(e2e, (f"Switched to {tenant[0]}", f"تم التحويل إلى {tenant[1]}"), timeout=timeout)
    if active_tenant(e2e) != tenant:
        raise StepFailed(f"Device Information does not name {tenant[0]} after {after}")


def active_tenant(e2e):
    """The tenant Settings -> Device Information names; back on the home after."""
    open_settings(e2e)
    summary = e2e.find("button", re.compile(r" · "), what="Device Information's summary")
    press(e2e, summary, "Device Information's summary")
    dialog = e2e.find("dialog", t(e2e, DEVICE_INFORMATION), timeout=10, what="the Device Information dialog")
    names = [n.name for n in e2e.find_all("label", within=dialog)]
    shown = [pair for pair in (DEMO, NORTH) if t(e2e, pair) in names]
    e2e.click(e2e.find("button", t(e2e, CLOSE), within=dialog, what="the dialog's Close"))
    e2e.gone("dialog", what="the Device Information dialog closed")
    leave_settings(e2e)
    if len(shown) != 1:
        raise StepFailed(f"Device Information names no one tenant: {names}")
    return shown[0]


# ---- restarting on the same device ----

def restart_program(e2e):
    """Closes the program as the window's close does (it must exit with 0)
    and starts it again on the same device."""
    device = e2e.device
    e2e.quit_program()
    e2e.start_program(device=device)


def stored_session_opens(e2e, what):
    """After a restart: the home comes, and neither the sign-in page nor the
    mode choice shows on the way."""
    def landed():
        if sign_in_shown(e2e):
            raise StepFailed(f"{what}: the sign-in page opened instead of the stored session")
        if mode_choice_shown(e2e):
            raise StepFailed(f"{what}: the mode choice opened again instead of the stored session")
        return home_shown(e2e)

    e2e.wait(f"{what}: the home of the stored session", landed, 30)


def no_sign_out(e2e, what):
    """Nothing in the log of this start signed in or out, and no expiry was
    announced: no refused token ended the session."""
    e2e.health()
    e2e.program.new_lines()
    seen = [line for line in e2e.program.lines if LOGGED_SIGN_IN.search(line) or LOGGED_SIGN_OUT.search(line)]
    if seen:
        raise StepFailed(f"{what}: the program signed in or out by itself: {seen[:4]}")
    if e2e.find_all(name=t(e2e, SESSION_EXPIRED)):
        raise StepFailed(f"{what}: \"{t(e2e, SESSION_EXPIRED)}\" is shown")
    if sign_in_shown(e2e):
        raise StepFailed(f"{what}: the sign-in page is shown")
