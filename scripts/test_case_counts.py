#!/usr/bin/env python3
"""Reads ctest's JUnit results and each test program's own gtest results
(<build>/test-output/gtest/<test>.xml, written as the program runs) and says
how many tests and test cases ran. Every test that did not run is listed: a
ctest test skipped or not run, and a program's case that was skipped or
disabled. (A program that stopped before gtest wrote its results has already
failed in ctest; it counts among the other tests here.)

Exit 1 when anything did not run or nothing ran at all: under CI a skipped
check is a check that did not happen.

    test_case_counts.py <ctest-junit.xml> <build folder>
"""
import os
import sys
import xml.etree.ElementTree as ET


def gtest_cases(path):
    """(ran, not run: [(name, why)]) of one program's gtest results."""
    root = ET.parse(path).getroot()
    ran, notrun = 0, []
    for case in root.iter("testcase"):
        name = f"{case.get('classname')}.{case.get('name')}"
        if case.get("status") == "notrun":
            notrun.append((name, "disabled"))
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            notrun.append((name, "skipped"))
        else:
            ran += 1
    return ran, notrun


def main(junit, build):
    tests = ET.parse(junit).getroot().findall("testcase")
    gtest_dir = os.path.join(build, "test-output", "gtest")
    programs = cases = own = others = 0
    notrun = []
    for test in tests:
        name = test.get("name")
        status = test.get("status")
        if status not in ("run", "fail"):
            skipped = test.find("skipped")
            out = (test.findtext("system-out") or "").strip().splitlines()
            why = next((line for line in reversed(out) if "SKIPPED" in line or "skip" in line.lower()), "")
            message = skipped.get("message") if skipped is not None else status
            notrun.append((name, f"{message} {why}".strip()))
            continue
        results = os.path.join(gtest_dir, f"{name}.xml")
        if not os.path.exists(results):
            # area.name.Suite.Case: one case of a program that runs a
            # process per case (EACH_CASE).
            if name.count(".") >= 3:
                own += 1
            else:
                others += 1
            continue
        programs += 1
        ran, left = gtest_cases(results)
        cases += ran
        notrun.extend((f"{name}: {case}", why) for case, why in left)
    for name, why in notrun:
        print(f"  not run: {name} ({why})", file=sys.stderr)
    print(f"{len(tests)} tests: {programs} test programs with {cases} cases run, {own} cases run in a process "
          f"each, {others} other tests ({cases + own + others} in all); {len(notrun)} not run", file=sys.stderr)
    return 1 if notrun or not tests else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
