"""SVG rendered by rsvg-convert: every station's mark on the pixel where
its north and east put it, north up and true to scale, and a scale bar of
the length its label says. The PNG stays beside the build for a look
(SVG_PICTURE=path keeps a copy)."""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

common.need_program("rsvg-convert", "librsvg2-bin")
Image = common.need_module("PIL.Image", "python3-pil")
exporter, directory, path, survey = common.setup(sys.argv)
common.check_awkward(survey)
svg = os.path.join(directory, "traverse.svg")
png = os.path.join(directory, "traverse.png")
common.export(exporter, "-o", svg, path)
done = subprocess.run(["rsvg-convert", "-o", png, svg], stderr=subprocess.PIPE)
common.check(done.returncode == 0, f"rsvg-convert failed: {done.stderr.decode()}")
if os.environ.get("SVG_PICTURE"):
    shutil.copy(png, os.environ["SVG_PICTURE"])

NS = {"svg": "http://www.w3.org/2000/svg"}
root = ET.parse(svg).getroot()
left, top, width, height = (float(v) for v in root.get("viewBox").split())
image = Image.open(png).convert("RGB")
scale = min(image.width / width, image.height / height)
common.check(abs(image.width / width - image.height / height) < 0.01 * scale,
             "the picture is not true to scale")
# The viewBox holds the survey's extents.
for s in survey.stations:
    common.check(left < s["east"] < left + width and top < -s["north"] < top + height,
                 f"{s['name']!r} outside the viewBox")


def pixel(east, north):
    return ((east - left) * scale, (-north - top) * scale)


def red(x, y):
    r, g, b = image.getpixel((int(x), int(y)))
    return r > 150 and g < 80 and b < 80


for s in survey.stations:
    x, y = pixel(s["east"], s["north"])
    common.check(red(x, y), f"no station mark at pixel {x:.1f}, {y:.1f} for {s['name']!r}")
    # The mark is small: a few pixels off it is not red any more.
    common.check(not red(x + 15, y + 15), f"the mark of {s['name']!r} is too big")
common.check(not red(2, 2), "the background is not white")

# Each station's group carries its texts.
groups = root.findall(".//svg:g[@class='station']", NS)
common.check([(g.get("data-name"), g.get("data-from"), g.get("data-remark")) for g in groups] ==
             [(s["name"], s["from"], s["remark"]) for s in survey.stations],
             "station texts in the SVG")
common.check(len(root.findall(".//svg:g[@id='shots']/svg:line", NS)) == len(survey.shots()),
             "a line a shot")

# The scale bar: its path spans the length its label gives, in feet.
bar = root.find(".//svg:g[@id='scale-bar']", NS)
label = bar.find("svg:text", NS).text
feet = float(re.match(r"([\d.]+) f", label).group(1))
common.check(re.fullmatch(r"[125]0*", str(int(feet))) is not None, f"scale bar of {label}")
xs = [float(v) for v in re.findall(r"[MH]([-\d.]+)", bar.find("svg:path", NS).get("d"))]
common.check(abs((xs[-1] - xs[0]) - feet) < 1e-6, f"the bar is {xs[-1] - xs[0]} long for {label}")
common.check(root.find(".//svg:g[@id='north-arrow']", NS) is not None, "no north arrow")
print(f"SVG: {len(survey.stations)} station marks on their pixels, scale bar {label}")
