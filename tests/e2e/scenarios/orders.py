"""An order's life on a store terminal's orders board.

manager@demo.test signs in, chooses "Set up a location" and binds the shared
store device of Main branch, as the till's journey does. On the store home
the cashier opens Orders: the board lists the branch's orders a page at a
time (Next page shows the next ones, page 1 the first again). The back-end
places a new home-delivery order (kill -USR1, as a customer's checkout would)
and it appears on the board by itself, at the top, over the live link. Its
detail invites the availability check: Check Availability ticks its lines,
Confirm Order sends them and the order is being processed; Ready For Pickup
moves it on to wait for its driver. A second order, for store pickup, is
accepted whole and made ready; Complete Order takes the code its customer
received, and the order is complete. The detail's cards are titled in the run's language."""

import re
import signal

from driver.run import StepFailed

from scenarios._pages import BAR_BUTTONS, BRAND, DEMO, ORDERS, POINT_OF_SALE, home_button, in_run_language, sign_in, t
from scenarios.till import (ALL_SET, CONTINUE, DEVICE, DEVICE_NAME, MAIN_BRANCH, NEXT, SET_UP_LOCATION, SHARED, SUBMIT,
                            TO_DASHBOARD, name_and_submit, press, set_up_at_main_branch)

ORDERS_SEARCH = ("Search by order ID or customer name", "البحث برقم الطلب أو اسم العميل")
CHECK_AVAILABILITY = ("Check Availability", "التحقق من التوفر")
CHECK_HINT = ("Check if order items are available right now.", "تحقق من توفر عناصر الطلب.")
CONFIRM_ORDER = ("Confirm Order", "تأكيد الطلب")
SELECT_ALL = ("Select all", "تحديد الكل")
ORDER_CONFIRMED = ("Order Confirmed Successfully", "تم تأكيد الطلب بنجاح")
READY = ("Ready For Pickup", "جاهز للاستلام")
COMPLETE = ("Complete Order", "إكمال الطلب")
CONFIRM = ("Confirm", "تأكيد")
ACCEPT = ("Accept order", "قبول الطلب")
ORDER_ACCEPTED = ("Order Accepted", "تم قبول الطلب")
# The statuses the board's cards read, as the demo desk names them.
READY_STATUS = ("Ready for pickup", "جاهز للاستلام")
COMPLETE_STATUS = ("Complete", "مكتمل")
ORDER_COMPLETED = ("Order Successfully Completed", "تم إكمال الطلب بنجاح")
# The detail's cards, as the order's detail titles them.
CARDS = (("Order Items", "عناصر الطلب"), ("Financial Summary", "الملخص المالي"),
         ("Order Information", "معلومات الطلب"), ("Client Information", "بيانات العميل"),
         ("Driver Information", "معلومات السائق"))
PLACED = re.compile(r"zarvo_dev_backend: placed order (\d+)")
NEXT_PAGE = ("Next page", "الصفحة التالية")
FIRST_PAGE = ("1", "1")


def order_code(order_id):
    """The completion code the demo desk sends the customer of an order."""
    return str(1000 + (order_id * 7919) % 9000)


def placed_order(e2e):
    """The id of the order the back-end placed last, from its log."""
    with open(e2e.backend.log_path) as f:
        found = PLACED.findall(f.read())
    return int(found[-1]) if found else None


def order_rows(e2e):
    """The rows the board's lists (named Orders) show, day dividers left out."""
    rows = []
    for orders in e2e.find_all("list", t(e2e, ORDERS)):
        rows += [n for n in e2e.find_all("list item", within=orders) if n.name.startswith("#")]
    return rows


def row_of(e2e, reference):
    """The board's row of that order (its name begins with its reference)."""
    for row in order_rows(e2e):
        if row.name.startswith(reference + " ·"):
            return row
    return None


def rows_in_sight(e2e):
    """The references of the board's rows that show their middle."""
    refs = []
    for row in order_rows(e2e):
        x, y, w, h = row.extents()
        if w > 0 and h > 0 and e2e.clipped_by(row, x + w // 2, y + h // 2) is None:
            refs.append(row.name.split(" ·")[0])
    return refs


def shown(e2e, role, pair, timeout=15, what=None):
    """The first node of that role and name that shows its middle: the
    board keeps a second, folded copy of its panes for a narrow window."""
    name = t(e2e, pair)

    def one():
        for node in e2e.find_all(role, name):
            x, y, w, h = node.extents()
            if w > 0 and h > 0 and e2e.clipped_by(node, x + w // 2, y + h // 2) is None:
                return node
        return None

    node = e2e.wait(what or f"\"{name}\" shown", one, timeout)
    node.refind = one
    return node


def press_shown(e2e, pair, timeout=20):
    button = shown(e2e, "button", pair, timeout)
    e2e.wait(f"\"{t(e2e, pair)}\" enabled", lambda: button.enabled, 15)
    e2e.click(button)


def run(e2e):
    e2e.start_backend()
    with e2e.step("sign-in page on a fresh device"):
        in_run_language(e2e)
    with e2e.step("the manager signs in: the mode choice"):
        landed, _ = sign_in(e2e, "manager@demo.test")
        if landed != "mode choice":
            raise StepFailed(f"the manager landed on the {landed}, not on the mode choice")
    with e2e.step("Set up a location: the tenant, the shared store device, Main branch"):
        set_up_at_main_branch(e2e, SHARED)
    with e2e.step("the device's name, Submit: the device is bound, the store home"):
        name_and_submit(e2e, DEVICE)
        e2e.find("label", t(e2e, ALL_SET), timeout=30, what="the success")
        press(e2e, TO_DASHBOARD)
        e2e.wait("the store home", lambda: bool(e2e.find_all("button", t(e2e, POINT_OF_SALE))), 30)
    with e2e.step("Orders: the board lists the branch's orders"):
        e2e.click(home_button(e2e, ORDERS))
        e2e.find("text", t(e2e, ORDERS_SEARCH), timeout=30, what="the orders search")
        e2e.wait("the board's first orders", lambda: len(order_rows(e2e)) >= 2, 30)
        e2e.check_language("the orders board", allowed=[BRAND, BAR_BUTTONS, re.compile(r"#ZR-\d+"),
                                                        re.compile(r"^[\d\s:.,%()+\-]*$"), re.compile(r"[A-Za-z]+ Al-")])
    with e2e.step("Next page: the board's next orders, then page 1 again"):
        first = e2e.wait("the first page's rows in sight", lambda: rows_in_sight(e2e) or None, 15)
        press_shown(e2e, NEXT_PAGE)
        e2e.wait("the second page's rows",
                 lambda: rows_in_sight(e2e) and not set(rows_in_sight(e2e)) & set(first), 20)
        press_shown(e2e, FIRST_PAGE)
        e2e.wait("the first page again", lambda: rows_in_sight(e2e)[:1] == first[:1], 20)
    with e2e.step("kill -USR1: the back-end places an order and the board shows it by itself"):
        before = placed_order(e2e)
        e2e.backend.process.send_signal(signal.SIGUSR1)
        order_id = e2e.wait("the back-end placing the order",
                            lambda: placed_order(e2e) if placed_order(e2e) != before else None, 15)
        reference = f"#ZR-{order_id}"
        row = e2e.wait(f"{reference} on the board", lambda: row_of(e2e, reference), 20)
    with e2e.step("the new order's detail invites the check: Check Availability ticks its lines"):
        e2e.click(row)
        shown(e2e, None, CHECK_HINT, what="the availability hint")
        # The cards further down lie below the pane's fold.
        for card in CARDS:
            e2e.find(name=t(e2e, card), what=f"the detail's \"{t(e2e, card)}\" card")
        press_shown(e2e, CHECK_AVAILABILITY)
        shown(e2e, None, SELECT_ALL, what="the check's Select all")
    with e2e.step("Confirm Order: the order is confirmed and being processed"):
        press_shown(e2e, CONFIRM_ORDER)
        e2e.find("label", t(e2e, ORDER_CONFIRMED), timeout=20, what="the confirmation")
        shown(e2e, "button", READY, 20)
    with e2e.step("Ready For Pickup: the delivery order waits for its driver"):
        press_shown(e2e, READY)
        e2e.wait(f"{reference} ready for pickup on the board",
                 lambda: (row_of(e2e, reference) is not None
                          and row_of(e2e, reference).name.startswith(f"{reference} · {t(e2e, READY_STATUS)}")), 20)
    with e2e.step("kill -USR1 again: a store-pickup order, accepted whole"):
        before = order_id
        e2e.backend.process.send_signal(signal.SIGUSR1)
        pickup_id = e2e.wait("the back-end placing the second order",
                             lambda: placed_order(e2e) if placed_order(e2e) != before else None, 15)
        pickup = f"#ZR-{pickup_id}"
        e2e.click(e2e.wait(f"{pickup} on the board", lambda: row_of(e2e, pickup), 20))
        press_shown(e2e, ACCEPT)
        e2e.find("label", t(e2e, ORDER_ACCEPTED), timeout=20, what="the acceptance")
        press_shown(e2e, READY)
        # The step has landed once the board reads the order as ready: one
        # operation runs on an order at a time.
        e2e.wait(f"{pickup} ready for pickup on the board",
                 lambda: (row_of(e2e, pickup) is not None
                          and row_of(e2e, pickup).name.startswith(f"{pickup} · {t(e2e, READY_STATUS)}")), 20)
    with e2e.step("Complete Order: the customer's code completes the pickup"):
        press_shown(e2e, COMPLETE)
        dialog = e2e.find("dialog", timeout=15, what="the completion")
        e2e.wait("the completion taking its code", lambda: e2e.focused() is not None, 10)
        e2e.type(order_code(pickup_id))
        confirm = e2e.find("button", t(e2e, CONFIRM), within=dialog, what="the completion's Confirm")
        e2e.wait("Confirm enabled", lambda: confirm.enabled, 10)
        e2e.click(confirm)
        e2e.find("label", t(e2e, ORDER_COMPLETED), timeout=20, what="the completion's success")
        e2e.gone("dialog", timeout=20, what="the completion closed")
        e2e.wait(f"{pickup} delivered on the board",
                 lambda: (row_of(e2e, pickup) is not None
                          and row_of(e2e, pickup).name.startswith(f"{pickup} · {t(e2e, COMPLETE_STATUS)}")), 20)
    with e2e.step("the program closes"):
        e2e.quit_program()
