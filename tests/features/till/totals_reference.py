"""Exact decimal reference for the till's sale totals.

Reads cases as JSON on stdin and prints, per case, the figures a sale must
show: each line's subtotal, discount, net and VAT, the sale's subtotal,
discount total, VAT (one rounding per rate) and total, and for the tenders
what remains, the change and the tenders as stored (cash capped at what is
due). Amounts are decimal texts with two places; rounding is half away
from zero. Prices are the decimals they are written as.
"""
import json
import sys
from decimal import Decimal, ROUND_HALF_UP

CENT = Decimal("0.01")


def money(value):
    return value.quantize(CENT, rounding=ROUND_HALF_UP)


def rate_of(value):
    rate = Decimal(str(value))
    if rate <= 0:
        return Decimal(0)
    return rate * 100 if rate < 1 else rate


def main():
    cases = json.load(sys.stdin)
    out = []
    for case in cases:
        lines = []
        buckets = {}
        order = []
        for line in case["lines"]:
            subtotal = money(Decimal(str(line["price"])) * line["quantity"])
            percent = min(max(Decimal(str(line["discount"])), Decimal(0)), Decimal(100))
            discount = min(max(money(subtotal * percent / 100), Decimal(0)), subtotal)
            net = subtotal - discount
            rate = rate_of(line["rate"])
            vat = money(net * rate / 100)
            lines.append({"subtotal": str(subtotal), "discount": str(discount), "net": str(net), "vat": str(vat)})
            key = money(rate)
            if key not in buckets:
                buckets[key] = Decimal(0)
                order.append(key)
            buckets[key] += net
        subtotal = sum((Decimal(l["subtotal"]) for l in lines), Decimal(0))
        discount = sum((Decimal(l["discount"]) for l in lines), Decimal(0))
        vat = sum((money(buckets[k] * k / 100) for k in order), Decimal(0))
        total = subtotal - discount + vat
        tendered = [money(Decimal(str(t["amount"]))) for t in case["tenders"]]
        remaining = total - sum(tendered, Decimal(0))
        due = total
        stored = []
        for t, amount in zip(case["tenders"], tendered):
            if t["method"] == "Cash":
                amount = max(min(amount, due), Decimal(0))
            due -= amount
            stored.append(str(amount))
        out.append({
            "lines": lines,
            "subtotal": str(money(subtotal)),
            "discount": str(money(discount)),
            "vat": str(money(vat)),
            "total": str(money(total)),
            "remaining": str(money(remaining)),
            "change": str(money(max(-remaining, Decimal(0)))),
            "stored": stored,
        })
    json.dump(out, sys.stdout)


main()
