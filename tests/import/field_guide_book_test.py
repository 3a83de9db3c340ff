#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The field guide's spreadsheet of the Hollow Lot: its CSV holds the
shots of the guide's field book (the table headed TO FROM FORE BACK TAPE
CLINO REMARK) and the pin's coordinates, and its one command, run on it,
writes WOODLOT.TRV byte for byte as the program writes the same book typed
at its prompts under the instruments of the guide.

    field_guide_book_test.py TRAVERO TRAVERO-IMPORT DOCS_DIR
"""
import csv
import os
import re
import shlex
import subprocess
import sys
import tempfile

from typed_book import clean_environment, typed_file

BOOK_HEADING = re.compile(r"^  TO\s+FROM\s+FORE\s+BACK\s+TAPE\s+CLINO\s+REMARK\s*$")


def main():
    travero, importer, docs = sys.argv[1:4]
    lines = open(os.path.join(docs, "FELDGID1.TXT"), encoding="utf-8").read().split("\n")
    start = lines.index("14. A FIELD BOOK KEPT IN A SPREADSHEET")
    section = lines[start:]
    first = next(i for i, line in enumerate(section) if line.startswith("    to,"))
    block = []
    for line in section[first:]:
        if not line.startswith("    "):
            break
        block.append(line[4:])
    commands = [line[4:] for line in section if line.startswith("    travero-import ")]
    problems = []
    if len(commands) != 1:
        problems.append(f"section 14 has {len(commands)} travero-import commands, not one")
        return report(problems)
    rows = list(csv.DictReader(block))

    # The same shots as the guide's own field book.
    heading = next(i for i, line in enumerate(lines) if BOOK_HEADING.match(line))
    book = []
    for line in lines[heading + 1:]:
        if not line.strip():
            break
        words = line.split()
        book.append(words[:6] + [" ".join(words[6:])])
    shots = [[r["to"], r["from"], r["fore"], r["back"], r["tape"], r["clino"], r["remark"]]
             for r in rows if r["fore"]]
    if shots != book:
        problems.append(f"the spreadsheet's shots are not the field book's:\n{shots}\n{book}")

    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "hollow.csv"), "w", newline="") as f:
            f.write("\r\n".join(block) + "\r\n")
        arguments = shlex.split(commands[0])
        run = subprocess.run([importer] + arguments[1:], cwd=work, env=clean_environment(),
                             capture_output=True, timeout=60)
        path = os.path.join(work, "WOODLOT.TRV")
        imported = open(path, "rb").read() if os.path.exists(path) else None
    if run.returncode != 0 or imported is None:
        problems.append(f"the guide's command ended with status {run.returncode}: "
                        f"{run.stderr.decode()}")
        return report(problems)

    # Typed under the guide's instruments (13.1): azimuth, backcompass,
    # feet, clinometer in degrees, no prefix.
    typed, transcript, status = typed_file(travero, {
        "settings": {"compass": "A", "backsight": True, "tape": "F", "clino": "D"},
        "rows": [{k: v for k, v in r.items() if v} for r in rows],
    })
    if typed != imported:
        problems.append(f"WOODLOT.TRV is not what the program writes (status {status}):\n"
                        f"{transcript[-2000:]}")
    return report(problems)


def report(problems):
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
