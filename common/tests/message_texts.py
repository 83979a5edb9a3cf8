#!/usr/bin/env python3
"""Lists every message number a source shows that the catalogue
(common/catalogue.cpp) has no text for: the user would read only
"(メッセージ番号 n)" and not what was refused.

    message_texts.py CATALOGUE DIR...            exit 1 when one is found
    message_texts.py --expect N CATALOGUE FILE   exit 0 when exactly N are
                                                 found (the check's own test)

A number counts as shown when it is a message constant (kMsg... = n), the
number handed straight to a message call (error, confirm, ErrorMessage...,
ConfirmMessage...), or the value of the constant handed to one (the
constant's definition in the same file, else anywhere). Tests are not
judged, nor the plug-ins, whose texts travel with them. Comments are not
judged."""
import os
import re
import sys

ENTRY = re.compile(r"\{\s*(\d+)\s*,")
CONSTANT = re.compile(r"\bkMsg\w*\s*=\s*(\d{5})\b")
CALL = re.compile(r"\b(?:error|confirm|ErrorMessage\w*|ConfirmMessage\w*)\s*\(\s*(?:[\w:.>-]+\s*,\s*)?(\d{5})\b")
NAMED_CALL = re.compile(
    r"\b(?:error|confirm|ErrorMessage\w*|ConfirmMessage\w*)\s*\(\s*(?:[\w:.>-]+\s*,\s*)?(k[A-Z]\w*)\b")
DEFINITION = re.compile(r"\b(k[A-Z]\w*)\s*=\s*(\d{5})\b")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
SKIPPED = {"tests", "plugins", ".git"}


def texted(catalogue):
    with open(catalogue, encoding="utf-8") as f:
        return {int(n) for n in ENTRY.findall(COMMENT.sub("", f.read()))}


def sources(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs[:] = [d for d in dirs if d not in SKIPPED and not d.startswith("build")]
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(folder, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return COMMENT.sub("", f.read())


def shown(path, text, everywhere):
    for pattern in (CONSTANT, CALL):
        for m in pattern.finditer(text):
            yield text.count("\n", 0, m.start()) + 1, int(m.group(1))
    here = dict(DEFINITION.findall(text))
    for m in NAMED_CALL.finditer(text):
        value = here.get(m.group(1), everywhere.get(m.group(1)))
        if value is not None:
            yield text.count("\n", 0, m.start()) + 1, int(value)


def main(argv):
    expect = None
    if argv[:1] == ["--expect"]:
        expect, argv = int(argv[1]), argv[2:]
    have = texted(argv[0])
    found = 0
    texts = {path: read(path) for path in sources(argv[1:])}
    everywhere = {}
    for text in texts.values():
        everywhere.update(DEFINITION.findall(text))
    for path, text in texts.items():
        for line, number in shown(path, text, everywhere):
            if number in have:
                continue
            found += 1
            if expect is None:
                print(f"{path}:{line}: message {number} has no text in the catalogue; add one that says what was "
                      "refused and why")
    if expect is not None:
        if found != expect:
            print(f"found {found} numbers without a text, expected {expect}")
        return 0 if found == expect else 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
