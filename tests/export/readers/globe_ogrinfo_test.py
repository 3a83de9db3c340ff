# SPDX-License-Identifier: GPL-2.0-or-later
"""GeoJSON and KML opened by GDAL's ogrinfo: the features there are, their
names and texts, and each station's longitude and latitude within 1e-7
degrees of what PROJ's cs2cs gives for the same point on the same plane,
with --origin (an azimuthal equidistant plane in feet) and with --crs (a
state plane zone in US survey feet). Heights are coordinates (and KML's
altitudeMode absolute) only where --elevation makes them known; the
elevation is always a property."""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

common.need_program("ogrinfo", "gdal-bin")
common.need_program("cs2cs", "proj-bin")
exporter, directory, path, survey = common.setup(sys.argv)
common.check_awkward(survey)
plane_path, plane_survey = common.make_another(sys.argv, directory, "stateplane")

FEATURE = re.compile(r"^OGRFeature\((.*)\):\d+$")
FIELD = re.compile(r"^  (\w+) \(\w+\) = (.*)$")
GEOMETRY = re.compile(r"^  (POINT|LINESTRING)(?: Z)? \((.*)\)$")


def ogrinfo(file):
    """Layer name -> features, each a dict of its fields and its geometry."""
    done = subprocess.run(["ogrinfo", "-al", "-q", file], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    common.check(done.returncode == 0, f"ogrinfo failed on {file}: {done.stderr.decode()}")
    layers, current = {}, None
    for line in done.stdout.decode("utf-8").split("\n"):
        m = FEATURE.match(line)
        if m:
            current = {}
            layers.setdefault(m.group(1), []).append(current)
            continue
        m = GEOMETRY.match(line)
        if m and current is not None:
            current["geometry"] = m.group(1)
            current["points"] = [[float(v) for v in p.split()] for p in m.group(2).split(",")]
            continue
        m = FIELD.match(line)
        if m and current is not None:
            current[m.group(1)] = m.group(2)
    return layers


def cs2cs(source, points):
    """(lon, lat) of each (x, y) by cs2cs from `source` to WGS 84."""
    data = "".join(f"{x!r} {y!r}\n" for x, y in points)
    done = subprocess.run(["cs2cs", "-f", "%.12f", *source, "EPSG:4326"], input=data.encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    common.check(done.returncode == 0, f"cs2cs failed: {done.stderr.decode()}")
    out = []
    for line in done.stdout.decode().strip().split("\n"):
        lat, lon = line.split()[:2]  # EPSG:4326 is latitude first
        out.append((float(lon), float(lat)))
    return out


def check_places(what, s, point, expected, base):
    """`base`: the --elevation of the assigned station in feet, or None,
    when the heights are not known and must not be coordinates."""
    common.check(len(point) == (2 if base is None else 3),
                 f"{what}: {s['name']!r} at {point}, with --elevation {base}")
    lon, lat = point[:2]
    common.check(abs(lon - expected[0]) <= 1e-7 and abs(lat - expected[1]) <= 1e-7,
                 f"{what}: {s['name']!r} at {lon}, {lat}; cs2cs says {expected}")
    if base is not None:
        height = point[2]
        common.check(abs(height - (s["elevation"] + base) * common.FEET) <= 0.0015,
                     f"{what}: {s['name']!r} height {height} m, elevation {s['elevation']} ft")


def check_geojson(file, survey, expected, base):
    layers = ogrinfo(file)
    common.check(len(layers) == 1, f"GeoJSON layers {list(layers)}")
    features = list(layers.values())[0]
    stations = [f for f in features if f.get("geometry") == "POINT"]
    shots = [f for f in features if f.get("geometry") == "LINESTRING"]
    common.check(len(stations) == len(survey.stations) and len(shots) == len(survey.shots()),
                 f"GeoJSON: {len(stations)} points and {len(shots)} lines")
    for s, f, place in zip(survey.stations, stations, expected):
        common.check(f["kind"] == "station" and f["name"] == s["name"] and
                     f["from"] == s["from"] and f["remark"] == s["remark"],
                     f"GeoJSON fields {f}")
        common.check(abs(float(f["elevation"]) - (s["elevation"] + (base or 0)) * common.FEET)
                     <= 0.0015, "GeoJSON elevation")
        check_places("GeoJSON", s, f["points"][0], place, base)
    rows = {id(s): i for i, s in enumerate(survey.stations)}
    for (start, end), f in zip(survey.shots(), shots):
        common.check(f["kind"] == "shot" and f["name"] == end["name"] and
                     f["from"] == start["name"], f"GeoJSON shot {f}")
        check_places("GeoJSON shot start", start, f["points"][0], expected[rows[id(start)]], base)
        check_places("GeoJSON shot end", end, f["points"][1], expected[rows[id(end)]], base)


def check_kml(file, survey, expected, base):
    layers = ogrinfo(file)
    common.check(sorted(layers) == ["Shots", "Stations"], f"KML layers {list(layers)}")
    stations, shots = layers["Stations"], layers["Shots"]
    common.check(len(stations) == len(survey.stations) and len(shots) == len(survey.shots()),
                 f"KML: {len(stations)} stations and {len(shots)} shots")
    for s, f, place in zip(survey.stations, stations, expected):
        common.check(f["Name"] == s["name"] and f["from"] == s["from"] and
                     f.get("remark", "") == s["remark"], f"KML fields {f} for {s}")
        check_places("KML", s, f["points"][0], place, base)
    for (start, end), f in zip(survey.shots(), shots):
        common.check(f["Name"] == end["name"] and f["from"] == start["name"], f"KML shot {f}")
        common.check(f["geometry"] == "LINESTRING" and len(f["points"]) == 2, "KML line")
    # Known heights are above the sea; the others are left on the ground.
    modes = open(file).read().count("<altitudeMode>absolute</altitudeMode>")
    placemarks = len(survey.stations) + len(survey.shots())
    common.check(modes == (0 if base is None else placemarks),
                 f"KML: {modes} placemarks of {placemarks} absolute, with --elevation {base}")


# --origin: A1 at 40.5 N, 105.25 W; the plane is centred there, in feet.
origin = survey.stations[0]
plane = ["+proj=aeqd", "+lat_0=40.5", "+lon_0=-105.25", "+datum=WGS84", "+units=ft", "+to"]
expected = cs2cs(plane, [(s["east"] - origin["east"], s["north"] - origin["north"])
                         for s in survey.stations])
for fmt, checker in (("geojson", check_geojson), ("kml", check_kml)):
    for base in (None, 5230.5):
        out = os.path.join(directory, "origin." + fmt)
        given = [] if base is None else ["--elevation", f"A1={base}"]
        common.export(exporter, "-o", out, "--origin", "A1=40.5,-105.25", *given, path)
        open(out, "rb").read().decode("utf-8")
        checker(out, survey, expected, base)

# --crs: north and east are California zone 3 coordinates in US survey feet.
expected = cs2cs(["EPSG:2227"], [(s["east"], s["north"]) for s in plane_survey.stations])
common.check(all(-123 < lon < -122 and 37 < lat < 38.5 for lon, lat in expected),
             f"the state plane fixture is not near San Francisco: {expected}")
for fmt, checker in (("geojson", check_geojson), ("kml", check_kml)):
    out = os.path.join(directory, "crs." + fmt)
    common.export(exporter, "-o", out, "--crs", "EPSG:2227", plane_path)
    checker(out, plane_survey, expected, None)
print("GeoJSON and KML: every feature where cs2cs puts it, with --origin and with --crs")
