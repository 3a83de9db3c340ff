# SPDX-License-Identifier: GPL-2.0-or-later
"""The survey placed on the globe as --at and --declination say, with PROJ's
own tools as the reference: cs2cs gives where each point of the state plane
lies, and geod the true bearing from the placed station to each other one.

--at moves the survey, in double precision, so that one station stands at
the given state plane coordinates: every station lands where cs2cs puts the
file's local offsets, in feet of 0.3048 m converted to the system's own
unit (as projinfo gives it: the US survey foot, the metre), added to them,
to a millionth of a degree's fraction that the file's single precision
never could at state plane sizes.
--declination 10.5E turns the plan's compass north to true north about the
placed station: the true bearing geod measures from it to each station is
its magnetic bearing in the plan plus 10.5 degrees, on the --origin plane
and on the state plane alike (where the meridian convergence is taken
off)."""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

common.need_program("cs2cs", "proj-bin")
common.need_program("geod", "proj-bin")
exporter, directory, path, survey = common.setup(sys.argv, "magnetic")
common.check(survey.declination == 0, "the fixture's declination")
NORTH, EAST = 2110000.25, 5990000.75  # state plane feet, beyond the file's seven digits
origin = survey.stations[0]


def places(file):
    """(lon, lat) of each station of a GeoJSON export, in table order."""
    features = json.load(open(file))["features"]
    return [f["geometry"]["coordinates"][:2] for f in features
            if f["geometry"]["type"] == "Point"]


def cs2cs(source, points):
    data = "".join(f"{x!r} {y!r}\n" for x, y in points)
    done = subprocess.run(["cs2cs", "-f", "%.12f", *source, "EPSG:4326"], input=data.encode(),
                          stdout=subprocess.PIPE, check=True)
    return [(float(line.split()[1]), float(line.split()[0]))
            for line in done.stdout.decode().strip().split("\n")]


def unit_metres(crs):
    """The length of the unit of a system's north and east, by projinfo."""
    done = subprocess.run(["projinfo", "-q", "-o", "PROJJSON", crs], stdout=subprocess.PIPE,
                          check=True)
    unit = json.loads(done.stdout)["coordinate_system"]["axis"][0]["unit"]
    return 1.0 if unit == "metre" else unit["conversion_factor"]


def check_at(crs, north, east, warnings):
    """--at M1=north,east on `crs`: every station where cs2cs puts its offset."""
    out = os.path.join(directory, "at.geojson")
    common.export(exporter, "-o", out, "--crs", crs, "--at", f"M1={north},{east}", path,
                  warnings=warnings)
    scale = common.FEET / unit_metres(crs)
    expected = cs2cs([crs], [(east + (s["east"] - origin["east"]) * scale,
                              north + (s["north"] - origin["north"]) * scale)
                             for s in survey.stations])
    for s, got, want in zip(survey.stations, places(out), expected):
        common.check(abs(got[0] - want[0]) <= 1e-9 and abs(got[1] - want[1]) <= 1e-9,
                     f"--crs {crs} --at: {s['name']!r} at {got}, cs2cs says {want}")
    return places(out)


def azimuths(start, ends):
    """geod's true bearing from `start` to each of `ends`, (lon, lat) each."""
    data = "".join(f"{start[1]!r} {start[0]!r} {lat!r} {lon!r}\n" for lon, lat in ends)
    done = subprocess.run(["geod", "-I", "+ellps=WGS84", "-f", "%.10f"], input=data.encode(),
                          stdout=subprocess.PIPE, check=True)
    return [float(line.split()[0]) % 360 for line in done.stdout.decode().strip().split("\n")]


def plan_bearing(s):
    return math.degrees(math.atan2(s["east"] - origin["east"], s["north"] - origin["north"])) % 360


def check_bearings(what, lonlats, turn):
    others = [(s, p) for s, p in zip(survey.stations, lonlats)
              if math.hypot(s["east"] - origin["east"], s["north"] - origin["north"]) > 1]
    common.check(len(others) > 5, f"{what}: too few stations away from the placed one")
    for (s, _), azimuth in zip(others, azimuths(lonlats[0], [p for _, p in others])):
        expected = (plan_bearing(s) + turn) % 360
        off = (azimuth - expected + 180) % 360 - 180
        common.check(abs(off) < 1e-4, f"{what}: {s['name']!r} bears {azimuth} by geod, "
                                      f"not {expected}")


common.need_program("projinfo", "proj-bin")
grid_north = "the plan's north is the compass's"
plain = check_at("EPSG:2227", NORTH, EAST, [grid_north])
# A system in metres: --at takes its N,E in metres, and a course of the
# survey is as long there as it is in feet, not 3.28 times longer.
check_at("EPSG:32610", 4180000, 550000,
         ["--crs EPSG:32610: its unit is the metre: --at's N,E are taken as metres", grid_north])

# Compass north turned to true north about the placed station.
out = os.path.join(directory, "turned.geojson")
common.export(exporter, "-o", out, "--origin", "M1=40.5,-105.25", "--declination", "10.5E", path)
check_bearings("--origin --declination 10.5E", places(out), 10.5)
out = os.path.join(directory, "grid.geojson")
common.export(exporter, "-o", out, "--crs", "EPSG:2227", "--at", f"M1={NORTH},{EAST}",
              "--declination", "3W", path)
check_bearings("--crs --at --declination 3W", places(out), -3)
# Without --declination the plan is grid: its bearings are off true ones by
# the convergence there (some 0.6 degrees west of the zone's meridian),
# which the turn above took off.
s = survey.stations[-1]
off = (azimuths(plain[0], [plain[-1]])[0] - plan_bearing(s) + 180) % 360 - 180
common.check(abs(off) > 0.1, f"no convergence between grid and true north: {off}")
print("Placement: --at where cs2cs puts it; --declination turns to true north as geod sees it")
