"""The delivery driver's day, as the README tells it: driver@demo.test signs in
on a fresh device; the home lists My Orders, Scan Order and Wallet; the
scanner reads ORDER-1001 (cash on delivery, 57.25) and the back-end marks it
picked up; in My Orders the driver notifies the customer (on the way), then
completes the order with the customer's code "1234" and collects the cash;
then the pay-at-location path: the scanner reads SUBORDER-1043 (the last
section of the on-site order ORD-1004, paid at the location) and the driver
collects its 87.50 in cash from the order's details, then completes that
section from the details' sub-orders, confirmed, so that all three are
delivered, and the back-end records the section completed once, paid in
cash, with one payment taken; the wallet, empty
before, holds the 144.75 collected; a transfer with the collector's code "COLLECT-DEMO", whose answer
the back-end carries out but garbles on its way back, is shown done and
leaves 0.00, the hand-over listed once; Log Out returns to the sign-in page.

Arabic runs switch the language with the sign-in page's own toggle first and
check each page's texts and its mirrored layout.
"""

import re

import pyatspi

from driver.run import StepFailed
from scenarios._pages import (BACK, BAR_BUTTONS, BRAND, CLOSE, CODE_SCANNER, MARKS, MY_ORDERS, ORDER_DELIVERY,
                              SCAN_ORDER, WALLET, fresh_device_steps, home_button, home_entries, home_shown, into_view,
                              log_out, open_scan_order, shown_as, sign_in, t)

EMAIL = "driver@demo.test"
ORDER_CODE = "ORDER-1001"
REFERENCE = "ORD-1001"
AMOUNT = "57.25"
CUSTOMER_CODE = "1234"
COLLECTOR_CODE = "COLLECT-DEMO"
# The pay-at-location path: the on-site order's last section, its amount,
# and what the wallet holds once both orders are paid.
SECTION_CODE = "SUBORDER-1043"
SECTION_ID = 1043
ON_SITE_REFERENCE = "ORD-1004"
ON_SITE_AMOUNT = "87.50"
COLLECTED = "144.75"
# The wallet's seeded history: forty rows (README's demo data).
SEEDED_ROWS = 40

# The home: its modules in the order shown (the README's driver row: its
# orders, its wallet, and the code scanner its "scan codes" opens). Scan
# Order is a quick action, which the palette offers.
HOME = [ORDER_DELIVERY, WALLET, CODE_SCANNER]

# The scanner page, and the back-end's answer to a scan (its own message,
# in the language the program asked for).
READY_TO_SCAN = ("Ready to scan", "جاهز للمسح")
SCAN_DONE = ("Done", "تم")

# My Orders: a card names its reference, status and total; statuses as the
# back-end localises them (its English texts are the statuses' own names).
PICKED_UP = ("picked up", "تم الاستلام")
ON_THE_WAY = ("on the way", "في الطريق")
DELIVERED = ("complete", "تم التسليم")
ORDERS_LIST = ("Orders", "الطلبات")
STATUS = ("Status", "الحالة")
NOTIFY = ("Notify", "إشعار")
NOTIFY_BANNER = ("Heading out? Notify the customer.", "في طريقك؟ قم بإشعار العميل.")
CASH_ON_DELIVERY = ("Cash On Delivery", "الدفع عند الاستلام")
COMPLETE = ("Complete Order", "إكمال الطلب")
# The completion: the customer's code, then the payment.
OTP_TITLE = ("OTP Verification", "التحقق من رمز OTP")
CONFIRM = ("Confirm", "تأكيد")
TOTAL = ("Total Amount", "الإجمالي")
CASH = ("Cash", "نقدا")
PAID = ("Paid", "مدفوع")
SEND = ("Send", "إرسال")

# The wallet.
BALANCE = ("Balance", "الرصيد")
# Amounts in read-out names: the figure as one left-to-right run, then the
# currency of the page's language.
CURRENCY = ("SAR", "ر.س")
TRANSFER = ("Transfer", "تحويل")
TRANSFER_DIALOG = ("Wallet Transfer", "تحويل الرصيد")
SCAN_QR = ("Scan the wallet QR", "امسح رمز المحفظة")
TRANSFERRED = ("Money transfer successful", "تم تحويل المبلغ بنجاح")
SEARCH_ORDERS = ("Search by orderId or Customer name", "ابحث برقم الطلب أو اسم العميل")
# The on-site order's payment.
COLLECT_PAYMENT = ("Collect Payment", "تحصيل الدفع")
AMOUNT_TO_COLLECT = ("Amount to collect", "المبلغ المطلوب تحصيله")
CONFIRM_PAYMENT = ("Confirm payment", "تأكيد الدفع")
BACK_TO_WALLET = ("Back to wallet", "العودة إلى المحفظة")
# Completing a section from the details' sub-orders: its confirmation, and
# the sections delivered, as the details' ring and the list's card count them.
CONFIRM_ACTION = ("Confirm this action", "تأكيد الإجراء")
SECTIONS_DONE = (re.compile(r"^3 of 3 delivered$", re.IGNORECASE), "تم تسليم 3 من 3")
BEFORE_DONE = (re.compile(r"^2 of 3 delivered$", re.IGNORECASE), "تم تسليم 2 من 3")
# The list's status tabs, with how many entries each holds ("complete 2").
DATASETS = (("all", "الكل"), DELIVERED)
# The back-end's log line of a completed section.
SECTION_COMPLETED = re.compile(r"zarvo_dev_backend: driver \d+ completed sub-order (\d+) of (\S+) \(paid (\w+), (\w+) ([\d.]+)\)")

# Texts that stay as the back-end has them in both languages: the brand,
# the user's name and role, references, codes, SKUs, the customer's and the
# items' names, the riyal's Latin code, digits.
LATIN_DATA = [BRAND, BAR_BUTTONS, re.compile(r"^Demo Driver\b"), re.compile(r"^Driver$"),
              re.compile(r"^#?ORD-\d+$"), re.compile(r"^([A-Z]-\d+|Water 12x|Dates box)$"),
              re.compile(r"^Huda Saleh$"), re.compile(r"^\d+\.\d\d SAR$"),
              re.compile(r"^WhatsApp$"),
              # the delivery slot, shown as the back-end words it ("display")
              re.compile(r"^\d{1,2}:\d\d [AP]M - \d{1,2}:\d\d [AP]M$")]

LIST = pyatspi.ROLE_LIST
LIST_ITEM = pyatspi.ROLE_LIST_ITEM


def scan(e2e, code):
    """A keyboard-wedge scanner's code: about 10 ms a key, ended with Enter."""
    e2e.type(code, pace_ms=10, enter=True)


def type_as_a_person(e2e, text):
    e2e.type(text, pace_ms=120)


# ---- pages ----

def open_from_home(e2e, entry):
    e2e.wait("the home", lambda: home_shown(e2e), 15)
    if entry is SCAN_ORDER:
        open_scan_order(e2e)
        return
    e2e.click(home_button(e2e, ORDER_DELIVERY if entry is MY_ORDERS else entry))


def back_home(e2e):
    e2e.click(e2e.find("button", t(e2e, BACK), what="the page's Back"))
    e2e.wait("the home again", lambda: home_shown(e2e), 15)


def money(e2e, amount):
    """The pattern of an amount in a read-out name: "57.25 SAR", "57.25 ر.س"."""
    return f"{MARKS}{re.escape(amount)}{MARKS} {re.escape(t(e2e, CURRENCY))}"


def card(e2e, status):
    """The list's card of the order in that status (its name: "#ORD-1001,
    <status>, 57.25 SAR")."""
    return e2e.find_all(LIST_ITEM, re.compile(f"^#{REFERENCE}, {re.escape(t(e2e, status))}, {money(e2e, AMOUNT)}$"))


def on_site_card(e2e):
    """The list's card of the on-site order, whatever its status."""
    return e2e.find_all(LIST_ITEM, re.compile(f"^#{ON_SITE_REFERENCE}, .+, {money(e2e, ON_SITE_AMOUNT)}$"))


def pane_status(e2e):
    """The order's status as the details show it (the value under "Status")."""
    names = [n.name for n in e2e.find_all("label")]
    for index, name in enumerate(names[:-1]):
        if name == t(e2e, STATUS):
            return names[index + 1]
    return None


def wallet_balance(e2e):
    """The balance the wallet shows (the figure after "Balance", before its
    currency; "…" while it loads)."""
    pattern = re.compile(f"^{re.escape(t(e2e, BALANCE))} {MARKS}([^\\s\u2066-\u2069]+){MARKS}( {re.escape(t(e2e, CURRENCY))})?$")
    for node in e2e.find_all(name=pattern):
        # One reading of the name: the figure may change between two.
        found = pattern.search(node.name or "")
        if found:
            return found.group(1)
    return None


def history_total(e2e):
    """How many rows the wallet's history has ("Showing 1 to 15 of N results")."""
    pattern = re.compile(r"^عرض \d+ إلى \d+ من (\d+) نتيجة$" if e2e.ar else r"^Showing \d+ to \d+ of (\d+) results$")
    for node in e2e.find_all("label", pattern):
        found = pattern.search(node.name or "")
        if found:
            return int(found.group(1))
    return None


def completed_sections(e2e):
    """The sections the back-end logged completed: (id, reference, paid, method, total)."""
    with open(e2e.backend.log_path) as f:
        return SECTION_COMPLETED.findall(f.read())


def requests_to(e2e, route):
    return int(e2e.backend.command("--request-count", route))


def named(e2e, pair):
    """The nodes named so (a pattern in English matches as it is)."""
    name = t(e2e, pair)
    return e2e.find_all(name=name if isinstance(name, re.Pattern) else shown_as(name))


def dataset_counts(e2e):
    """How many entries the list's status tabs count, as they name them."""
    counts = {}
    for pair in DATASETS:
        pattern = re.compile(f"^{MARKS}{re.escape(t(e2e, pair))} (\\d+){MARKS}$")
        for node in e2e.find_all(name=pattern):
            found = pattern.search(node.name or "")
            if found:
                counts[t(e2e, pair)] = int(found.group(1))
    return counts if len(counts) == len(DATASETS) else None


def wallet_shows(e2e, balance, rows):
    e2e.wait(f"the wallet's balance {balance} and {rows} rows of history",
             lambda: wallet_balance(e2e) == balance and history_total(e2e) == rows, 20)


def run(e2e):
    e2e.start_backend()

    fresh_device_steps(e2e)

    with e2e.step("the driver signs in by keyboard"):
        landed, _ = sign_in(e2e, EMAIL)
        if landed != "home":
            raise StepFailed(f"the driver landed on the {landed}, not on the home")

    with e2e.step("the home lists Order Delivery, Wallet and Code Scanner"):
        shown = home_entries(e2e, HOME)
        if shown != HOME:
            raise StepFailed(f"the home lists {[t(e2e, p) for p in shown]}, not {[t(e2e, p) for p in HOME]}")
        e2e.check_language("the home", allowed=LATIN_DATA)

    with e2e.step("the wallet holds no cash before the round"):
        open_from_home(e2e, WALLET)
        wallet_shows(e2e, "0.00", SEEDED_ROWS)
        e2e.check_language("the wallet", allowed=LATIN_DATA)
        e2e.check_start_side(e2e.find("button", t(e2e, BACK)), "the wallet's Back")

    with e2e.step("the scanner page, ready"):
        back_home(e2e)
        open_from_home(e2e, SCAN_ORDER)
        e2e.find("label", shown_as(t(e2e, READY_TO_SCAN)), timeout=15, what="the scanner page, ready")
        e2e.check_language("the scanner page", allowed=LATIN_DATA)
        e2e.check_start_side(e2e.find("button", t(e2e, CLOSE)), "the scanner page's Close")
        if e2e.find_all("label", shown_as(t(e2e, SCAN_DONE))):
            raise StepFailed(f"\"{t(e2e, SCAN_DONE)}\" is shown before anything was scanned")

    with e2e.step(f"the scanner reads {ORDER_CODE} and the back-end takes the pick-up"):
        scan(e2e, ORDER_CODE)
        e2e.find("label", shown_as(t(e2e, SCAN_DONE)), timeout=15, what=f"the back-end's answer \"{t(e2e, SCAN_DONE)}\"", notice=True)
        e2e.check_language("the scan's answer", allowed=LATIN_DATA)

    with e2e.step(f"My Orders lists {REFERENCE} picked up, with {AMOUNT} to collect"):
        e2e.click(e2e.find("button", t(e2e, CLOSE), what="the scanner page's Close"))
        open_from_home(e2e, MY_ORDERS)
        orders = e2e.find(LIST, t(e2e, ORDERS_LIST), timeout=15, what="the orders list")
        e2e.wait(f"the card of {REFERENCE} picked up", lambda: card(e2e, PICKED_UP), 15)
        e2e.check_start_side(orders, "the orders list")
        e2e.click(card(e2e, PICKED_UP)[0])
        e2e.find("label", shown_as(f"#{REFERENCE}"), timeout=10, what=f"the details of #{REFERENCE}")
        e2e.find(name=re.compile(f"^{re.escape(AMOUNT)}\\b"), what=f"the amount to collect, {AMOUNT}")
        e2e.find("label", shown_as(t(e2e, CASH_ON_DELIVERY)), what="the payment method")
        e2e.find("label", shown_as(t(e2e, NOTIFY_BANNER)), what="the notice to notify the customer")
        e2e.check_language("My Orders with the order's details", allowed=LATIN_DATA)

    with e2e.step("Notify sets the order on its way"):
        e2e.click(e2e.find("button", t(e2e, NOTIFY), what="the notice's Notify"))
        e2e.wait(f"the card of {REFERENCE} on the way", lambda: card(e2e, ON_THE_WAY), 15)
        e2e.gone("label", shown_as(t(e2e, NOTIFY_BANNER)), timeout=10, what="the notice to notify gone")

    with e2e.step(f"Complete Order takes the customer's code {CUSTOMER_CODE}"):
        e2e.click(e2e.find("button", t(e2e, COMPLETE), what="the details' Complete Order"))
        dialog = e2e.find("dialog", timeout=10, what="the completion dialog")
        e2e.find("label", shown_as(t(e2e, OTP_TITLE)), within=dialog, what="the code step")
        confirm = e2e.find("button", t(e2e, CONFIRM), within=dialog, what="the code step's Confirm")
        if confirm.enabled:
            raise StepFailed("Confirm is enabled before any digit of the code")
        code = e2e.wait("the code field taking the keyboard",
                        lambda: next((n for n in e2e.find_all("text", within=dialog) if n.focused), None), 10)
        type_as_a_person(e2e, CUSTOMER_CODE)
        e2e.wait(f"the code field holding {CUSTOMER_CODE}", lambda: code.text() == CUSTOMER_CODE, 10)
        e2e.wait("Confirm enabled with the four digits", lambda: confirm.enabled, 5)
        e2e.check_language("the code step", allowed=LATIN_DATA, within=dialog)

    with e2e.step(f"the payment step asks for {AMOUNT}"):
        e2e.click(confirm)
        dialog = e2e.find("dialog", timeout=10, what="the completion dialog")
        e2e.find("label", shown_as(t(e2e, TOTAL)), timeout=10, within=dialog, what="the payment step's total")
        e2e.find(name=re.compile(f"^{re.escape(AMOUNT)}\\b"), within=dialog, what=f"the total {AMOUNT}")
        send = e2e.find("button", t(e2e, SEND), within=dialog, what="the payment step's Send")
        if send.enabled:
            raise StepFailed("Send is enabled before the customer's payment method is chosen")
        e2e.check_language("the payment step", allowed=LATIN_DATA, within=dialog)
        e2e.click(e2e.find("button", t(e2e, CASH), within=dialog, what="the payment step's Cash"))
        e2e.wait("Send enabled once Cash is chosen", lambda: send.enabled, 5)

    with e2e.step(f"Send completes {REFERENCE}, paid in cash"):
        e2e.click(send)
        e2e.wait("the completion dialog closed", lambda: not e2e.find_all("dialog"), 15)
        e2e.wait(f"the details of #{REFERENCE} showing it delivered", lambda: pane_status(e2e) == t(e2e, DELIVERED), 15)
        e2e.find("label", re.compile(f"^{MARKS}{re.escape(t(e2e, PAID))} · {re.escape(t(e2e, CASH))} · "),
                 what="the details saying the order was paid in cash")
        e2e.check_language("the delivered order's details", allowed=LATIN_DATA)

    with e2e.step(f"the scanner reads {SECTION_CODE} and the back-end takes the section's pick-up"):
        back_home(e2e)
        open_from_home(e2e, SCAN_ORDER)
        e2e.find("label", shown_as(t(e2e, READY_TO_SCAN)), timeout=15, what="the scanner page, ready")
        scan(e2e, SECTION_CODE)
        e2e.find("label", shown_as(t(e2e, SCAN_DONE)), timeout=15, what=f"the back-end's answer \"{t(e2e, SCAN_DONE)}\"", notice=True)

    with e2e.step(f"My Orders shows {ON_SITE_REFERENCE}, paid at the location, with {ON_SITE_AMOUNT} to collect"):
        e2e.click(e2e.find("button", t(e2e, CLOSE), what="the scanner page's Close"))
        open_from_home(e2e, MY_ORDERS)
        e2e.find(LIST, t(e2e, ORDERS_LIST), timeout=15, what="the orders list")
        # Below the fold: the driver looks it up by its reference.
        search = e2e.find("text", t(e2e, SEARCH_ORDERS), timeout=10, what="the list's search")
        e2e.click(search)
        e2e.wait("the search taking the keyboard", lambda: search.focused, 5)
        type_as_a_person(e2e, ON_SITE_REFERENCE)
        e2e.wait(f"the card of {ON_SITE_REFERENCE}", lambda: on_site_card(e2e), 15)
        e2e.click(on_site_card(e2e)[0])
        e2e.find("label", shown_as(f"#{ON_SITE_REFERENCE}"), timeout=10, what=f"the details of #{ON_SITE_REFERENCE}")
        e2e.check_language(f"the details of {ON_SITE_REFERENCE}", allowed=LATIN_DATA)

    with e2e.step(f"Collect Payment takes the {ON_SITE_AMOUNT} in cash"):
        e2e.click(e2e.find("button", t(e2e, COLLECT_PAYMENT), timeout=10, what="the details' Collect Payment"))
        dialog = e2e.find("dialog", timeout=10, what="the collect-payment dialog")
        e2e.find("label", shown_as(t(e2e, AMOUNT_TO_COLLECT)), within=dialog, what="the amount to collect")
        e2e.find(name=re.compile(f"^{re.escape(ON_SITE_AMOUNT)}\\b"), within=dialog, what=f"the amount {ON_SITE_AMOUNT}")
        confirm = e2e.find("button", t(e2e, CONFIRM_PAYMENT), within=dialog, what="the dialog's Confirm payment")
        if confirm.enabled:
            raise StepFailed("Confirm payment is enabled before the customer's payment method is chosen")
        e2e.check_language("the collect-payment dialog", allowed=LATIN_DATA, within=dialog)
        e2e.click(e2e.find("button", t(e2e, CASH), within=dialog, what="the dialog's Cash"))
        e2e.wait("Confirm payment enabled once Cash is chosen", lambda: confirm.enabled, 5)
        e2e.click(confirm)
        e2e.wait("the collect-payment dialog closed", lambda: not e2e.find_all("dialog"), 15)

    with e2e.step(f"Complete Order on the details' sub-orders completes section {SECTION_ID}, its cash in"):
        e2e.gone("button", t(e2e, COLLECT_PAYMENT), timeout=15, what="Collect Payment gone once paid")
        e2e.wait("the details counting 2 of 3 sections delivered", lambda: named(e2e, BEFORE_DONE), 15)
        complete = e2e.find("button", t(e2e, COMPLETE), timeout=10, what=f"section {SECTION_ID}'s Complete Order")
        if len(e2e.find_all("button", t(e2e, COMPLETE))) != 1:
            raise StepFailed("more than one Complete Order is offered for the one open section")
        banner = e2e.find("label", re.compile(f"^{MARKS}{re.escape(t(e2e, PAID))} · {re.escape(t(e2e, CASH))} · "),
                          what="the details saying the order was paid in cash")
        counted = e2e.wait("the status tabs' counts", lambda: dataset_counts(e2e), 10)
        into_view(e2e, complete, f"section {SECTION_ID}'s Complete Order", over=banner)
        e2e.click(complete)
        dialog = e2e.find("dialog", timeout=10, what="the confirmation")
        e2e.find("label", shown_as(t(e2e, CONFIRM_ACTION)), within=dialog, what="the confirmation's title")
        e2e.check_language("the section's confirmation", allowed=LATIN_DATA, within=dialog)
        e2e.click(e2e.find("button", t(e2e, COMPLETE), within=dialog, what="the confirmation's Complete Order"))
        e2e.wait("the confirmation closed", lambda: not e2e.find_all("dialog"), 15)
        e2e.wait("the details counting 3 of 3 sections delivered", lambda: named(e2e, SECTIONS_DONE), 15)
        e2e.gone("button", t(e2e, COMPLETE), timeout=10, what="no Complete Order left on the details")
        if named(e2e, BEFORE_DONE):
            raise StepFailed("the list or the details still count 2 of 3 sections delivered")
        # The back-end lists the on-site order whole: its section is no entry of its own.
        if dataset_counts(e2e) != counted:
            raise StepFailed(f"the list counts {dataset_counts(e2e)} after the section's completion, not {counted} "
                             "as before it and as the back-end lists them")
        if not on_site_card(e2e):
            raise StepFailed(f"the card of {ON_SITE_REFERENCE} went from the list")
        e2e.check_language(f"the details of {ON_SITE_REFERENCE}, all delivered", allowed=LATIN_DATA)

    with e2e.step(f"the back-end has section {SECTION_ID} completed once, paid in cash, the cash taken once"):
        logged = e2e.wait("the back-end's record of the section completed", lambda: completed_sections(e2e), 10)
        if logged != [(str(SECTION_ID), ON_SITE_REFERENCE, "yes", "cash", ON_SITE_AMOUNT)]:
            raise StepFailed(f"the back-end recorded {logged}, not section {SECTION_ID} of {ON_SITE_REFERENCE} "
                             f"completed once, paid in cash {ON_SITE_AMOUNT}")
        for route in ("POST:/api/driver/sub/upload/pod", "POST:/api/location/order/mark/as/paid"):
            if requests_to(e2e, route) != 1:
                raise StepFailed(f"the program sent {requests_to(e2e, route)} requests to {route}, not one")

    with e2e.step(f"the wallet holds the {COLLECTED} collected"):
        back_home(e2e)
        open_from_home(e2e, WALLET)
        wallet_shows(e2e, COLLECTED, SEEDED_ROWS + 2)

    with e2e.step(f"the transfer dialog takes the collector's code {COLLECTOR_CODE}"):
        e2e.click(e2e.find("button", t(e2e, TRANSFER), what="the wallet's Transfer"))
        dialog = e2e.find("dialog", t(e2e, TRANSFER_DIALOG), timeout=10, what="the transfer dialog")
        e2e.find("label", shown_as(t(e2e, SCAN_QR)), within=dialog, what="the transfer's code field title")
        field = e2e.wait("the code field taking the keyboard",
                         lambda: next((n for n in e2e.find_all("text", within=dialog) if n.focused), None), 10)
        button = e2e.find("button", t(e2e, TRANSFER), within=dialog, what="the dialog's Transfer")
        if button.enabled:
            raise StepFailed("the dialog's Transfer is enabled with no code")
        e2e.check_language("the transfer dialog", allowed=LATIN_DATA, within=dialog)
        type_as_a_person(e2e, COLLECTOR_CODE)
        e2e.wait(f"the code field holding {COLLECTOR_CODE}", lambda: field.text() == COLLECTOR_CODE, 10)
        e2e.wait("the dialog's Transfer enabled with the code", lambda: button.enabled, 5)

    with e2e.step("Transfer hands the cash over, though its answer comes back garbled"):
        # The back-end carries the hand-over out, then mangles its answer.
        e2e.backend.command("--garble-next", "/api/driver/wallet/collect")
        e2e.click(button)
        e2e.find("label", shown_as(t(e2e, TRANSFERRED)), timeout=15, what="the transfer's success", notice=True)
        e2e.check_language("the transfer's success", allowed=LATIN_DATA)

    with e2e.step("the wallet is empty after the hand-over, listed once"):
        e2e.click(e2e.find("button", t(e2e, BACK_TO_WALLET), what="the success's Back to wallet"))
        e2e.wait("the success closed", lambda: not e2e.find_all("dialog"), 10)
        wallet_shows(e2e, "0.00", SEEDED_ROWS + 3)

    with e2e.step("Log Out returns to the sign-in page"):
        back_home(e2e)
        log_out(e2e, who="the driver")

    with e2e.step("the program closes"):
        e2e.quit_program()
