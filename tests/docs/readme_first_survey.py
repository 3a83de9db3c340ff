#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The README's first survey works as the README tells it.

Its section "A first survey" holds a field book (a code block whose heading
is TO FROM COMPASS TAPE REMARK) and tables of what the program shows and
what to type. The "You type" cell of a row begins with its keys: texts in
back-quotes, typed as they stand, the word Enter, and "any key"; the words
after them say why and are not typed. The first table's rows from "TO ->"
to the "Remark ->" after it type the book's first shot; the README then
tells to type every other row of the book the same way, which this test
does with the book's values. Each prompt of a table must show in the
transcript, in the tables' order (a single-key question without its
default letter, which the key typed replaces), the survey must be written,
Q must end the run, and every line of the section's other code blocks (the
program's results) must stand whole in the transcript.

    readme_first_survey.py BINARY README
"""
import re
import sys

from session import plain, report, run_keys

ENTER = "\n"
BOOK_HEADING = re.compile(r"^\s+TO\s+FROM\s+COMPASS\s+TAPE\s+REMARK\s*$")
ROW = re.compile(r"^\| `(.*)` \| (.*) \|$")
KEY = re.compile(r"\s*(`[^`]*`|Enter|any key)")
SHOT_FIELDS = {"TO ->": "to", "Compass ->": "compass", "Tape ->": "tape", "Remark ->": "remark"}


def section(lines):
    start = lines.index("## A first survey")
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("## ")),
               len(lines))
    return lines[start:end]


def code_blocks(lines):
    blocks = []
    current = []
    for line in lines + [""]:
        if line.startswith("    "):
            current.append(line[4:].rstrip())
        elif current:
            blocks.append(current)
            current = []
    return blocks


def keys_of(cell):
    """The keys at the start of a "You type" cell."""
    keys = []
    position = 0
    while True:
        match = KEY.match(cell, position)
        if not match:
            return "".join(keys)
        token = match.group(1)
        keys.append(ENTER if token == "Enter" else "x" if token == "any key" else token[1:-1])
        position = match.end()


def field_book(blocks):
    books = [b for b in blocks if BOOK_HEADING.match("    " + b[0])]
    if len(books) != 1:
        raise SystemExit(f"the first survey has {len(books)} field books, not one")
    names = books[0][0].lower().split()
    rows = []
    for line in books[0][1:]:
        cells = line.split(None, len(names) - 1)
        rows.append(dict(zip(names, cells)))
    return books[0], rows


def steps(section_lines, book):
    """(prompt, keys) in the order the README tells them, the book's other
    shots typed as its first one."""
    rows = [ROW.match(line) for line in section_lines]
    rows = [(m.group(1), keys_of(m.group(2))) for m in rows if m]
    starts = [i for i, (prompt, _) in enumerate(rows) if prompt == "TO ->"]
    if not starts:
        raise SystemExit("the first survey's tables type no shot")
    first = starts[0]
    last = next(i for i in range(first, len(rows)) if rows[i][0] == "Remark ->")
    shot = rows[first:last + 1]
    problems = []
    for prompt, keys in shot:
        if prompt.startswith("FROM is "):
            if prompt != f"FROM is {book[0]['from']} ->" or keys != ENTER:
                problems.append(f"the first shot's FROM row does not start it at {book[0]['from']}")
        elif prompt in SHOT_FIELDS and keys != book[0][SHOT_FIELDS[prompt]] + ENTER:
            problems.append(f"the first shot types {keys!r} at {prompt!r}, not the book's"
                            f" {book[0][SHOT_FIELDS[prompt]]!r}")
    others = []
    for before, row in zip(book, book[1:]):
        if row["from"] != before["to"]:
            problems.append(f"the book's shot to {row['to']} does not start where the last ended")
        for prompt, _ in shot:
            if prompt.startswith("FROM is "):
                others.append((f"FROM is {row['from']} ->", ENTER))
            else:
                others.append((prompt, row[SHOT_FIELDS[prompt]] + ENTER))
    return rows[:last + 1] + others + rows[last + 1:], problems


def shown(prompt):
    """What the transcript shows of a prompt: a single-key question's
    default letter is replaced by the key typed."""
    if re.search(r'[ "][YN]$', prompt):
        return prompt[:-1]
    return prompt


def main(binary, readme):
    with open(readme, encoding="utf-8") as f:
        lines = section(f.read().split("\n"))
    blocks = code_blocks(lines)
    book_block, book = field_book(blocks)
    if len(book) < 3 or any(len(row) != 5 for row in book):
        raise SystemExit(f"the first survey's field book is no table of shots: {book}")
    told, problems = steps(lines, book)
    output, status, errors, files = run_keys(binary, "".join(keys for _, keys in told))
    transcript = plain(output)
    if status != 0:
        problems.append(f"the run ended with status {status}: {errors}")
    if not any(name.endswith(".TRV") for name in files):
        problems.append("the run wrote no survey file")
    position = 0
    for prompt, _ in told:
        found = next((i for i in range(position, len(transcript))
                      if shown(prompt) in transcript[i]), -1)
        if found < 0:
            problems.append(f"the program did not show {prompt!r} where the README says")
            break
        position = found + 1
    for block in blocks:
        if block is book_block:
            continue
        for line in block:
            if line not in transcript:
                problems.append(f"the program did not show the README's line: {line}")
    return report(problems, transcript)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
