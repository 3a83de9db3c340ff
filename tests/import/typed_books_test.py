#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Field books in every notation, typed into the real program and imported:
the two survey files must be the same, byte for byte. Each case is a book,
the settings it was read under, and how its CSV is laid out.

    typed_books_test.py TRAVERO TRAVERO-IMPORT
"""
import difflib
import sys

from typed_book import book_csv, imported_file, option_arguments, typed_file

UTF8_NAME = "Sträßle".encode("utf-8").decode("latin-1")  # bytes, one a character
CP437_REMARK = "gr\x81n \x84cke"  # code page 437's u and a umlauts

CASES = [
    {
        "name": "azimuths, feet and inches, degrees, backsights, declination",
        "settings": {"compass": "A", "declination": 2.5, "backsight": True,
                     "back_declination": 1.5, "tape": "F", "clino": "D", "correction": 0.5},
        "rows": [
            {"to": "1", "north": "100", "east": "100", "remark": "SW corner, iron pin"},
            {"to": "2", "from": "1", "fore": "12", "back": "192", "tape": "412", "clino": "+2",
             "remark": "blazed white oak"},
            {"to": "3", "fore": "78/30", "back": "259", "tape": "12/6", "clino": "-5/30",
             "remark": "  NE corner, \"stone\" pile  "},
            {"to": "4", "fore": "/30", "back": "", "tape": "12/", "clino": "0", "remark": ""},
            {"to": "5", "from": "3", "fore": " 359.5 ", "back": "179/30", "tape": " 300.4 ",
             "clino": "90", "remark": "up the cliff"},
            {"to": "6", "fore": "0", "back": "180", "tape": "", "clino": "-90",
             "remark": "plumb"},
            {"to": "7", "fore": "360", "back": "0", "tape": "/6", "clino": "", "remark": "x"},
        ],
    },
    {
        "name": "quadrant bearings, Gunter chains, a semicircular protractor",
        "settings": {"compass": "Q", "tape": "C", "clino": "S"},
        "rows": [
            {"to": "A", "north": "1000", "east": "-250.5", "remark": "start"},
            {"to": "B", "from": "A", "fore": "N45E", "tape": "3/40", "clino": "90"},
            {"to": "C", "fore": "S30/15E", "tape": "0/50", "clino": "120"},
            {"to": "D", "fore": "s 30 w", "tape": "1", "clino": "60"},
            {"to": "E", "fore": "NW", "tape": "2.5", "clino": "", "remark": "level"},
            {"to": "F", "fore": "w", "tape": "12/", "clino": "0"},
            {"to": "G", "fore": "n90w", "tape": "/75", "clino": "89/30"},
        ],
    },
    {
        "name": "gradians for the compass and the clinometer, meters",
        "settings": {"compass": "G", "declination": -3, "tape": "M", "clino": "G",
                     "correction": -1},
        "rows": [
            {"to": "1", "north": "0", "east": "0"},
            {"to": "2", "from": "1", "fore": "200", "tape": "10", "clino": "45"},
            {"to": "3", "fore": "400", "tape": "12/", "clino": "-10"},
            {"to": "4", "fore": "12.5", "tape": "0.5", "clino": "-100"},
        ],
    },
    {
        "name": "poles and links",
        "settings": {"compass": "A", "tape": "P"},
        "rows": [
            {"to": "1", "north": "5", "east": "5"},
            {"to": "2", "fore": "90", "tape": "2/10"},
            {"to": "3", "fore": "180", "tape": "/24"},
        ],
    },
    {
        "name": "paces, several compass readings, offsets",
        "settings": {"compass": "A", "tape": 2.5, "offsets": True},
        "rows": [
            {"to": "1", "north": "0", "east": "0"},
            {"to": "2", "fore": "350;352", "tape": "40", "offset": "3 L"},
            {"to": "3", "fore": "10", "tape": "12/", "offset": ""},
        ],
    },
    {
        "name": "a prefix, back-quotes, assignments between shots, a move, a repeat",
        "settings": {"compass": "A", "clino": "D"},
        "prefix": "P-",
        "rows": [
            {"to": "1", "north": "100", "east": "200", "remark": "pin"},
            {"to": "2", "from": "`1", "fore": "45", "tape": "100", "clino": "3"},
            {"to": "3", "fore": "135", "tape": "50", "clino": ""},
            {"to": "9", "north": "500", "east": "500", "remark": "a second pin"},
            {"to": "10", "fore": "270", "tape": "20", "clino": "-1"},
            {"to": "1", "from": "P-3", "fore": "300", "tape": "55", "clino": "0",
             "remark": "back at the pin, named again"},
            {"to": "11", "fore": "10", "tape": "5", "clino": "0"},
            {"to": "1", "north": "101", "east": "201"},
            {"to": "12", "from": "`1", "fore": "20", "tape": "5", "clino": "0"},
            {"to": "13", "from": "`2", "fore": "20", "tape": "5", "clino": "0"},
        ],
    },
    {
        "name": "the settings of a survey file, with the columns they turn on missing",
        "settings_file": ["S-", " 4 ", " 1 ", " 5 ", "", " 16.5 ", " .9 ", " 9 ", " 1 ", " 0 ",
                          " 0 "],
        "settings": {"compass": "Q", "declination": 4, "backsight": True, "tape": "P",
                     "clino": "G", "correction": 2, "offsets": True},
        "prefix": "S-",
        # The compass and the correction are not stored in a file.
        "arguments": ["--settings", "settings.TRV", "--compass", "quadrant",
                      "--clino-correction", "2"],
        "rows": [
            {"to": "1", "north": "10", "east": "20"},
            {"to": "2", "from": "`1", "fore": "N10E", "tape": "3/5"},
            {"to": "3", "fore": "SE", "tape": "1"},
        ],
    },
    {
        "name": "options over the settings of a survey file",
        "settings_file": ["S-", " 4 ", " 0 ", " 5 ", "", " 16.5 ", " .9 ", " 9 ", " 0 ", " 0 ",
                          " 0 "],
        "settings": {"compass": "A", "declination": -1.25, "tape": "F", "clino": "D"},
        "prefix": "",
        "rows": [
            {"to": "1", "north": "10", "east": "20"},
            {"to": "2", "fore": "10/30", "tape": "3/5", "clino": "5"},
        ],
    },
    {
        "name": "texts in UTF-8 and code page 437, commas and quotes in names",
        "settings": {"compass": "A"},
        "rows": [
            {"to": UTF8_NAME, "north": "0", "east": "0", "remark": CP437_REMARK},
            {"to": "oak, big", "from": UTF8_NAME, "fore": "10", "tape": "5",
             "remark": "a \"quoted\" remark, with commas"},
            {"to": "p\"q", "from": "oak, big", "fore": "20", "tape": "5"},
        ],
        # The program takes a comma in a name between double quotes.
        "typed": {"oak, big": "\"oak, big\""},
    },
]


def typed_rows(case):
    """The rows as typed at the prompts: names with commas in quotes."""
    quote = case.get("typed", {})
    return dict(case, rows=[{k: quote.get(v, v) if k in ("to", "from") else v
                             for k, v in row.items()} for row in case["rows"]])


# The same book laid out as spreadsheets and data collectors write it.
LAYOUTS = [
    {"name": "comma, CR LF"},
    {"name": "semicolon, LF, a byte-order mark, headings in other words and order",
     "delimiter": ";", "line_end": "\n", "mark": True,
     "headings": {"to": "Station", "fore": "AZIMUTH", "tape": "Distance", "clino": "slope",
                  "remark": "Remark", "north": "North", "east": "EAST"},
     "reverse": True},
]


def main():
    travero, importer = sys.argv[1], sys.argv[2]
    problems = []
    for case in CASES:
        expected, transcript, status = typed_file(travero, typed_rows(case))
        if status != 0 or expected is None:
            problems.append(f"{case['name']}: the program ended with status {status}, "
                            f"no file:\n{transcript[-3000:]}")
            continue
        for layout in LAYOUTS:
            columns = None
            if layout.get("reverse"):
                used = [c for c in ("to", "from", "fore", "back", "tape", "clino", "offset",
                                    "remark", "north", "east")
                        if any(c in row for row in case["rows"])]
                columns = list(reversed(used))
            text = book_csv(case, headings=layout.get("headings"),
                            delimiter=layout.get("delimiter", ","),
                            line_end=layout.get("line_end", "\r\n"),
                            mark=layout.get("mark", False), columns=columns)
            got, errors, status = imported_file(importer, case, text,
                                                case.get("arguments", option_arguments(case)))
            where = f"{case['name']} ({layout['name']})"
            if status != 0 or got is None:
                problems.append(f"{where}: travero-import ended with status {status}: {errors}")
            elif got != expected:
                diff = difflib.unified_diff(expected.decode("latin-1").split("\r\n"),
                                            got.decode("latin-1").split("\r\n"),
                                            "typed", "imported", lineterm="")
                problems.append(f"{where}: the files differ:\n" + "\n".join(diff))
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
