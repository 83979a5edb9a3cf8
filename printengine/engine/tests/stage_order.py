#!/usr/bin/env python3
"""The engine's stages keep their order on the built libraries.

Each row of the stage table (written by the build) names a stage, its
static library and the libraries it links, lowest stage first; the last
row is the exports' objects on top of every stage. The check
fails when a stage links a stage above it (two stages depending on each
other is one case of it), when a stage's objects call a function that only
a stage above it defines (a static library may leave that call open for the
final link to close), and when a stage below ui links Qt Widgets or calls
into it.
"""
import subprocess
import sys

WIDGET_STAGE = "ui"
WIDGET_LIBRARIES = ("Qt6::Widgets", "platform_ui")


def symbols(archive, *options):
    out = subprocess.run(["nm", "-A", "--no-sort", *options, archive], capture_output=True, text=True, check=True)
    found = {}
    for line in out.stdout.splitlines():
        place, _, rest = line.rpartition(": ") if ": " in line else ("", "", line)
        fields = rest.split()
        if len(fields) >= 2:
            found.setdefault(fields[-1], place.rsplit(":", 1)[-1] if place else archive)
    return found


def defined(files):
    found = {}
    for f in files:
        found.update(symbols(f, "--defined-only", "--extern-only"))
    return found


def undefined(files):
    found = {}
    for f in files:
        found.update(symbols(f, "--undefined-only"))
    return found


def main(table, widgets_library):
    stages = []
    for line in open(table, encoding="utf-8"):
        if line.strip():
            name, archive, links = (line.rstrip("\n").split("\t") + [""])[:3]
            stages.append((name, archive.split(","), [l for l in links.split(",") if l]))
    order = {name: i for i, (name, _, _) in enumerate(stages)}
    faults = []

    for name, _, links in stages:
        for link in links:
            other = link.removeprefix("printengine_")
            if link.startswith("printengine_") and other in order and order[other] >= order[name]:
                faults.append(f"{name} links {link}, which is not below it")
            if order[name] < order[WIDGET_STAGE] and link in WIDGET_LIBRARIES:
                faults.append(f"{name} links {link}: only {WIDGET_STAGE} may link Qt Widgets")

    owner = {}
    for name, archive, _ in stages:
        for symbol in defined(archive):
            owner.setdefault(symbol, name)
    widget_symbols = set(
        subprocess.run(["nm", "-D", "--defined-only", widgets_library], capture_output=True, text=True,
                       check=True).stdout.split())
    widget_symbols = {s.split("@")[0] for s in widget_symbols}
    for name, archive, _ in stages:
        for symbol, member in undefined(archive).items():
            above = owner.get(symbol)
            if above is not None and order[above] > order[name]:
                faults.append(f"{name} ({member}) calls {symbol} of {above}, a stage above it")
            if order[name] < order[WIDGET_STAGE] and symbol in widget_symbols:
                faults.append(f"{name} ({member}) calls {symbol} of Qt Widgets")

    for fault in faults:
        print(fault)
    print(f"{len(stages)} stages checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
