# SPDX-License-Identifier: GPL-2.0-or-later
"""A field book both ways: typed into the real program at its prompts (the
I command's settings, A for the assigned stations, S for the shots, W to
write the file), and written as CSV for travero-import. Each run is in a
fresh directory of its own, with none of the caller's TRAVERO_* variables.

A book is a dict:
  settings  the I command's answers: compass "A", "Q" or "G"; declination,
            back_declination, correction (numbers as typed); backsight and
            offsets (True/False); tape "F", "M", "P", "C" or a pace length;
            clino "N", "D", "G" or "S"
  prefix    the station prefix, or absent for none
  settings_file  the header lines 2 to 12 of a survey file the run reads
            first with R (and travero-import with --settings), or absent
  rows      dicts of the importer's column names: to, from, fore, back,
            tape, clino, offset, remark, north, east
The settings are those the file ends with: a settings file's backcompass
and offsets are answered again at I. Texts are bytes, one a character
(latin-1), so that a book may hold UTF-8 and code page 437 alike.
"""
import csv
import io
import os
import subprocess
import tempfile

ENTER = "\n"
COLUMNS = ["to", "from", "fore", "back", "tape", "clino", "offset", "remark", "north", "east"]


def clean_environment():
    return {k: v for k, v in os.environ.items() if not k.startswith("TRAVERO_")}


def is_assign(row):
    return not row.get("fore", "").strip() and (row.get("north", "").strip() or
                                                 row.get("east", "").strip())


def instrument_keys(s):
    """The I command, answered so that every setting is the book's."""
    keys = s.get("compass", "A")
    keys += "N" + str(s.get("declination", 0)) + ENTER
    if s.get("backsight"):
        keys += "Y" + "N" + str(s.get("back_declination", 0)) + ENTER
    else:
        keys += "N"
    tape = s.get("tape", "F")
    keys += tape if tape in ("F", "M", "P", "C") else "Q" + str(tape) + ENTER
    clino = s.get("clino", "N")
    if clino == "N":
        keys += "N"
    else:
        keys += "Y" + clino + "N" + str(s.get("correction", 0)) + ENTER
    keys += "Y" if s.get("offsets") else "N"
    return keys + ENTER + ENTER + ENTER  # drive, extension, like it


def program_keys(book):
    """Every key the program is typed: start, settings, prefix, rows, W, Q."""
    s = book.get("settings", {})
    keys = "x" + ENTER + "B"  # the pause, 100 stations, bypass the questions
    if "settings_file" in book:
        keys += "R" + "settings" + ENTER
    keys += "I" + instrument_keys(s)
    # S on the empty table: the pause, A cancelled with "-", then the prefix
    # asked, and an empty TO back to the menu.
    keys += "S" + "x" + ENTER + "-" + ENTER + "N" + book.get("prefix", "") + ENTER + ENTER
    prefix = book.get("prefix", "")
    names = set()
    shooting = False
    for row in book["rows"]:
        get = lambda c: row.get(c, "")
        if is_assign(row):
            if shooting:
                keys += ENTER  # an empty TO: back to the menu
                shooting = False
            keys += "A" + ENTER + get("to") + ENTER + get("north") + ENTER + get("east") + ENTER
            if prefix + get("to").strip() not in names:
                keys += get("remark") + ENTER
            names.add(prefix + get("to").strip())
            continue
        if not shooting:
            keys += "S" + ENTER  # keep the prefix
            shooting = True
        keys += get("to") + ENTER + get("from") + ENTER + get("fore") + ENTER
        if s.get("backsight"):
            keys += get("back") + ENTER
        keys += get("tape") + ENTER
        if s.get("clino", "N") != "N":
            keys += get("clino") + ENTER
        if s.get("offsets"):
            keys += get("offset") + ENTER
        keys += get("remark") + ENTER
        names.add(prefix + get("to").strip())
    if shooting:
        keys += ENTER
    return keys + "W" + "book" + ENTER + "Q"


def settings_file_text(lines):
    return "".join(line + "\r\n" for line in ["Data for TRAVERO"] + lines +
                   ["TRAVERO1\\x\\y\\z"])


def typed_file(travero, book):
    """The survey file the program writes, the transcript, and its status."""
    with tempfile.TemporaryDirectory() as work:
        if "settings_file" in book:
            with open(os.path.join(work, "settings.TRV"), "w", newline="") as f:
                f.write(settings_file_text(book["settings_file"]))
        run = subprocess.run([travero], input=program_keys(book).encode("latin-1"), cwd=work,
                             env=clean_environment(), capture_output=True, timeout=60)
        path = os.path.join(work, "book.TRV")
        written = open(path, "rb").read() if os.path.exists(path) else None
    return written, run.stdout.decode("utf-8", "replace"), run.returncode


def book_csv(book, headings=None, delimiter=",", line_end="\r\n", mark=False, columns=None):
    """The book as CSV text: `columns` in that order (by default those any
    row uses, in COLUMNS' order), each headed as `headings` names it."""
    headings = headings or {}
    if columns is None:
        columns = [c for c in COLUMNS if any(c in row for row in book["rows"])]
    out = io.StringIO()
    writer = csv.writer(out, delimiter=delimiter, lineterminator=line_end)
    writer.writerow([headings.get(c, c) for c in columns])
    for row in book["rows"]:
        writer.writerow([row.get(c, "") for c in columns])
    return ("\xef\xbb\xbf" if mark else "") + out.getvalue()


def option_arguments(book):
    """travero-import's options for the book's settings."""
    s = book.get("settings", {})
    arguments = []
    if "settings_file" in book:
        arguments += ["--settings", "settings.TRV"]
    arguments += ["--compass", {"A": "azimuth", "Q": "quadrant", "G": "gradians"}[s.get("compass", "A")]]
    arguments += ["--declination", str(s.get("declination", 0))]
    arguments += ["--back-declination", str(s.get("back_declination", 0))]
    tape = s.get("tape", "F")
    units = {"F": "feet", "M": "meters", "P": "poles", "C": "chains"}
    arguments += ["--tape", units[tape] if tape in units else "paces=" + str(tape)]
    clino = s.get("clino", "N")
    arguments += ["--clino", {"N": "none", "D": "degrees", "G": "gradians", "S": "protractor"}[clino]]
    if clino != "N":
        arguments += ["--clino-correction", str(s.get("correction", 0))]
    if "prefix" in book:
        arguments += ["--prefix", book["prefix"]]
    return arguments


def imported_file(importer, book, text, arguments=None, encoding="latin-1"):
    """What travero-import writes for the CSV `text`: the file (None when
    none), standard error and the status."""
    with tempfile.TemporaryDirectory() as work:
        if "settings_file" in book:
            with open(os.path.join(work, "settings.TRV"), "w", newline="") as f:
                f.write(settings_file_text(book["settings_file"]))
        with open(os.path.join(work, "book.csv"), "wb") as f:
            f.write(text.encode(encoding))
        arguments = option_arguments(book) if arguments is None else arguments
        run = subprocess.run([importer] + arguments + ["-o", "out.TRV", "book.csv"], cwd=work,
                             env=clean_environment(), capture_output=True, timeout=60)
        path = os.path.join(work, "out.TRV")
        written = open(path, "rb").read() if os.path.exists(path) else None
    return written, run.stderr.decode("utf-8", "replace"), run.returncode
