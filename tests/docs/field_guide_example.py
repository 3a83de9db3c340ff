#!/usr/bin/env python3
"""The field guide's worked example, typed into the program, gives the
figures the guide prints.

The shots are those of the guide's own field book (the table whose heading,
indented by two blanks, is TO FROM FORE BACK TAPE CLINO REMARK), typed as
the guide tells: Enter at
FROM when a shot starts at the station shot last. The rest of the session
(start-up, the closure, the mending of the blunder, the listing, the map and
the save) follows the guide's steps, below. Every block of screen lines in
the guide (lines that begin with two blanks and "|") must then stand, line
for line and in the guide's order, in the program's transcript.

    field_guide_example.py BINARY DOCS_DIR
"""
import glob
import os
import re
import subprocess
import sys
import tempfile

ENTER = "\n"
HEADING = re.compile(r"^  TO\s+FROM\s+FORE\s+BACK\s+TAPE\s+CLINO\s+REMARK\s*$")


def guide_text(docs):
    parts = sorted(glob.glob(os.path.join(docs, "FELDGID*.TXT")))
    if not parts:
        raise SystemExit(f"no FELDGID*.TXT in {docs}")
    text = []
    for part in parts:
        with open(part, encoding="utf-8") as f:
            text.extend(f.read().split("\n"))
    return text


def field_book(lines):
    """The rows of the one field-book table: lists of TO, FROM, FORE, BACK,
    TAPE, CLINO and REMARK, cut at the columns of the heading."""
    headings = [i for i, line in enumerate(lines) if HEADING.match(line)]
    if len(headings) != 1:
        raise SystemExit(f"the guide has {len(headings)} field-book tables, not one")
    heading = lines[headings[0]]
    starts = [m.start() for m in re.finditer(r"\S+", heading)]
    rows = []
    for line in lines[headings[0] + 1:]:
        if not line.strip():
            break
        cells = [line[a:b].strip() for a, b in zip(starts, starts[1:] + [len(line)])]
        cells[-1] = line[starts[-1]:].strip()
        rows.append(cells)
    return rows


def session_keys(rows):
    keys = ["x", ENTER]  # a key at the pause; the usual table of 100
    # I at the start-up questions: azimuth (Enter), no declination (Enter),
    # backcompass Y with no declination (Enter), feet (Enter), clinometer Y
    # in degrees (Enter), no correction (Enter), no offsets (Enter), drive
    # A: and .TRV (Enter, Enter), and Enter to "Ya like it? Y".
    keys += ["I", ENTER, ENTER, "Y", ENTER, ENTER, "Y", ENTER, ENTER, ENTER, ENTER, ENTER, ENTER]
    keys += [ENTER, "Y", ENTER]  # a prefix: Y; change it: Y; the new one empty
    # Assign station 1: Enter, no prefix to add (Enter), its name,
    # coordinates and remark.
    keys += [ENTER, ENTER, "1" + ENTER, "100" + ENTER, "100" + ENTER, "SW corner, iron pin" + ENTER]
    keys += [ENTER, ENTER]  # shoot stations: Y; keep the (empty) prefix: Y
    last = "1"
    for to, frm, fore, back, tape, clino, remark in rows:
        keys += [to + ENTER, ("" if frm == last else frm) + ENTER, fore + ENTER, back + ENTER,
                 tape + ENTER, clino + ENTER, remark + ENTER]
        last = to
    keys += [ENTER]  # no more shots
    # The first closure: 1 and 7, Enter to "lay upon the loop", Enter to
    # close it in the compass, and Enter (no) to the 6 per cent question.
    keys += ["C", "1" + ENTER, "7" + ENTER, ENTER, ENTER, ENTER]
    # D: show the shots with what was typed for them; a key for each shot
    # and Enter at "That's all."
    keys += ["D", ENTER, ENTER, "Y", ENTER] + [ENTER] * (len(rows) + 1) + [ENTER]
    # Mend the tape of the shot to 4, then compute every station again.
    keys += ["Y", "4" + ENTER, ENTER, ENTER, "237.5" + ENTER, ENTER, ENTER, ENTER, "Y", ENTER]
    # The second closure, spread, and the acreage: Y, sure of the loop.
    keys += ["C", "1" + ENTER, "7" + ENTER, ENTER, ENTER, ENTER, "Y", "x"]
    # L with the remarks, on the screen: a key for each station, Enter.
    keys += ["L", "N", ENTER] + [ENTER] * (len(rows) + 1) + [ENTER]
    keys += ["W", "WOODLOT" + ENTER]  # write the survey
    keys += ["*", "x", "x"]  # the star map
    keys += ["Q"]
    return "".join(keys)


def screen_blocks(lines):
    blocks = []
    current = []
    for number, line in enumerate(lines, 1):
        if line == "  |" or line.startswith("  | "):
            current.append((number, line[4:]))
        elif current:
            blocks.append(current)
            current = []
    if current:
        blocks.append(current)
    return blocks


def find_run(transcript, block, start):
    wanted = [text for _, text in block]
    for i in range(start, len(transcript) - len(wanted) + 1):
        if transcript[i:i + len(wanted)] == wanted:
            return i + len(wanted)
    return -1


def main(binary, docs):
    lines = guide_text(docs)
    rows = field_book(lines)
    if len(rows) < 6 or any(len(row) != 7 or not all(row[:6]) for row in rows):
        raise SystemExit(f"the field book is not a table of shots: {rows}")
    environment = {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([os.path.abspath(binary)], input=session_keys(rows).encode(), cwd=work,
                             env=environment, capture_output=True, timeout=60)
        saved = os.path.exists(os.path.join(work, "WOODLOT.TRV"))
    transcript = [line.replace("\a", "").replace("\f", "").rstrip()
                  for line in run.stdout.decode("utf-8").split("\n")]
    failed = False
    if run.returncode != 0:
        print(f"the session ended with status {run.returncode}: {run.stderr.decode()}")
        failed = True
    if not saved:
        print("the session wrote no WOODLOT.TRV")
        failed = True
    blocks = screen_blocks(lines)
    if len(blocks) < 5:
        print(f"the guide shows only {len(blocks)} blocks of the screen")
        failed = True
    position = 0
    for block in blocks:
        found = find_run(transcript, block, position)
        if found < 0:
            print(f"the guide's screen at line {block[0][0]} is not what the program shows"
                  " (or not in this order):")
            for _, text in block:
                print("  | " + text)
            failed = True
        else:
            position = found
    if failed:
        print("--- the program's transcript")
        print("\n".join(transcript))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
