#!/usr/bin/env python3
"""Where a build's time went, from its .ninja_log: the summed step time of each kind of
step and the slowest steps. Step times are wall times of each step, so on a loaded
machine they run high; compare shares and CPU-seconds, not one machine's seconds with
another's.

    scripts/build_costs.py [build folder or .ninja_log] [--top N]
"""
import argparse
import os
import re
import sys

# The first pattern an output matches names its kind of step.
KINDS = [
    ("compiled QML views (qmlcachegen C++)", re.compile(r"\.rcc/qmlcache/.*\.o$|nimbrel_views\.dir/Unity/.*\.o$")),
    ("qmlcachegen and other QML tools", re.compile(r"\.rcc/qmlcache/|qmltyperegistrations|\.qmltypes$|_qmlcache_loader")),
    ("precompiled headers", re.compile(r"cmake_pch\.hxx\.(gch|pch)$")),
    ("moc collections", re.compile(r"_autogen/.*\.o$")),
    ("moc and rcc runs", re.compile(r"_autogen/|\.rcc/|qrc_")),
    ("station units", re.compile(r"^src/.*\.o$")),
    ("test units", re.compile(r"^tests/.*\.o$")),
    ("tool and benchmark units", re.compile(r"^(tools|bench)/.*\.o$")),
    ("static libraries", re.compile(r"\.a$")),
    ("links", re.compile(r"^(src/nimbrel|tests/.*/tst_[^/.]+|bench/.*/bench_[^/.]+|tools/[^/.]+)$")),
]
OTHER = "other (code generators, copies, CMake)"


def read_steps(log):
    """One (seconds, first output) per build step of the latest build of each output."""
    latest = {}
    with open(log) as f:
        if not f.readline().startswith("# ninja log"):
            sys.exit(f"{log}: not a ninja log")
        for line in f:
            start, end, _, output, command = line.rstrip("\n").split("\t")
            latest[output] = (int(start), int(end), command)
    steps = {}
    for output, key in latest.items():
        steps.setdefault(key, []).append(output)
    return [((end - start) / 1000.0, relative(outputs)) for (start, end, _), outputs in steps.items()]


def relative(outputs):
    # Ninja logs some outputs by absolute path too; the relative one names the step.
    names = sorted(outputs, key=lambda o: (o.startswith("/"), len(o)))
    return names[0]


def kind_of(output):
    for name, pattern in KINDS:
        if pattern.search(output):
            return name
    return OTHER


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--top", type=int, default=20)
    args = parser.parse_args()
    log = args.build if os.path.isfile(args.build) else os.path.join(args.build, ".ninja_log")
    steps = read_steps(log)
    total = sum(seconds for seconds, _ in steps) or 1.0

    kinds = {}
    for seconds, output in steps:
        count, summed = kinds.get(kind_of(output), (0, 0.0))
        kinds[kind_of(output)] = (count + 1, summed + seconds)
    print(f"{len(steps)} steps, {total / 60:.1f} min summed step time")
    print(f"{'kind':44} {'steps':>6} {'min':>7} {'share':>6}")
    for name, (count, summed) in sorted(kinds.items(), key=lambda item: -item[1][1]):
        print(f"{name:44} {count:6} {summed / 60:7.1f} {100 * summed / total:5.1f}%")

    print(f"\nslowest {args.top} steps (s):")
    for seconds, output in sorted(steps, reverse=True)[: args.top]:
        print(f"{seconds:8.1f}  {output}")


if __name__ == "__main__":
    main()
