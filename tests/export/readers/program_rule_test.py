# SPDX-License-Identifier: GPL-2.0-or-later
"""--adjust program held to the program itself: spread.script makes a loop
of field readings (45 degrees and 50 ft, quarter degrees, tenths of a foot,
inclinations, a declination of 10) with a second assigned station and a
spur, and spread_closed.script has the real program read it, recalculate
every row and close the loop with C, which spreads the misclosure over
every row, and save the result. The exporter's CSV of the first file with
--adjust program must give every station the north and east that C saved,
in the file's number text: the same seven digits."""
import csv
import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

exporter, directory, path, survey = common.setup(sys.argv, "spread")
closed_path, closed = common.make_another(sys.argv, directory, "spread_closed")
common.check(len(closed.stations) == len(survey.stations) == 7, "the fixture's rows")


def number_text(value):
    """The file's number text of a single-precision value, without blanks."""
    return "%.7g" % common.float32(value)


out = common.export(exporter, "--format", "csv", "--equate", "A=A2", "--adjust", "program", path,
                    warnings=[])
rows = list(csv.DictReader(io.StringIO(out.decode())))
common.check(len(rows) == len(closed.stations), f"{len(rows)} rows exported")
moved = 0
for row, saved, read in zip(rows, closed.stations, survey.stations):
    for axis in ("north", "east"):
        got, want = number_text(float(row[axis])), number_text(saved[axis])
        common.check(got == want, f"{row['name']} {axis}: the exporter gives {row[axis]} ({got}), "
                                  f"C saved {want}")
    moved += (saved["north"], saved["east"]) != (read["north"], read["east"])
# Every row after the assigned ones moved: the spread is no copy of the file.
common.check(moved == 5, f"C moved {moved} rows, not 5")
print("--adjust program: every station where the program's C put it, to the file's seven digits")
