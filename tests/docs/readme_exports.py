#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The README's exporter examples run as they stand, without a word.

Every command line of the README's code blocks that begins with
"travero-export" (continued by a backslash) is run on the field guide's
Hollow Lot, WOODLOT.TRV, which the guide's session typed into the program
leaves; each must name that survey, end with status 0, write something (to
its -o file, or to the file its "> FILE" names) and say nothing on
standard error: a warning there (a plan taken as true north when it is the
compass's, seven digits that lose a fraction) is a fault of the example.

    readme_exports.py TRAVERO TRAVERO_EXPORT DOCS_DIR README
"""
import os
import shlex
import subprocess
import sys
import tempfile

import field_guide_example as guide

SURVEY = "WOODLOT.TRV"


def commands(lines):
    """Each example's words, with the line it begins on."""
    found = []
    for i, line in enumerate(lines):
        if line.startswith("    travero-export "):
            first = i
            words = line.strip()
            while words.endswith("\\"):
                i += 1
                words = words[:-1] + lines[i].strip()
            found.append((first + 1, shlex.split(words)))
    return found


def run(exporter, words, work, environment):
    """The status, standard error and what the command wrote."""
    arguments = words[1:]
    target = None
    if ">" in arguments:
        at = arguments.index(">")
        arguments, target = arguments[:at], arguments[at + 1]
    elif "-o" in arguments:
        target = arguments[arguments.index("-o") + 1]
    path = os.path.join(work, target) if target and target != "-" else None
    if path and os.path.isfile(path) and target != SURVEY:
        os.remove(path)  # what an earlier example wrote there is not this one's
    done = subprocess.run([os.path.abspath(exporter)] + arguments, cwd=work, env=environment,
                          capture_output=True, timeout=60)
    written = done.stdout
    if path and os.path.exists(path):
        with open(path, "rb") as f:
            written = f.read()
    return done.returncode, done.stderr.decode(), written


def main(binary, exporter, docs, readme):
    with open(readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    examples = commands(lines)
    problems = []
    if not examples:
        problems.append("the README shows no command line of travero-export")
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}
    with tempfile.TemporaryDirectory() as work:
        guide.type_example(binary, docs, work, environment)
        if not os.path.exists(os.path.join(work, SURVEY)):
            problems.append(f"the field guide's session wrote no {SURVEY}")
        for number, words in examples:
            shown = " ".join(words)
            if SURVEY not in words:
                problems.append(f"README line {number} exports no {SURVEY}, which the examples"
                                f" are about: {shown}")
                continue
            status, errors, written = run(exporter, words, work, environment)
            if status != 0 or errors:
                problems.append(f"README line {number} exits {status} and says on standard"
                                f" error: {errors.strip()}\n  {shown}")
            elif not written:
                problems.append(f"README line {number} writes nothing: {shown}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
