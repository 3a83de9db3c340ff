#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The field guide's closure report is the exporter's.

The guide's worked example is typed into the program as
field_guide_example.py types it, which leaves WOODLOT.TRV; the guide's
command line for the report (the indented lines that begin with
"travero-export", continued by a backslash) is run on it as it stands, and
every block of the report that the guide quotes (lines that begin with two
blanks and ">") must stand in what it wrote, line for line, the blocks in
the guide's order. A line that prints a figure of the report (Perimeter:,
Misclosure:, Precision:, Area:) must be in such a block.

    field_guide_report.py TRAVERO TRAVERO_EXPORT DOCS_DIR
"""
import os
import shlex
import subprocess
import sys
import tempfile

import field_guide_example as guide
from session import report

QUOTE = "  > "
FIGURES = ("Perimeter:", "Misclosure:", "Vertical misclosure:", "Precision:", "Area:")


def quoted(line):
    return line == QUOTE.rstrip() or line.startswith(QUOTE)


def report_blocks(lines):
    """Each quoted block as (line number, its lines)."""
    blocks = []
    for number, line in enumerate(lines, 1):
        if not quoted(line):
            continue
        text = line[len(QUOTE):]
        if blocks and blocks[-1][2] == number - 1:
            blocks[-1][1].append(text)
            blocks[-1][2] = number
        else:
            blocks.append([number, [text], number])
    return [(first, rows) for first, rows, _ in blocks]


def command(lines, format_name="report"):
    """The guide's one command line of the exporter that names the format,
    as its words."""
    found = []
    for i, line in enumerate(lines):
        if line.startswith("    travero-export "):
            words = line.strip()
            while words.endswith("\\"):
                i += 1
                words = words[:-1] + lines[i].strip()
            found.append(shlex.split(words))
    found = [w for w in found
             if "--format" in w and w[w.index("--format") + 1:][:1] == [format_name]]
    if len(found) != 1:
        raise SystemExit(f"the guide has {len(found)} command lines of travero-export --format"
                         f" {format_name}, not one")
    return found[0]


def find_run(lines, rows, start):
    for i in range(start, len(lines) - len(rows) + 1):
        if lines[i:i + len(rows)] == rows:
            return i + len(rows)
    return -1


def run_command(binary, exporter, lines, format_name, read, problems):
    """The guide's example typed into the program in a fresh directory, the
    guide's command line for the format run there on the file it left, and
    what read(path) makes of the command's output file (None for standard
    output, or a file that is not there); a failed command is a problem."""
    keys = guide.session_keys(guide.field_book(lines), guide.mend(guide.screen_blocks(lines)))
    words = command(lines, format_name)
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([os.path.abspath(binary)], input=keys.encode(), cwd=work, env=environment,
                       capture_output=True, timeout=60)
        run = subprocess.run([os.path.abspath(exporter)] + words[1:], cwd=work, env=environment,
                             capture_output=True, timeout=60)
        if run.returncode != 0 or run.stderr:
            problems.append(f"the guide's command exits {run.returncode}: {run.stderr.decode()}")
        out = words[words.index("-o") + 1] if "-o" in words else None
        path = os.path.join(work, out) if out else None
        return run, read(path if path and os.path.exists(path) else None)


def main(binary, exporter, docs):
    lines = guide.guide_text(docs)
    problems = []

    def read(path):
        if path is None:
            return None
        with open(path, encoding="utf-8") as f:
            return f.read()

    run, written = run_command(binary, exporter, lines, "report", read, problems)
    printed = (run.stdout.decode() if written is None else written).split("\n")
    blocks = report_blocks(lines)
    if len(blocks) < 3:
        problems.append(f"the guide quotes only {len(blocks)} blocks of the report")
    position = 0
    for first, rows in blocks:
        found = find_run(printed, rows, position)
        if found < 0:
            problems.append(f"the report quoted at line {first} is not what the exporter wrote"
                            " (or not in its order):\n" + "\n".join(QUOTE + r for r in rows))
        else:
            position = found
    for number, line in enumerate(lines, 1):
        if not quoted(line) and line.strip().startswith(FIGURES):
            problems.append(f"line {number} prints a figure of the report outside a quoted"
                            f" block ('{QUOTE}'), where no test compares it: {line.strip()}")
    return report(problems, printed)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3]))
