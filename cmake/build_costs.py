#!/usr/bin/env python3
"""What a build's steps cost, from its .ninja_log.

    build_costs.py BUILD_DIR [--since FILE] [--top N] [--layers]

Sums the time of every step logged (a step with several outputs counts once)
by what it built: the library's compiles (by layer with --layers), its link,
the tests' compiles and links, the tools', the host's and the benchmarks',
and the generators (moc, rcc, precompiled headers). A unity batch's time is
shared among the sources it includes, by their size. Each step runs on one
core, so its time is its CPU time (less where the machine was busier than
the build's cores). With --since, only the steps not already in FILE (an
earlier copy of the log) count: what one run built.
"""
import argparse
import os
import re
import sys
from collections import Counter


def read_log(path):
    steps = {}
    with open(path) as log:
        for line in log:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 5:
                continue
            start, end, _mtime, output, digest = parts
            key = (start, end, digest)
            if key in steps:
                steps[key][1].append(output)
            else:
                steps[key] = [int(end) - int(start), [output], line]
    return steps


def layer_of(source):
    """The library's layer of a source path under src/app/."""
    parts = source.split("/")
    if parts[0] == "features" and len(parts) > 1:
        return "library: features/" + parts[1]
    if parts[0] in ("core", "ui", "app_setup"):
        return "library: " + parts[0]
    return "library: root"


def unity_sources(build, obj):
    """The sources a unity batch object was compiled from, with their sizes."""
    cxx = os.path.join(build, obj[: -len(".o")])
    found = []
    try:
        with open(cxx) as batch:
            for line in batch:
                m = re.match(r'#include "(.*)"', line)
                if m:
                    path = m.group(1)
                    try:
                        size = os.path.getsize(path)
                    except OSError:
                        size = 1
                    found.append((path, size))
    except OSError:
        pass
    return found


def src_app_relative(path):
    m = re.search(r"(?:^|/)src/app/(.*)$", path)
    return m.group(1) if m else None


def kind_of(build, output, layers):
    """[(what, share)] for one step's first output."""
    o = output
    if o.endswith((".pch", ".gch")):
        return [("generators: precompiled headers", 1.0)]
    if "_autogen" in o or o.endswith(("mocs_compilation.cpp", ".moc")) or "/qrc_" in o:
        if o.endswith(".o") and "qrc_" in o:
            return [("library: resources", 1.0)] if "app.dir" in o else [("generators: moc and rcc", 1.0)]
        if o.endswith(".o") and "mocs_compilation" in o:
            if "/app.dir/" in o:
                return [("library: moc", 1.0)] if layers else [("library", 1.0)]
            return [(area_of_target(o) + " (moc)", 1.0)]
        return [("generators: moc and rcc", 1.0)]
    if not o.endswith(".o"):
        if o.startswith("data/app") or o == "data/app.so":
            return [("library link", 1.0)]
        if o.startswith("tests/"):
            return [("tests: links", 1.0)]
        if o.startswith(("bench/",)):
            return [("benchmarks: links", 1.0)]
        if o.startswith("tools/") or o in ("zarvo_screenshots",):
            return [("tools: links", 1.0)]
        if o in ("zarvo_desk",) or o.startswith("src/host/"):
            return [("host: links", 1.0)]
        return [("other", 1.0)]
    if "/app.dir/" in o:
        if not layers:
            return [("library", 1.0)]
        if "/Unity/" in o:
            sources = unity_sources(build, o)
            total = sum(s for _, s in sources) or 1
            shares = Counter()
            for path, size in sources:
                rel = src_app_relative(path)
                shares[layer_of(rel) if rel else "library: generated"] += size / total
            return list(shares.items()) or [("library: unity", 1.0)]
        rel = o.split("/app.dir/", 1)[1]
        if rel.startswith(("generated", "__")):
            return [("library: generated", 1.0)]
        return [(layer_of(rel), 1.0)]
    return [(area_of_target(o), 1.0)]


def area_of_target(o):
    if o.startswith("tests/CMakeFiles/zarvo_dev_backend_lib.dir/"):
        return "tools: compiles (dev back-end)"
    if o.startswith("tests/"):
        return "tests: compiles"
    if o.startswith("bench/"):
        return "benchmarks: compiles"
    if o.startswith("tools/"):
        return "tools: compiles"
    if o.startswith("src/host/"):
        return "host: compiles"
    return "other"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--since")
    ap.add_argument("--top", type=int, default=10)
    ap.add_argument("--layers", action="store_true")
    ap.add_argument("--title", default="")
    a = ap.parse_args()
    log = os.path.join(a.build, ".ninja_log")
    if not os.path.exists(log):
        print(f"(no .ninja_log in {a.build})")
        return 0
    steps = read_log(log)
    if a.since and os.path.exists(a.since):
        with open(a.since) as f:
            earlier = set(f)
        steps = {k: v for k, v in steps.items() if v[2] not in earlier}
    by = Counter()
    count = Counter()
    for ms, outputs, _ in steps.values():
        for what, share in kind_of(a.build, outputs[0], a.layers):
            by[what] += ms * share / 1000
            count[what] += share
    total = sum(ms for ms, _, _ in steps.values()) / 1000
    title = f" {a.title}" if a.title else ""
    print(f"==== build{title}: {len(steps)} steps, {total:.0f} s (sum of .ninja_log step times)")
    for what, s in sorted(by.items(), key=lambda kv: -kv[1]):
        print(f"  {what:<36} {s:8.0f} s  {count[what]:7.1f} steps")
    if a.top:
        print(f"==== the {a.top} most expensive steps{title}")
        ranked = sorted(steps.values(), key=lambda v: -v[0])[: a.top]
        for ms, outputs, _ in ranked:
            print(f"  {ms / 1000:8.1f} s  {outputs[0]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
