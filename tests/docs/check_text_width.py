#!/usr/bin/env python3
"""Plain-text documents: UTF-8, no line over 80 columns (a character is one
column), no tab, no trailing blank, no carriage return, and a final line end.

    check_text_width.py FILE...
"""
import sys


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
        if len(line) > 80:
            yield f"line {number} has {len(line)} columns"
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
