#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Plain-text documents: UTF-8, no tab, no trailing blank, no carriage
return, a final line end, and every line within its width (a character is
one column).

Prose, and the indented blocks that show a screen with its long lines
broken, fit in 79 columns. A screen quoted from the program as it stands
keeps the program's own width: such a line begins with two blanks and a
bar, "  |" alone for an empty row or "  | " and the row, and the row may
take all 80 columns of the screen after those four. A line of the
exporter's closure report quoted as it stands begins with two blanks and
">" ("  >" alone for an empty line), and the line may take the report's 79
columns after "  > ". Any other line is prose.

    check_text_width.py FILE...
"""
import sys

PROSE_WIDTH = 79
# Each quote mark, the width of what it quotes, and what that is.
QUOTES = [("  | ", 80, "a screen row"), ("  > ", 79, "a report line")]


def width_problem(line):
    for quote, width, what in QUOTES:
        if line == quote.rstrip():
            return None
        if line.startswith(quote):
            row = line[len(quote):]
            if len(row) > width:
                return f"{what} of {len(row)} columns after its quote mark"
            return None
    if len(line) > PROSE_WIDTH:
        return f"{len(line)} columns of prose"
    return None


def problems(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        yield f"not UTF-8: {error}"
        return
    if not text.endswith("\n"):
        yield "no line end after the last line"
    for number, line in enumerate(text.split("\n")[:-1], 1):
        problem = width_problem(line)
        if problem:
            yield f"line {number} has {problem}"
        if "\t" in line:
            yield f"line {number} holds a tab"
        if "\r" in line:
            yield f"line {number} holds a carriage return"
        if line != line.rstrip(" "):
            yield f"line {number} ends in a blank"


def main(paths):
    if not paths:
        print("no documents given")
        return 1
    failed = 0
    for path in paths:
        for problem in problems(path):
            print(f"{path}: {problem}")
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
