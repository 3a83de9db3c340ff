#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The field guide's worked example, typed into the program, gives the
figures and the screens that the guide and the manual print, and it closes
in height as well as in plan.

The shots are those of the guide's own field book (the table whose heading,
indented by two blanks, is TO FROM FORE BACK TAPE CLINO REMARK), typed as
the guide tells: Enter at FROM when a shot starts at the station shot last.
The blunder is mended as the guide's editing screen shows it (its "TO->"
and "New TAPE->" lines). The rest of the session (start-up, the closure,
the mending, the listing, the map and the save) follows the guide's steps,
below.

A screen quoted from the program is a block of lines that begin with two
blanks and "|". Every such block of the guide must stand, line for line,
in the program's transcript, the blocks of one numbered section in the
section's order; a star map must be the whole screen the * command drew,
every row of it. Every such block of the manual must stand in the
transcript too, or in that of the manual's own example key script (the
line "    printf '...' \" of its section on scripted runs). A line that
prints a figure the program computed (a closure, a percentage, an area, a
map's size, a listing or a display of the shots under its heading) must be
in such a block, so that no figure escapes the comparison.

The heights are worked by hand, as the guide tells: the rise of each shot
is its tape times the sine of its inclination. The guide's table of rises
(heading FROM TO TAPE CLINO RISE, ended by its "sum" row) must hold the
book's shots with the mend and the rises and sum computed from them, and
the sum must be within 1 in 100 of the run, the worst closure the guide's
accuracy section allows; so must the plan's closure after the mend.

    field_guide_example.py BINARY DOCS_DIR
"""
import glob
import math
import os
import re
import subprocess
import sys

from session import plain, report, run_keys

ENTER = "\n"
HEADING = re.compile(r"^  TO\s+FROM\s+FORE\s+BACK\s+TAPE\s+CLINO\s+REMARK\s*$")
RISE_HEADING = re.compile(r"^\s+FROM\s+TO\s+TAPE\s+CLINO\s+RISE\s*$")
SECTION = re.compile(r"^\d+\. [A-Z]")
# The lines that carry a figure the program computed for a survey.
FIGURE_LINES = [
    re.compile(r"The closure error betwixt .* is +\d"),
    re.compile(r"That's +[\d.%]+% of a run of +\d"),
    re.compile(r"The area enclosed by this loop is +[\d.%]+ acres"),
    re.compile(r"N-S size = +[\d.]"),
]
# The headings under which the program lists figures, and the rows after them.
TABLE_HEADINGS = [re.compile(r"^\s*TO\s+NORTH\s+EAST\s*$"),
                  re.compile(r"^\s*TO\s+FROM\s+COMPASS\s+TAPE\s*$")]
MANUAL_SCRIPT = re.compile(r"^    printf '(.*)' \\$")
# The worst closure, in plan or in height, that careful work allows: 1 in 100.
WORST_CLOSURE = 100


def read_lines(paths):
    text = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text.extend(f.read().split("\n"))
    return text


def guide_text(docs):
    parts = sorted(glob.glob(os.path.join(docs, "FELDGID*.TXT")))
    if not parts:
        raise SystemExit(f"no FELDGID*.TXT in {docs}")
    return read_lines(parts)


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


def is_screen_line(line):
    return line == "  |" or line.startswith("  | ")


def screen_blocks(lines):
    """Each block as a list of (line number, row, section), the section being
    the number of the top-level heading it stands under."""
    blocks = []
    current = []
    section = 0
    for number, line in enumerate(lines, 1):
        if SECTION.match(line):
            section = int(line.split(".")[0])
        if is_screen_line(line):
            current.append((number, line[4:], section))
        elif current:
            blocks.append(current)
            current = []
    if current:
        blocks.append(current)
    return blocks


def mend(blocks):
    """The shot and the tape the guide's editing screen mends: its "TO->" and
    "New TAPE->" lines."""
    for block in blocks:
        rows = [text for _, text, _ in block]
        to = [r[len("TO->"):] for r in rows if r.startswith("TO->")]
        tape = [r[len("New TAPE->"):] for r in rows if r.startswith("New TAPE->")]
        if to and tape and tape[0]:
            return to[0], tape[0]
    raise SystemExit("the guide shows no editing screen that mends a tape")


def session_keys(rows, mended, until_map=False):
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
    # Mend the tape of the shot, then compute every station again.
    to, tape = mended
    keys += ["Y", to + ENTER, ENTER, ENTER, tape + ENTER, ENTER, ENTER, ENTER, "Y", ENTER]
    # The second closure, spread, and the acreage: Y, sure of the loop.
    keys += ["C", "1" + ENTER, "7" + ENTER, ENTER, ENTER, ENTER, "Y", "x"]
    # L with the remarks, on the screen: a key for each station, Enter.
    keys += ["L", "N", ENTER] + [ENTER] * (len(rows) + 1) + [ENTER]
    keys += ["W", "WOODLOT" + ENTER]  # write the survey
    keys += ["*", "x"]  # the star map, after its notice
    if until_map:
        return "".join(keys)  # the keys end while the map is drawn
    keys += ["x", "Q"]
    return "".join(keys)


def type_example(binary, docs, work, environment):
    """Types the guide's whole session into the program in the directory
    `work`, which leaves the example's WOODLOT.TRV there."""
    lines = guide_text(docs)
    keys = session_keys(field_book(lines), mend(screen_blocks(lines)))
    subprocess.run([os.path.abspath(binary)], input=keys.encode(), cwd=work, env=environment,
                   capture_output=True, timeout=60)


def last_screen(transcript):
    """The rows that stood on the screen when the program ended: those after
    the last clear, trailing empty rows dropped."""
    clears = [i for i, line in enumerate(transcript) if "\f" in line]
    rows = plain(transcript[clears[-1] + 1:] if clears else transcript)
    while rows and not rows[-1]:
        rows.pop()
    return rows


def find_run(transcript, block, start):
    wanted = [text for _, text, _ in block]
    for i in range(start, len(transcript) - len(wanted) + 1):
        if transcript[i:i + len(wanted)] == wanted:
            return i + len(wanted)
    return -1


def is_star_map(block):
    rows = [text for _, text, _ in block]
    return len(rows) > 3 and all(set(row) <= {" ", "*"} for row in rows)


def show(block, why):
    print(f"the screen at line {block[0][0]} {why}:")
    for _, text, _ in block:
        print("  | " + text)


def unchecked_figures(name, lines):
    """Lines that print a computed figure outside a quoted screen: a figure
    line, or a table's heading (whose rows follow it)."""
    found = []
    for number, line in enumerate(lines, 1):
        if is_screen_line(line):
            continue
        if any(p.search(line) for p in FIGURE_LINES + TABLE_HEADINGS):
            found.append(f"{name} line {number} prints figures of the program outside a"
                         f" quoted screen ('  | '), where no test compares them: {line.strip()}")
    return found


def manual_script(manual):
    """The keys of the manual's example of a scripted run, escapes decoded as
    printf decodes them."""
    scripts = [m.group(1) for m in map(MANUAL_SCRIPT.match, manual) if m]
    if len(scripts) != 1:
        raise SystemExit(f"the manual has {len(scripts)} example key scripts, not one")
    return scripts[0].encode().decode("unicode_escape")


def rise_table(lines):
    """The guide's table of rises: its rows as (from, to, tape, clino, rise)
    texts, and the text of its sum."""
    headings = [i for i, line in enumerate(lines) if RISE_HEADING.match(line)]
    if len(headings) != 1:
        raise SystemExit(f"the guide has {len(headings)} tables of rises, not one")
    rows = []
    for line in lines[headings[0] + 1:]:
        cells = line.split()
        if len(cells) == 2 and cells[0] == "sum":
            return rows, cells[1]
        if len(cells) != 5:
            raise SystemExit(f"the table of rises has a row of {len(cells)} cells: {line}")
        rows.append(tuple(cells))
    raise SystemExit("the table of rises has no sum row")


def check_heights(lines, book, mended):
    """The problems of the guide's table of rises, worked again from the book."""
    problems = []
    printed, printed_sum = rise_table(lines)
    expected = []
    for to, frm, _, _, tape, clino, _ in book:
        expected.append((frm, to, mended[1] if to == mended[0] else tape, clino))
    if [row[:4] for row in printed] != expected:
        problems.append(f"the table of rises holds {[row[:4] for row in printed]},"
                        f" not the mended book's shots {expected}")
        return problems
    total = 0.0
    for frm, to, tape, clino, rise in printed:
        worked = float(tape) * math.sin(math.radians(float(clino)))
        total += worked
        if float(rise) != round(worked, 1):
            problems.append(f"the rise from {frm} to {to} is {worked:.2f}, printed {rise}")
    if float(printed_sum) != round(total, 1):
        problems.append(f"the rises sum to {total:.2f}, printed {printed_sum}")
    run = sum(float(row[2]) for row in printed)
    if abs(total) * WORST_CLOSURE > run:
        problems.append(f"the loop misses in height by {total:.2f} feet in a run of {run:g}:"
                        f" more than 1 in {WORST_CLOSURE}")
    return problems


def main(binary, docs):
    lines = guide_text(docs)
    manual = read_lines([os.path.join(docs, "TRAVERO1.TXT")])
    rows = field_book(lines)
    if len(rows) < 6 or any(len(row) != 7 or not all(row[:6]) for row in rows):
        raise SystemExit(f"the field book is not a table of shots: {rows}")
    blocks = screen_blocks(lines)
    mended = mend(blocks)
    whole, status, errors, files = run_keys(binary, session_keys(rows, mended))
    transcript = plain(whole)
    cut, _, _, _ = run_keys(binary, session_keys(rows, mended, until_map=True))
    star_map = last_screen(cut)

    problems = []
    if status != 0:
        problems.append(f"the session ended with status {status}: {errors}")
    if "WOODLOT.TRV" not in files:
        problems.append("the session wrote no WOODLOT.TRV")
    if len(blocks) < 5:
        problems.append(f"the guide shows only {len(blocks)} blocks of the screen")
    position = {}
    for block in blocks:
        if is_star_map(block):
            # The menu that follows writes over the map's last rows, so the
            # map is compared with the screen as it stood when drawn.
            if [text for _, text, _ in block] != star_map:
                show(block, "is not the whole star map the program drew")
                print("the program drew:")
                print("\n".join("  | " + row for row in star_map))
                problems.append(f"the guide's star map at line {block[0][0]} is not the program's")
            continue
        section = block[0][2]
        found = find_run(transcript, block, position.get(section, 0))
        if found < 0:
            show(block, "is not what the program shows (or not in this section's order)")
            problems.append(f"the guide's screen at line {block[0][0]} is not the program's")
        else:
            position[section] = found
    manual_blocks = screen_blocks(manual)
    if not manual_blocks:
        problems.append("the manual quotes no screen of the example")
    scripted = plain(run_keys(binary, manual_script(manual))[0])
    for block in manual_blocks:
        if find_run(transcript, block, 0) < 0 and find_run(scripted, block, 0) < 0:
            show(block, "of the manual is not what the program shows")
            problems.append(f"the manual's screen at line {block[0][0]} is not the program's")
    problems += unchecked_figures("FELDGID", lines) + unchecked_figures("TRAVERO1.TXT", manual)

    percentages = [float(m.group(1)) for m in
                   (re.match(r"That's +([\d.]+)% of a run", line) for line in transcript) if m]
    if not percentages or percentages[-1] * WORST_CLOSURE > 100:
        problems.append(f"the mended loop closes in plan to {percentages[-1:]} per cent:"
                        f" worse than 1 in {WORST_CLOSURE}")
    problems += check_heights(lines, rows, mended)

    return report(problems, transcript)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
