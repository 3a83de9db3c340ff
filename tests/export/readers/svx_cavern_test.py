# SPDX-License-Identifier: GPL-2.0-or-later
"""Survex data processed by cavern: for this open traverse (no loops, no
clinometer correction, a declination of 2.5 degrees) every station comes
out where the survey file has it, within the centimetres that cavern's .3d
keeps. Names that differ only in case, and a repeated name, stay apart."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

common.need_program("cavern", "survex")
common.need_program("dump3d", "survex")
exporter, directory, path, survey = common.setup(sys.argv)
common.check_awkward(survey)
common.check(survey.declination == 2.5, "the fixture's declination")
common.check(any(s["name"] == "A1" for s in survey.stations) and
             any(s["name"] == "a1" for s in survey.stations), "the fixture's A1 and a1")
common.check(sum(s["name"] == "a1" for s in survey.stations) == 2, "the fixture's repeated a1")


def cavern(svx):
    out = svx[:-4] + ".3d"
    done = subprocess.run(["cavern", "--output=" + out, svx], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT)
    common.check(done.returncode == 0, f"cavern failed:\n{done.stdout.decode(errors='replace')}")
    dump = subprocess.run(["dump3d", out], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    common.check(dump.returncode == 0, f"dump3d failed: {dump.stderr.decode()}")
    nodes = {}
    for line in dump.stdout.decode("utf-8").split("\n"):
        m = re.match(r"^NODE (\S+) (\S+) (\S+) \[(.*)\]", line)
        if m:
            nodes[m.group(4)] = tuple(float(v) for v in m.group(1, 2, 3))
    return nodes, done.stdout.decode(errors="replace")


def check_stations(svx_path, survey):
    """cavern puts every station of `survey` where the file has it."""
    data = open(svx_path, "rb").read().decode("utf-8")
    renamed = {int(m.group(1)): m.group(2)
               for m in re.finditer(r"^; station .* \(record (\d+)\) is (\S+)$", data, re.M)}
    nodes, _ = cavern(svx_path)
    names = [renamed.get(i + 1, s["name"]) for i, s in enumerate(survey.stations)]
    common.check(len(set(names)) == len(names), f"names that are not apart: {names}")
    common.check(len(nodes) == len(survey.stations), f"cavern placed {len(nodes)} stations")
    for s, name in zip(survey.stations, names):
        common.check(name in nodes,
                     f"cavern has no station {name} for {s['name']!r}: {list(nodes)}")
        expected = (s["east"] * common.FEET, s["north"] * common.FEET,
                    s["elevation"] * common.FEET)
        got = nodes[name]
        common.check(all(abs(g - e) <= 0.006 for g, e in zip(got, expected)),
                     f"{s['name']!r} ({name}) at {got} m, the file has {expected}")
    return names


svx = os.path.join(directory, "traverse.svx")
common.export(exporter, "-o", svx, path, warnings=[])
names = check_stations(svx, survey)

# --equate makes one point of two: cavern then sees a loop.
loop = os.path.join(directory, "loop.svx")
common.export(exporter, "-o", loop, "--equate", "A1x=E", path)
common.check("*equate A1x E\n" in open(loop).read(), "no *equate written")
nodes, log = cavern(loop)
common.check("There is 1 loop" in log, f"cavern found no loop after --equate:\n{log}")

# Settings changed under the survey: the first shots reduced with a
# declination of 0 and a clinometer correction of 2, the last with a
# declination of 10, which is all the file keeps. The legs follow what the
# program computed, and the one shot whose readings no longer give its
# deltas is told.
settings_path, settings = common.make_another(sys.argv, directory, "settings", correction=2)
common.check(settings.declination == 10, "the settings fixture's declination")
svx = os.path.join(directory, "settings.svx")
common.export(exporter, "-o", svx, settings_path,
              warnings=["1 shots' readings do not give their stored deltas: a setting changed "
                        "or a shot was edited without recalculating; the export follows the "
                        "stored coordinates"])
check_stations(svx, settings)
print(f"Survex: cavern places all {len(names)} stations where the file has them, and the "
      f"{len(settings.stations)} of a survey whose settings changed")
