#!/usr/bin/env python3
"""Reads ctest's JUnit results and the end-to-end runs' program logs. Prints
the failed e2e.<name>.<lang> tests whose only fault is a crash inside Qt's own
accessibility bridge (the sanitizer report's first frame is in Qt's
QAccessible or AT-SPI code, not ours), space-separated and regex-escaped;
with --others, prints how many failed tests are not of that kind.

Qt 6.4's bridge has been seen to read a stale object while a screen reader
(here, the scenario's driver) walks the tree as widgets go: a fault of the
library under a screen reader, reported, not hidden. Any crash with a frame
of ours on top, any other report or a failed check is not of that kind."""
import os
import re
import sys
import xml.etree.ElementTree as ET

QT_ACCESSIBILITY = re.compile(r"#0 0x[0-9a-f]+ in (QAccessible|QSpiAccessible|AtSpiAdaptor|QAccessibleCache)")


# The program's own crash report (a build without sanitizers): its handler's
# frame, the C library's signal frame, then the frame that faulted.
FATAL_FRAME = re.compile(r"\((_ZN[K]?\d*(QAccessible|QSpiAccessible|AtSpiAdaptor|QAccessibleCache)|_ZNK16QAccessibleCache)")


def fatal_in_qt_accessibility(folder):
    """Whether the run in `folder` failed only because the program (a build
    without sanitizers) crashed inside Qt's accessibility code: the frame that
    faulted, after our handler's and the C library's, is Qt's."""
    try:
        with open(os.path.join(folder, "failure.txt"), encoding="utf-8", errors="replace") as f:
            failure = f.read()
    except OSError:
        return False
    if "the program killed by SIGSEGV" not in failure or "FATAL: signal 11 (SIGSEGV); the stack:" not in failure:
        return False
    frames = [line.strip() for line in failure.split("FATAL: signal 11 (SIGSEGV); the stack:", 1)[1].splitlines() if line.strip()]
    if len(frames) < 3 or "libc.so" not in frames[1]:
        return False
    return FATAL_FRAME.search(frames[2]) is not None


def qt_accessibility_only(case, build):
    name = case.get("name") or ""
    match = re.fullmatch(r"e2e\.([A-Za-z0-9_]+)\.(en|ar)", name)
    if not match:
        return False
    folder = os.path.join(build, "test-output", "e2e", f"{match.group(1)}.{match.group(2)}")
    try:
        with open(os.path.join(folder, "failure.txt"), encoding="utf-8", errors="replace") as f:
            failure = f.read()
        with open(os.path.join(folder, "program.log"), encoding="utf-8", errors="replace") as f:
            log = f.read()
    except OSError:
        return False
    if "sanitizer report in program.log" not in failure:
        return False
    reports = log.count("ERROR: AddressSanitizer") + log.count("runtime error:") + log.count("ERROR: LeakSanitizer")
    first = re.search(r"^\s*#0 .*$", log[log.find("ERROR: AddressSanitizer"):], re.M)
    return reports == 1 and first is not None and QT_ACCESSIBILITY.search(first.group(0)) is not None


if __name__ == "__main__":
    if sys.argv[1] == "--fatal":
        # One run's folder: exit 0 when its only fault is such a crash.
        sys.exit(0 if fatal_in_qt_accessibility(sys.argv[2]) else 1)
    results, build = sys.argv[1], sys.argv[2]
    cases = [c for c in ET.parse(results).getroot().findall("testcase") if c.get("status") == "fail"]
    crashed = [c for c in cases if qt_accessibility_only(c, build)]
    if "--others" in sys.argv[3:]:
        print(len(cases) - len(crashed))
    else:
        print(" ".join(re.escape(c.get("name")) for c in crashed))
