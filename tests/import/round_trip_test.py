#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A field book imported, read into the real program with R and written
again with W: nothing changes. Every book of the typed-books table makes
the trip, in its first layout.

    round_trip_test.py TRAVERO TRAVERO-IMPORT
"""
import os
import subprocess
import sys
import tempfile

from typed_book import book_csv, clean_environment, imported_file, option_arguments
from typed_books_test import CASES

ENTER = "\n"


def read_and_write(travero, survey):
    """The file W writes after R read `survey` into a fresh program."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "IN.TRV"), "wb") as f:
            f.write(survey)
        # The pause, 100 stations, bypass; R the file, W it again, quit.
        keys = "x" + ENTER + "B" + "R" + "IN" + ENTER + "W" + "OUT" + ENTER + "Q"
        run = subprocess.run([travero], input=keys.encode(), cwd=work, env=clean_environment(),
                             capture_output=True, timeout=60)
        path = os.path.join(work, "OUT.TRV")
        return (open(path, "rb").read() if os.path.exists(path) else None), run.returncode


def main():
    travero, importer = sys.argv[1], sys.argv[2]
    failed = False
    for case in CASES:
        survey, errors, status = imported_file(importer, case, book_csv(case),
                                               case.get("arguments", option_arguments(case)))
        if survey is None:
            print(f"FAIL: {case['name']}: travero-import ended with status {status}: {errors}")
            failed = True
            continue
        again, status = read_and_write(travero, survey)
        if again != survey:
            print(f"FAIL: {case['name']}: R then W (status {status}) changed the file")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
