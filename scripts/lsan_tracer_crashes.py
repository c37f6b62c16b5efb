#!/usr/bin/env python3
"""Reads ctest's JUnit results. Prints the failed tests whose every case (or
every scenario step) passed and whose only fault is LeakSanitizer's own
tracer crashing at exit (space-separated, regex-escaped); with --others,
prints how many failed tests are not of that kind."""
import re
import sys
import xml.etree.ElementTree as ET

TRACER = "LeakSanitizer has encountered a fatal error"
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer: detected", "runtime error:", "[  FAILED  ]")
# An end-to-end scenario whose steps passed until the program, asked to
# close (at the end, or mid-scenario to be started again), ended in the
# tracer's crash (tests/e2e/driver: quit_program). Run again, the whole
# scenario must pass.
E2E_TRACER = re.compile(r'^E2E FAILED \S+: step \d+ "[^"]*" failed: the program killed by SIGABRT '
                        r"when asked to close: " + re.escape(TRACER), re.M)


def tracer_only(case):
    out = case.findtext("system-out") or ""
    if any(r in out for r in REPORTS):
        return False
    return TRACER in out and ("[  PASSED  ]" in out or E2E_TRACER.search(out) is not None)


if __name__ == "__main__":
    cases = [c for c in ET.parse(sys.argv[1]).getroot().findall("testcase") if c.get("status") == "fail"]
    crashed = [c for c in cases if tracer_only(c)]
    if "--others" in sys.argv[2:]:
        print(len(cases) - len(crashed))
    else:
        print(" ".join(re.escape(c.get("name")) for c in crashed))
