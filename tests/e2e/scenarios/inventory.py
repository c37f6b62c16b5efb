"""Adding stock on a device bound for personal use, by search and by scanner.

manager@demo.test signs in on a fresh device, chooses "Set up a location"
and walks the tenant, "Personal login", Main branch and the device's name to
the bind, whose "Reset app" signs the manager out to the sign-in page, its
first field ready to type in. stock@demo.test signs in on it: its home lists
Inventory, not to be opened; Control+K's "Add Inventory Item" opens Add
Product. "Arabic coffee" is searched, its tile opened, 3 typed into its
quantity field and added: the source's quantity the tile shows falls by 3. A
quantity above the source, typed too, is refused in the panel and nothing is
sent. Scan mode then takes 6281000000011, 6281000000028 and a code the
catalogue lacks, typed at a scanner's pace on the real keyboard: the two
items are reviewed and added (×1 each, two chips under "Added"), the unknown
code shows "No Items Found" once. Back closes the page, and the back-end's
--stock-additions lists the three additions, for the two items, by the
clerk."""

import json
import re
import time

import pyatspi

from driver.run import StepFailed

from scenarios._pages import (BACK, BRAND, BAR_BUTTONS, DEMO, MARKS, PALETTE, home_modules, home_shown, in_run_language,
                              sign_in, sign_in_page, t)
from scenarios.till import name_and_submit, set_up_at_main_branch

SET_UP_LOCATION = ("Set up a location", "إعداد موقع")
CONTINUE = ("Continue", "المتابعة")
PERSONAL_LOGIN = ("Personal login", "تسجيل دخول شخصي")
MAIN_BRANCH = ("Main branch", "الفرع الرئيسي")
NEXT = ("Next Step", "الخطوة التالية")
SUBMIT = ("Submit", "إرسال")
DEVICE_NAME = ("Device Name", "اسم الجهاز")
DEVICE = "Stock desk"
REGISTERED = ("Device registered", "تمّ تسجيل الجهاز")
# The bind of a device for personal use ends the binder's session.
RESET_APP = ("Reset app", "إعادة تعيين التطبيق")

INVENTORY = ("Inventory", "المخزون")
ADD_INVENTORY_ITEM = ("Add Inventory Item", "إضافة منتج للمخزون")
ADD_PRODUCT = ("Add Product", "إضافة منتج")
SEARCH = ("search", "بحث")
# The catalogue's coffee whose barcode is 6281000000011.
COFFEE = (re.compile(r"^Arabic coffee .*#0012$"), re.compile(r"^قهوة عربية .*#0012$"))
QUANTITY = ("Quantity", "الكمية")
# The add button's label ends in the quantity ("· ×3").
ADD_TO_INVENTORY = (re.compile(r"^Add to inventory · \u200e?×(\d+)$"), re.compile(r"^إضافة إلى المخزون · \u200e?×(\d+)$"))
EXCEEDS = ("Quantity exceeds available stock", "الكمية أكبر من المخزون المتاح")
SCAN_A_BARCODE = ("Scan a barcode...", "امسح الباركود...")
SCANNER_ACTIVE = ("Scanner mode active — scan a barcode", "وضع الماسح مفعّل — قم بمسح الباركود")
NO_ITEMS_FOUND = ("No Items Found", "لم بتم العثور على منتجات")
ADDED = ("Added", "تم الإضافة")
# The demo catalogue's codes (the README) and one it lacks.
CODES = {"6281000000011": 5012, "6281000000028": 5013}
UNKNOWN = "6289999999991"
# A scanner's pace: a few milliseconds a key, then Enter.
SCANNER_MS = 10


def press(e2e, pair, what=None, within=None):
    button = e2e.find("button", t(e2e, pair), within=within, timeout=20, what=what or f"\"{t(e2e, pair)}\"")
    e2e.wait(f"\"{t(e2e, pair)}\" enabled", lambda: button.enabled, 15)
    e2e.click(button)


def add_button(e2e):
    """The one add button shown (one tile open at a time)."""
    return e2e.find("button", t(e2e, ADD_TO_INVENTORY), timeout=15, what="the panel's add button")


def source_quantity(e2e, name):
    """The source's quantity the item's tile shows: the last number of the
    line under its name."""
    label = e2e.find("label", t(e2e, name), timeout=15, what="the item's tile")
    x, y, w, h = label.extents()

    def under():
        for node in e2e.find_all("label"):
            try:
                nx, ny, _, _ = node.extents()
            except Exception:
                continue
            if node.name and "·" in node.name and 0 < ny - y <= 3 * h:
                numbers = re.findall(r"\d+", node.name.split("·")[-1])
                if numbers:
                    return int(numbers[-1])
        return None

    return e2e.wait("the source quantity under the item's name", under, 15)


def shown_quantity(e2e):
    return int(t(e2e, ADD_TO_INVENTORY).match(add_button(e2e).name).group(1))


def set_quantity(e2e, quantity):
    """Types the quantity into the stepper's field, as a person does: a
    click in it, Control+A over the quantity shown, the digits. The add
    button reads the typed quantity at once."""
    field = e2e.find("text", t(e2e, QUANTITY), timeout=10, what="the stepper's quantity field")
    e2e.click(field)
    e2e.wait("the quantity field taking the keyboard", lambda: field.focused, 10)
    e2e.key("a", control=True)
    e2e.type(str(quantity))
    e2e.wait(f"the add button reading ×{quantity}", lambda: shown_quantity(e2e) == quantity, 10)


def additions(e2e):
    return json.loads(e2e.backend.command("--stock-additions") or "[]")


def run(e2e):
    e2e.start_backend()
    with e2e.step("sign-in page on a fresh device"):
        in_run_language(e2e)
    with e2e.step("the manager signs in: the mode choice"):
        landed, _ = sign_in(e2e, "manager@demo.test")
        if landed != "mode choice":
            raise StepFailed(f"the manager landed on the {landed}, not on the mode choice")
    with e2e.step("Set up a location: Demo Store, Personal login, Main branch"):
        set_up_at_main_branch(e2e, PERSONAL_LOGIN)
    with e2e.step("the device's name, Submit: the device is bound"):
        name_and_submit(e2e, DEVICE)
        e2e.find("label", t(e2e, REGISTERED), timeout=30, what="the success")
    with e2e.step("Reset app signs the manager out"):
        press(e2e, RESET_APP)
        sign_in_page(e2e, timeout=20)

    with e2e.step("the stock clerk signs in: Inventory listed, not to be opened"):
        landed, ms = sign_in(e2e, "stock@demo.test")
        e2e.timing("Sign In pressed -> home shown", ms)
        if landed != "home":
            raise StepFailed(f"the stock clerk landed on the {landed}, not on the home")
        # Listed, greyed out and no button: its screen is not this journey's.
        card = e2e.find(pyatspi.ROLE_PANEL, t(e2e, INVENTORY), timeout=15, what="the home's Inventory card")
        if card.enabled or home_modules(e2e, t(e2e, INVENTORY)):
            raise StepFailed("the home's Inventory takes a press")

    with e2e.step("Control+K, Add Inventory Item: Add Product"):
        e2e.key("k", control=True)
        palette = e2e.find("dialog", t(e2e, PALETTE), timeout=10, what="the palette")
        e2e.click(e2e.find("button", t(e2e, ADD_INVENTORY_ITEM), within=palette, what="the palette's Add Inventory Item"))
        e2e.gone("dialog", t(e2e, PALETTE), timeout=10, what="the palette closed")
        e2e.find("text", t(e2e, SEARCH), timeout=20, what="Add Product's search field")
        e2e.find(name=t(e2e, ADD_PRODUCT), timeout=10, what="the page's title")

    with e2e.step("\"Arabic coffee\" found, its tile opened"):
        search = e2e.find("text", t(e2e, SEARCH), what="the search field")
        e2e.click(search)
        # Latin letters in both runs: the back-end finds either name.
        e2e.type("Arabic coffee")
        e2e.find("label", t(e2e, COFFEE), timeout=20, what="the coffee's tile")
        before = source_quantity(e2e, COFFEE)
        e2e.click(e2e.find("label", t(e2e, COFFEE), what="the coffee's name"))
        add_button(e2e)

    with e2e.step("×3 added: the source holds 3 fewer"):
        set_quantity(e2e, 3)
        pressed = time.monotonic()
        e2e.click(add_button(e2e))
        e2e.wait("the source quantity down by 3", lambda: source_quantity(e2e, COFFEE) == before - 3, 20)
        e2e.timing("Add pressed -> new source quantity shown", int((time.monotonic() - pressed) * 1000))
        if len(additions(e2e)) != 1:
            raise StepFailed(f"the back-end recorded {additions(e2e)}")

    with e2e.step("above the source: refused in the panel, nothing sent"):
        e2e.click(e2e.find("label", t(e2e, COFFEE), what="the coffee's name"))
        set_quantity(e2e, before - 3 + 1)
        e2e.click(add_button(e2e))
        e2e.find("label", t(e2e, EXCEEDS), timeout=10, what="the refusal in the panel")
        if len(additions(e2e)) != 1:
            raise StepFailed(f"a refused quantity reached the back-end: {additions(e2e)}")

    with e2e.step("scan mode: the scanner is listening"):
        press(e2e, SCAN_A_BARCODE)
        e2e.find("label", t(e2e, SCANNER_ACTIVE), timeout=10, what="the listening banner")
        # The window has the keyboard; the scan button keeps the focus.

    for code, item in CODES.items():
        with e2e.step(f"{code} scanned, reviewed and added"):
            e2e.type(code, pace_ms=SCANNER_MS, enter=True)
            button = add_button(e2e)
            e2e.wait("the review's add button reading ×1", lambda: shown_quantity(e2e) == 1, 10)
            count = len(additions(e2e))
            e2e.click(button)
            e2e.wait(f"item {item} added", lambda: len(additions(e2e)) == count + 1, 20)
            e2e.wait("the review closed", lambda: not e2e.find_all("button", t(e2e, ADD_TO_INVENTORY)), 10)

    with e2e.step("an unknown code: \"No Items Found\" once"):
        e2e.type(UNKNOWN, pace_ms=SCANNER_MS, enter=True)
        e2e.find("label", t(e2e, NO_ITEMS_FOUND), timeout=10, what="the not-found banner")
        shown = [n for n in e2e.find_all("label", t(e2e, NO_ITEMS_FOUND))]
        if len(shown) != 1:
            raise StepFailed(f"\"{t(e2e, NO_ITEMS_FOUND)}\" shows {len(shown)} times")
        e2e.find("label", re.compile("^" + MARKS + UNKNOWN + MARKS + "$"), what="the code under it")
        e2e.find("label", t(e2e, ADDED), what="the Added heading")
        # Codes, prices and counts read as digits (a price names its
        # currency "SAR", as the kit's price does everywhere); the clerk's
        # name is the back-end's own.
        e2e.check_language("scan mode", allowed=[BRAND, BAR_BUTTONS, re.compile("^" + MARKS + r"[×\d.\s]+" + MARKS + "$"),
                                                 re.compile(r"^\d+\.\d\d SAR$"), re.compile(r"^Salem Stock$")])

    with e2e.step("Back closes the page; the back-end lists three additions"):
        press(e2e, BACK)
        e2e.wait("the home", lambda: home_shown(e2e), 15)
        listed = additions(e2e)
        got = sorted((a["item_id"], a["quantity"]) for a in listed)
        if got != sorted([(5012, 3), (5012, 1), (5013, 1)]):
            raise StepFailed(f"the back-end recorded {listed}")

    with e2e.step("the program closes"):
        e2e.quit_program()
