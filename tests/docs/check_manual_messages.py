#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The manual quotes the program's messages exactly, and it quotes them all.

In docs/TRAVERO1.TXT a text between double quotes on one line is the
program's own: each must stand in a string literal of src/ (the pieces a
message is made of are quoted piece by piece). What the user types is shown
between single quotes instead, and is not checked.

The other way round, every piece of text that the program's commands print
(the string literals of src/, less the few below that are no message) must
stand in the manual, quoted or in a block that shows the screen, so that a
new message cannot go undescribed. Here blanks do not count, nor line
breaks: a message too long for the manual's 80 columns is broken there, and
a quote broken over two lines (closed at the end of one line, opened again
at the start of the next) counts as one. A literal that holds double quotes
is checked piece by piece.

    check_manual_messages.py SOURCE_DIR
"""
import os
import re
import sys

# Literals that are not messages: terminal and file-system plumbing, format
# strings, the names of the environment's variables, and the help text,
# which --help prints whole and the manual describes rather than quotes.
NOT_MESSAGES = {
    "C.UTF-8", "TERM", "dumb", "graphics-%03d.png", "E%c%02d", "nan", "inf", "/.travero-",
    ".travero-", ".tmp", "list", "read", "write", "/proc/self/fd/",
}
# Files whose literals are no messages of the dialogue.
SKIPPED_FILES = {
    "src/app/command_line.cpp",         # the --help text
    "src/core/batch_arguments.cpp",     # the exporter's and the importer's options
    "src/platform/output_file.cpp",     # the exporter's and the importer's outputs
    "src/platform/key_decoder.cpp",        # key sequences
    "src/platform/ansi_display.cpp",       # escape sequences
    "src/platform/terminal_session.cpp",
    "src/platform/transcript_display.cpp",
    "src/platform/script_keyboard.cpp",
}

# Folders whose messages are another program's: the exporter's and the
# importer's manual pages describe them.
SKIPPED_FOLDERS = ("src/export/", "src/import/")

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "f": "\f", "b": "\b",
           "v": "\v", "\\": "\\", '"': '"', "'": "'", "?": "?", "0": "\0"}


def unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        nxt = body[i + 1]
        if nxt == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        else:
            out.append(ESCAPES.get(nxt, nxt))
            i += 2
    return "".join(out)


def in_number(text, i):
    """Whether the quote at i stands inside a number (a digit separator):
    the token before it begins with a digit, and a digit follows."""
    start = i
    while start > 0 and (text[start - 1].isalnum() or text[start - 1] in "'_"):
        start -= 1
    return (start < i and text[start].isdigit() and i + 1 < len(text)
            and text[i + 1] in "0123456789abcdefABCDEF")


def string_literals(text):
    """The string literals of a C++ source, adjacent ones joined; comments,
    character literals and #include lines skipped."""
    literals = []
    i = 0
    joining = False  # the last token was a literal: the next one joins it
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        if text.startswith("/*", i):
            i = text.find("*/", i) + 2
            continue
        if c == "#" and text[i:i + 8] == "#include":
            i = text.find("\n", i)
            continue
        if c == "'" and in_number(text, i):
            i += 1  # a digit separator, as in 1'000: no character literal
            continue
        if c == "'":
            j = i + 1
            while text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            joining = False
            continue
        if c == '"':
            j = i + 1
            while text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            value = unescape(text[i + 1:j])
            if joining:
                literals[-1] += value
            else:
                literals.append(value)
            joining = True
            i = j + 1
            continue
        if not c.isspace():
            joining = False
        i += 1
    return literals


def source_literals(root):
    found = {}
    for folder, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            if relative.startswith(SKIPPED_FOLDERS):
                continue
            with open(path, encoding="utf-8") as f:
                for literal in string_literals(f.read()):
                    found.setdefault(literal, set()).add(relative)
    return found


def manual_quotes(path):
    quotes = []
    problems = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.count('"') % 2:
                problems.append(f"line {number}: an odd number of double quotes: {line}")
                continue
            quotes.extend(re.findall(r'"([^"]*)"', line))
    return quotes, problems


def is_message_piece(piece):
    letters = sum(ch.isalpha() for ch in piece)
    if letters < 2:
        return False
    if any(ord(ch) < 32 for ch in piece):
        return False
    if piece.startswith("TRAVERO_"):
        return False  # the variables' names: the manual lists them
    return piece not in NOT_MESSAGES


def squeezed(text):
    return " ".join(text.split())


def main(root):
    literals = source_literals(root)
    manual = os.path.join(root, "docs", "TRAVERO1.TXT")
    quotes, problems = manual_quotes(manual)
    with open(manual, encoding="utf-8") as f:
        whole = squeezed(re.sub(r'"\n\s*"', "", f.read()))
    for problem in problems:
        print("TRAVERO1.TXT", problem)
    failed = bool(problems)
    everything = list(literals)

    for quote in quotes:
        if quote and not any(quote in literal for literal in everything):
            print(f'TRAVERO1.TXT quotes "{quote}", which the program never prints')
            failed = True

    for literal, files in sorted(literals.items()):
        if files <= SKIPPED_FILES:
            continue
        for piece in literal.rstrip("\n").split('"'):
            if not is_message_piece(piece):
                continue
            if squeezed(piece) not in whole:
                where = ", ".join(sorted(files))
                print(f'TRAVERO1.TXT does not show "{piece}" ({where})')
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
