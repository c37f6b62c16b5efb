#!/usr/bin/python3
"""Runs one scenario of tests/e2e/scenarios/ in one language; started by
scripts/e2e.sh inside the run's own X server and session bus."""

import argparse
import importlib.machinery
import types
import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from driver.run import Run, ScenarioFailed  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    for option in ("root", "build", "scenario", "lang", "out", "scratch"):
        parser.add_argument(f"--{option}", required=True)
    args = parser.parse_args()

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenarios", f"{args.scenario}.py")
    name = f"scenario_{args.scenario}"
    scenario = types.ModuleType(name)
    scenario.__file__ = path
    importlib.machinery.SourceFileLoader(name, path).exec_module(scenario)

    run = Run(args.root, args.build, args.scenario, args.lang, args.out, args.scratch)
    status = 0
    try:
        scenario.run(run)
        run.finish()
        print(f"e2e.{args.scenario}.{args.lang}: every step passed")
    except ScenarioFailed as failure:
        print(f"E2E FAILED e2e.{args.scenario}.{args.lang}: {failure}", file=sys.stderr)
        status = 1
    except Exception:
        # A fault of the scenario itself, outside any step.
        print(f"E2E FAILED e2e.{args.scenario}.{args.lang}: outside a step:", file=sys.stderr)
        traceback.print_exc()
        status = 1
    finally:
        run.close()
        with open(run.timings_path) as f:
            sys.stdout.write(f.read())
    return status


if __name__ == "__main__":
    sys.exit(main())
