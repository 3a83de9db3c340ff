#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The exporter's examples on the Hollow Lot run as they stand, without a
word, and the exporter's page quotes the report they write.

The field guide's session, typed into the program, leaves the Hollow Lot's
WOODLOT.TRV. Every command line of the README's code blocks that begins
with "travero-export" (continued by a backslash) must name that survey,
and so must run on it; so does every example of the exporter's manual page
(in its .EX blocks) that names it. Each must end with status 0, write
something (to its -o file, or to the file its "> FILE" names) and say
nothing on standard error: a warning there (a plan taken as true north
when it is the compass's, seven digits that lose a fraction) is a fault of
the example.

The page's sample of a metes-and-bounds description (its .EX block that
begins "Beginning at") must be what its report example wrote: each piece
between its "..." elisions in the report's description, in order, blanks
and line ends aside.

    exporter_examples.py TRAVERO TRAVERO_EXPORT DOCS_DIR README
"""
import os
import shlex
import subprocess
import sys
import tempfile

import field_guide_example as guide

SURVEY = "WOODLOT.TRV"
PAGE = os.path.join("man", "travero-export.1")
# The escapes of roff that the page's examples use, as a reader sees them.
ROFF = [("\\-", "-"), ("\\e", "\\"), ("\\(de", "°"), ("\\(aq", "'"), ("\\%", ""), ("\\&", "")]


def commands(lines, prefix):
    """Each command line of the exporter among `lines`, as (its number, its
    words); a line ending in a backslash goes on in the next."""
    found = []
    for i, line in enumerate(lines):
        if line.startswith(prefix + "travero-export "):
            first = i
            words = line.strip()
            while words.endswith("\\") and i + 1 < len(lines):
                i += 1
                words = words[:-1] + lines[i].strip()
            found.append((first + 1, shlex.split(words)))
    return found


def unroff(line):
    for escape, text in ROFF:
        line = line.replace(escape, text)
    return line


def page_examples(page_lines):
    """The page's .EX blocks, each as (its first line's number, its lines as
    a reader sees them)."""
    blocks = []
    current = None
    for number, line in enumerate(page_lines, 1):
        if line == ".EX":
            current = (number + 1, [])
        elif line == ".EE" and current:
            blocks.append(current)
            current = None
        elif current:
            current[1].append(unroff(line))
    return blocks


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


def flat(text):
    return " ".join(text.split())


def check_description(sample, report, problems):
    """Each piece of the sample between its elisions stands in the report's
    description, in order."""
    start = report.find("Beginning at")
    end = report.find("more or less.", start)
    description = flat(report[start:end + len("more or less.")]) if 0 <= start < end else ""
    position = 0
    for piece in (flat(p) for p in flat(" ".join(sample)).split("...")):
        found = description.find(piece, position) if piece else position
        if found < 0:
            problems.append(f"the page's description quotes '{piece}', which its report"
                            f" example does not write (or not there): {description}")
            return
        position = found + len(piece)


def main(binary, exporter, docs, readme):
    with open(readme, encoding="utf-8") as f:
        examples = [("README", n, w) for n, w in commands(f.read().split("\n"), "    ")]
    with open(os.path.join(docs, PAGE), encoding="utf-8") as f:
        blocks = page_examples(f.read().split("\n"))
    problems = []
    if not examples:
        problems.append("the README shows no command line of travero-export")
    on_page = [(PAGE, first + n - 1, w) for first, rows in blocks for n, w in commands(rows, "")]
    examples += [e for e in on_page if SURVEY in e[2]]
    samples = [rows for _, rows in blocks if rows and rows[0].startswith("Beginning at")]
    reports = [e for e in on_page if SURVEY in e[2] and "report" in e[2]]
    if len(samples) != 1 or len(reports) != 1:
        problems.append(f"the page has {len(samples)} samples of a description and"
                        f" {len(reports)} report examples of {SURVEY}, not one of each")
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}
    with tempfile.TemporaryDirectory() as work:
        guide.type_example(binary, docs, work, environment)
        if not os.path.exists(os.path.join(work, SURVEY)):
            problems.append(f"the field guide's session wrote no {SURVEY}")
        for where, number, words in examples:
            shown = " ".join(words)
            if SURVEY not in words:
                problems.append(f"{where} line {number} exports no {SURVEY}, which the"
                                f" examples are about: {shown}")
                continue
            status, errors, written = run(exporter, words, work, environment)
            if status != 0 or errors:
                problems.append(f"{where} line {number} exits {status} and says on standard"
                                f" error: {errors.strip()}\n  {shown}")
            elif not written:
                problems.append(f"{where} line {number} writes nothing: {shown}")
            elif len(samples) == 1 and reports[:1] == [(where, number, words)]:
                check_description(samples[0], written.decode("utf-8"), problems)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
