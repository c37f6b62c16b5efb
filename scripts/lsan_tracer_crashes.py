#!/usr/bin/env python3
"""Reads ctest's JUnit results. Prints the failed tests whose every case
passed and whose only fault is LeakSanitizer's own tracer crashing at exit
(space-separated, regex-escaped); with --others, prints how many failed tests
are not of that kind."""
import re
import sys
import xml.etree.ElementTree as ET

TRACER = "LeakSanitizer has encountered a fatal error"
REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer: detected", "runtime error:", "[  FAILED  ]")


def tracer_only(case):
    out = case.findtext("system-out") or ""
    return TRACER in out and "[  PASSED  ]" in out and not any(r in out for r in REPORTS)


cases = [c for c in ET.parse(sys.argv[1]).getroot().findall("testcase") if c.get("status") == "fail"]
crashed = [c for c in cases if tracer_only(c)]
if "--others" in sys.argv[2:]:
    print(len(cases) - len(crashed))
else:
    print(" ".join(re.escape(c.get("name")) for c in crashed))
