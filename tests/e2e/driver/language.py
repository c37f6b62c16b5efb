"""Whether a text an Arabic page shows is left in English: the rule the
end-to-end checks and the screenshot tool's --check-language share.

A text with an Arabic letter is Arabic. Otherwise the Latin an Arabic page
may show (codes, numbers, units, addresses, brand names: latin_allowed.txt,
read by both) is taken out of it, and any Latin letter left is English.
Direction marks are left out first."""

import os
import re

ARABIC = re.compile(r"[\u0600-\u06FF\u0750-\u077F\uFB50-\uFDFF\uFE70-\uFEFF]")
LATIN = re.compile(r"[A-Za-z]")
# Direction marks around a text say nothing of its language.
BIDI_MARKS = re.compile("[\u200e\u200f\u061c\u202a-\u202e\u2066-\u2069]")
ALLOWED_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "latin_allowed.txt")


def _read_allowed(path=ALLOWED_FILE):
    patterns = []
    with open(path, encoding="utf-8") as listed:
        for line in listed:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            kind, tab, pattern = line.partition("\t")
            if not tab:
                raise ValueError(f"{path}: a line without its kind and pattern: {line!r}")
            patterns.append(re.compile(pattern))
    return tuple(patterns)


ALLOWED_LATIN = _read_allowed()


def latin_only(text):
    """True when `text`, on an Arabic page, is Latin prose: no Arabic letter,
    and Latin letters left once the allowed Latin is taken out."""
    left = BIDI_MARKS.sub("", text).strip()
    if ARABIC.search(left):
        return False
    for allowed in ALLOWED_LATIN:
        left = allowed.sub(" ", left)
    return bool(LATIN.search(left))
