"""Restart: a program closed while signed in (SIGTERM, as the window's close
and a person's logout of the desktop end it) and started again on the same
device (its folder, home and keyring) opens the stored session on the home:
no sign-in page, no mode choice on the way, and nothing in its log signs in or
out after the back-end's first answers (a refused token would sign it out, as
the session guard does on a 401). A store cashier's and a personal device's
(the manager's, personal use) sessions each survive it.

Then, signed in, the development back-end stops: the till's open-session
sheet says the connection failed ("Check your Internet Connection"), a tenant
switch is refused with its message and the tenant stays, and the program
goes on (the window answers, Settings and its dialogs open, nobody is signed
out). The back-end comes back on the same ports and data folder, and the same
switch goes through on the session the program kept.

Arabic runs switch the language with the sign-in page's own toggle first;
the program keeps it across the restart, and every page checked is in Arabic
with its layout mirrored.

The helpers here (signing in, restarting on the same device, the back-end on
the same ports, Settings' tenant switch) serve e2e.settings too.
"""

import os
import re
import subprocess

from driver.processes import wait_until
from driver.run import StepFailed

PASSWORD = "demo-pass"

SIGN_IN = ("Sign In", "تسجيل الدخول")
IDENTIFIER = ("Email or Phone number", "البريد الإلكتروني أو رقم الجوال")
PASSWORD_FIELD = ("Password", "كلمة المرور")
LANGUAGE = ("Language", "اللغة")
BRAND = re.compile(r"^Zarvo Desk\b")
BAR_BUTTONS = re.compile(r"^Switch (language to (EN|AR)|to (dark|light) mode)$")

POINT_OF_SALE = ("Point of Sale", "نقطة البيع")
SETTINGS = ("Settings", "الإعدادات")
LOG_OUT = ("Log Out", "تسجيل الخروج")
BACK = ("Back", re.compile(r"^(العودة|رجوع)$"))
CLOSE = ("Close", "إغلاق")
MODE_CHOICE = ("Set up this device", "إعداد هذا الجهاز")

# The till's open-session sheet.
OPEN_SESSION = ("Open Session", "فتح نقطة البيع")
OPEN_SESSION_BUTTON = ("Open Session", "فتح جلسة")
EMPLOYEE_ID = ("Employee ID", "رقم الموظف")
PIN = ("PIN", "رمز PIN")
OPENING_CASH = ("Opening Cash", "النقد الافتتاحي")
# What a request that cannot reach the back-end ends with.
CONNECTION_FAILED = ("Check your Internet Connection", "تحقق من اتصال الإنترنت الخاص بك")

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
# What Settings shows in Latin letters in both languages: the user's name and
# role as the back-end has them, the app's version.
SETTINGS_LATIN = [BRAND, BAR_BUTTONS, re.compile(r"^Demo Cashier(, Cashier)?$"), re.compile(r"^(CASHIER|Cashier)$"),
                  re.compile(r"^v\d")]
# The back-end's line with its ports.
BACKEND_PORTS = re.compile(r"zarvo_dev_backend: https 127\.0\.0\.1:(\d+), proxy 127\.0\.0\.1:(\d+), sntp")


def t(e2e, pair):
    return e2e.t(*pair)


# ---- the sign-in page and the home ----

def sign_in_shown(e2e):
    return bool(e2e.find_all("button", SIGN_IN[0])) or bool(e2e.find_all("button", SIGN_IN[1]))


def to_arabic(e2e):
    """Switches the language with the sign-in page's own toggle."""
    toggle = e2e.find(name=LANGUAGE[0], what="the sign-in page's language toggle")
    e2e.click(e2e.find("button", "ع", within=toggle, what="the toggle's Arabic segment"))
    e2e.find("button", SIGN_IN[1], timeout=10, what="the sign-in page in Arabic")


def home_shown(e2e):
    """The home, with nothing open over it."""
    nodes = e2e.find_all()
    return (any(n.role_name == "push button" and n.name == t(e2e, LOG_OUT) for n in nodes)
            and not any(n.role_name == "dialog" for n in nodes)
            and not e2e.find_all("button", t(e2e, BACK)))


def mode_choice_shown(e2e):
    return bool(e2e.find_all(name=t(e2e, MODE_CHOICE)))


def sign_in(e2e, email):
    """Keyboard only, as e2e.signin does: the e-mail, Tab, the password, Enter."""
    e2e.find("button", t(e2e, SIGN_IN), timeout=30, what="the sign-in page")
    identifier = e2e.find("text", t(e2e, IDENTIFIER), what="the identifier field")
    secret = e2e.find("password", t(e2e, PASSWORD_FIELD), what="the password field")
    e2e.wait("the identifier field taking the keyboard", lambda: identifier.focused, 10)
    e2e.type(email)
    e2e.wait(f"the identifier field holding {email!r}", lambda: identifier.text() == email, 5)
    e2e.key("Tab")
    e2e.type(PASSWORD)
    e2e.wait("the password field holding what was typed", lambda: secret.length() == len(PASSWORD), 5)
    e2e.key("Return")
    return e2e.wait(f"a page after signing in as {email}",
                    lambda: "home" if home_shown(e2e) else "mode choice" if mode_choice_shown(e2e) else None, 30)


def home_allowed(e2e):
    """What the home may show in Latin letters: the brand, the bar's button
    names and the user's name (as the back-end has it)."""
    labels = [n.name for n in e2e.find_all("label")]
    if "Zarvo Desk" not in labels or labels.index("Zarvo Desk") + 1 >= len(labels):
        raise StepFailed(f"no title and user's name on the home: {labels}")
    user = labels[labels.index("Zarvo Desk") + 1]
    return [BRAND, BAR_BUTTONS, re.compile(f"^{re.escape(user)}$")], user


def check_home(e2e, page):
    allowed, user = home_allowed(e2e)
    e2e.check_language(page, allowed=allowed)
    return user


def into_view(e2e, node, what):
    """Scrolls the page under the pointer with the wheel, as a person does,
    until the node lies inside the window (a long page's rows below its
    fold are there, and showing, but out of reach of a click)."""
    fx, fy, fw, fh = e2e.window().extents()

    def inside():
        x, y, w, h = node.extents()
        return fy <= y and y + h <= fy + fh and fx <= x and x + w <= fx + fw

    for _ in range(40):
        if inside():
            return
        _, y, _, h = node.extents()
        before = y
        e2e.x.click(fx + fw // 2, fy + fh // 2, button=5 if y + h > fy + fh else 4)
        e2e.wait(f"the page scrolling towards {what}", lambda: node.extents()[1] != before, 5)
    raise StepFailed(f"{what} did not come into the window: {node.describe()}")


def press(e2e, node, what):
    into_view(e2e, node, what)
    e2e.click(node)


def home_button(e2e, pair):
    return e2e.find("button", t(e2e, pair), what=f"the home's \"{t(e2e, pair)}\"")


# ---- restarting ----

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


# ---- the back-end, stopped and started again on the same ports and data ----

def backend_ports(e2e):
    """The HTTPS and proxy ports of the running back-end, from its log."""
    with open(e2e.backend.log_path) as f:
        found = BACKEND_PORTS.findall(f.read())
    if not found:
        raise StepFailed("the back-end's log names no ports")
    https, proxy = found[-1]
    return https, proxy


def stop_backend(e2e):
    ports = backend_ports(e2e)
    e2e.backend.stop()
    return ports


def client_settings(path):
    values = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                key, sep, value = line.strip().partition("=")
                if sep:
                    values[key] = value
    return values


def start_backend_again(e2e, ports):
    """The development back-end again, with the data folder, the client
    settings file and the ports of the one stopped: the program read its proxy
    and CA at its own start, so it must find the back-end where it was."""
    backend = e2e.backend
    https, proxy = ports
    before = dict(backend.client_env)
    os.remove(backend.env_file)
    with open(backend.log_path, "ab") as log:
        backend.process = subprocess.Popen(
            [os.path.join(backend.build, "tools", "zarvo_dev_backend"), "--data", backend.folder,
             "--env-file", backend.env_file, "--orders-feed", "0", "--https-port", https, "--proxy-port", proxy],
            stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=backend.base_env)

    def ready():
        if backend.process.poll() is not None:
            raise StepFailed(f"the back-end did not start again on ports {https}/{proxy} "
                             f"(exit {backend.process.returncode}); see backend.log")
        values = client_settings(backend.env_file)
        return values if {"ZARVO_DEV_PROXY", "ZARVO_DEV_CA"} <= values.keys() else None

    values = wait_until("the back-end started again wrote its client settings", ready, 30)
    if values["ZARVO_DEV_PROXY"] != before.get("ZARVO_DEV_PROXY"):
        raise StepFailed(f"the back-end came back on proxy {values['ZARVO_DEV_PROXY']}, "
                         f"not {before.get('ZARVO_DEV_PROXY')}")
    backend.client_env = values


# ---- what the program does with and without the back-end ----

def flash(e2e, pair, timeout=15):
    """A message of the program (a flash's label), in the page's language."""
    return e2e.find("label", t(e2e, pair), timeout=timeout, what=f"the message \"{t(e2e, pair)}\"")


def fill(e2e, pair, value, secret=False):
    field = e2e.find("password" if secret else "text", t(e2e, pair), what=f"the field \"{t(e2e, pair)}\"")
    e2e.click(field)
    e2e.wait(f"\"{t(e2e, pair)}\" taking the keyboard", lambda: field.focused, 5)
    e2e.type(value)
    if secret:
        e2e.wait(f"\"{t(e2e, pair)}\" holding what was typed", lambda: field.length() == len(value), 5)
    else:
        e2e.wait(f"\"{t(e2e, pair)}\" holding {value!r}", lambda: field.text() == value, 5)


def open_session_sheet(e2e):
    e2e.click(home_button(e2e, POINT_OF_SALE))
    return e2e.find("dialog", timeout=15, what="the till's open-session sheet")


def close_sheet(e2e, sheet):
    e2e.click(e2e.find("button", t(e2e, CLOSE), within=sheet, what="the sheet's Close"))
    e2e.wait("the home again", lambda: home_shown(e2e), 15)


def open_settings(e2e):
    e2e.click(home_button(e2e, SETTINGS))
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
    dialog = e2e.find("dialog", t(e2e, CHANGE_TENANT), timeout=10, what="the Change Tenant dialog")
    e2e.click(e2e.find("button", t(e2e, tenant), within=dialog, what=f"the card of {t(e2e, tenant)}"))
    save = e2e.find("button", t(e2e, SAVE_CHANGES), within=dialog, what="Save Changes")
    e2e.wait("Save Changes enabled with another tenant chosen", lambda: save.enabled, 5)
    e2e.click(save)
    e2e.wait("the home after the switch",
             lambda: not e2e.find_all("dialog") and e2e.find_all("button", t(e2e, LOG_OUT)), 15)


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


def run(e2e):
    e2e.start_backend()

    # ---- a store cashier's session survives the restart ----
    with e2e.step("cashier: signs in on a fresh device"):
        e2e.new_device()
        e2e.start_program()
        e2e.find("button", SIGN_IN[0], timeout=30, what="the sign-in page")
        if e2e.ar:
            to_arabic(e2e)
        landed = sign_in(e2e, "cashier@demo.test")
        if landed != "home":
            raise StepFailed(f"the cashier landed on the {landed}")
        check_home(e2e, "the home")
    with e2e.step("cashier: closed while signed in, started again on the device"):
        restart_program(e2e)
        stored_session_opens(e2e, "the cashier's restart")
        check_home(e2e, "the home after the restart")
    with e2e.step("cashier: Settings and the till's sheet open after the restart, no sign-out"):
        open_settings(e2e)
        e2e.check_language("Settings after the restart", allowed=SETTINGS_LATIN)
        e2e.check_start_side(e2e.find("button", t(e2e, BACK)), "Settings' Back")
        leave_settings(e2e)
        sheet = open_session_sheet(e2e)
        e2e.find("label", t(e2e, OPEN_SESSION), within=sheet, what="the sheet's title")
        close_sheet(e2e, sheet)
        no_sign_out(e2e, "after the cashier's restart")

    # ---- a personal device's session, and the back-end going and coming ----
    with e2e.step("manager: signs in on a fresh device, personal use"):
        e2e.quit_program()
        e2e.new_device()
        e2e.start_program()
        e2e.find("button", SIGN_IN[0], timeout=30, what="the sign-in page")
        if e2e.ar:
            to_arabic(e2e)
        landed = sign_in(e2e, "manager@demo.test")
        if landed != "mode choice":
            raise StepFailed(f"the manager landed on the {landed}, not on the mode choice")
        e2e.click(e2e.find("button", e2e.t("Personal use", "استخدام شخصي")))
        e2e.click(e2e.find("button", e2e.t("Continue", "المتابعة")))
        e2e.wait("the home", lambda: home_shown(e2e), 15)
    with e2e.step("manager: closed while signed in, started again on the device"):
        restart_program(e2e)
        stored_session_opens(e2e, "the manager's restart")
        check_home(e2e, "the home after the restart")
        if active_tenant(e2e) != DEMO:
            raise StepFailed("the stored session's tenant is not Demo Store")
        no_sign_out(e2e, "after the manager's restart")

    with e2e.step("back-end stopped: the till's sheet says the connection failed"):
        ports = stop_backend(e2e)
        sheet = open_session_sheet(e2e)
        fill(e2e, EMPLOYEE_ID, "1001")
        fill(e2e, PIN, "1234", secret=True)
        fill(e2e, OPENING_CASH, "0")
        e2e.click(e2e.find("button", t(e2e, OPEN_SESSION_BUTTON), within=sheet, what="the sheet's Open Session"))
        flash(e2e, CONNECTION_FAILED)
        e2e.check_language("the connection failure", allowed=[re.compile(r"^(SAR|\d[\d,.]*)$")], within=sheet)
    with e2e.step("back-end stopped: the tenant switch is refused, the program goes on"):
        close_sheet(e2e, sheet)
        switch_tenant(e2e, NORTH)
        flash(e2e, (f"Couldn't switch to {NORTH[0]}", f"تعذّر التحويل إلى {NORTH[1]}"))
        if active_tenant(e2e) != DEMO:
            raise StepFailed("the tenant changed with the back-end gone")
        no_sign_out(e2e, "with the back-end gone")
    with e2e.step("back-end started again on the same ports: the tenant switch goes through"):
        start_backend_again(e2e, ports)
        switch_tenant(e2e, NORTH)
        flash(e2e, (f"Switched to {NORTH[0]}", f"تم التحويل إلى {NORTH[1]}"), timeout=30)
        if active_tenant(e2e) != NORTH:
            raise StepFailed("Device Information does not name North Trading after the switch")
        no_sign_out(e2e, "after the back-end came back")

