#!/usr/bin/env python3
"""Reads ctest's JUnit results and the end-to-end runs' program logs. Prints
the failed tests that CI runs once more, space-separated and regex-escaped:
those whose only fault is LeakSanitizer's own tracer crashing at exit
(lsan_tracer_crashes.py) or a crash inside Qt's accessibility bridge under
the scenario's screen reader (e2e_qt_accessibility_crashes.py). With
--others, prints how many failed tests are of neither kind: a run with both
kinds and nothing else is still one whose every fault is of those kinds."""
import re
import sys
import xml.etree.ElementTree as ET

from e2e_qt_accessibility_crashes import qt_accessibility_only
from lsan_tracer_crashes import tracer_only

results, build = sys.argv[1], sys.argv[2]
cases = [c for c in ET.parse(results).getroot().findall("testcase") if c.get("status") == "fail"]
again = [c for c in cases if tracer_only(c) or qt_accessibility_only(c, build)]
if "--others" in sys.argv[3:]:
    print(len(cases) - len(again))
else:
    print(" ".join(re.escape(c.get("name")) for c in again))
