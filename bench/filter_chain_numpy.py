#!/usr/bin/python3
"""The preset chain written with numpy, as a peer for the C++ benchmark.

Renders the same test photo with the same preset (resources/presets/Pr1.xmp) a few times and
prints the median wall time and the median CPU time of the process, in milliseconds. With --compare FILE it instead renders the small
97 x 61 image and prints the largest difference, in 8-bit levels, from the raw RGBA file that
filter_chain_bench writes when FILTER_BENCH_DUMP is set.
"""
import argparse
import re
import time
from pathlib import Path

import numpy as np

PRESET = Path(__file__).resolve().parent.parent / "resources" / "presets" / "Pr1.xmp"

ROBERTSON = np.array([
    (0, 0.18006, 0.26352, -0.24341), (10, 0.18066, 0.26589, -0.25479), (20, 0.18133, 0.26846, -0.26876),
    (30, 0.18208, 0.27119, -0.28539), (40, 0.18293, 0.27407, -0.30470), (50, 0.18388, 0.27709, -0.32675),
    (60, 0.18494, 0.28021, -0.35156), (70, 0.18611, 0.28342, -0.37915), (80, 0.18740, 0.28668, -0.40955),
    (90, 0.18880, 0.28997, -0.44278), (100, 0.19032, 0.29326, -0.47888), (125, 0.19462, 0.30141, -0.58204),
    (150, 0.19962, 0.30921, -0.70471), (175, 0.20525, 0.31647, -0.84901), (200, 0.21142, 0.32312, -1.0182),
    (225, 0.21807, 0.32909, -1.2168), (250, 0.22511, 0.33439, -1.4512), (275, 0.23247, 0.33904, -1.7298),
    (300, 0.24010, 0.34308, -2.0637), (325, 0.24792, 0.34655, -2.4681), (350, 0.25591, 0.34951, -2.9641),
    (375, 0.26400, 0.35200, -3.5814), (400, 0.27218, 0.35407, -4.3633), (425, 0.28039, 0.35577, -5.3762),
    (450, 0.28863, 0.35714, -6.7262), (475, 0.29685, 0.35823, -8.5955), (500, 0.30505, 0.35907, -11.324),
    (525, 0.31320, 0.35968, -15.628), (550, 0.32129, 0.36011, -23.325), (575, 0.32931, 0.36038, -40.770),
    (600, 0.33724, 0.36051, -116.45)])
XYZ_FROM_RGB = np.array([[0.4124564, 0.3575761, 0.1804375], [0.2126729, 0.7151522, 0.0721750],
                         [0.0193339, 0.1191920, 0.9503041]])
RGB_FROM_XYZ = np.array([[3.2404542, -1.5371385, -0.4985314], [-0.9692660, 1.8760108, 0.0415560],
                         [0.0556434, -0.2040259, 1.0572252]])
BRADFORD = np.array([[0.8951, 0.2664, -0.1614], [-0.7502, 1.7135, 0.0367], [0.0389, -0.0685, 1.0296]])
GREY = np.array([0.2125, 0.7154, 0.0721], dtype=np.float32)


def parse_preset(text):
    names = {"IncrementalTemperature": "temperature", "IncrementalTint": "tint", "Exposure2012": "exposure",
             "Contrast2012": "contrast", "Highlights2012": "highlights", "Shadows2012": "shadows",
             "Vibrance": "vibrance", "Saturation": "saturation", "PostCropVignetteAmount": "vignette"}
    preset = {}
    for name, value in re.findall(r'crs:(\w+)="([^"]+)"', text):
        if name in names:
            preset[names[name]] = float(value)
    seq = re.search(r"<crs:ToneCurvePV2012>.*?<rdf:Seq>((?:\s*<rdf:li>\d+, \d+</rdf:li>)+)\s*</rdf:Seq>", text, re.S)
    if seq:
        preset["curve"] = [(float(x), float(y)) for x, y in re.findall(r"(\d+), (\d+)", seq.group(1))]
    return preset


def white_xyz(kelvin, tint):
    mired = np.clip(1e6 / kelvin if kelvin > 0 else 600.0, 0.0, 600.0)
    i = int(np.clip(np.searchsorted(ROBERTSON[:, 0], mired), 1, len(ROBERTSON) - 1))
    lo, hi = ROBERTSON[i - 1], ROBERTSON[i]
    f = (mired - lo[0]) / (hi[0] - lo[0])
    u, v = lo[1] + f * (hi[1] - lo[1]), lo[2] + f * (hi[2] - lo[2])
    dlo, dhi = np.array([1, lo[3]]) / np.hypot(1, lo[3]), np.array([1, hi[3]]) / np.hypot(1, hi[3])
    d = dlo + f * (dhi - dlo)
    d /= np.hypot(*d)
    u, v = u + d[0] * tint / -3000.0, v + d[1] * tint / -3000.0
    den = 2 * u - 8 * v + 4
    x, y = 3 * u / den, 2 * v / den
    return np.array([x / y, 1.0, (1 - x - y) / y])


def white_balance_matrix(target_kelvin, target_tint):
    source, destination = BRADFORD @ white_xyz(target_kelvin, target_tint), BRADFORD @ white_xyz(6500.0, 0.0)
    adapt = np.linalg.inv(BRADFORD) @ np.diag(destination / source) @ BRADFORD
    return RGB_FROM_XYZ @ adapt @ XYZ_FROM_RGB


def spline_table(points, entries=8192):
    # Sorted by x; a repeated x keeps its first point.
    pts = sorted({p[0]: p for p in reversed(points)}.values())
    xs, ys = np.array([p[0] for p in pts]), np.array([p[1] for p in pts])
    n = len(xs)
    second, carried = np.zeros(n), np.zeros(n)
    for i in range(1, n - 1):
        sigma = (xs[i] - xs[i - 1]) / (xs[i + 1] - xs[i - 1])
        pivot = sigma * second[i - 1] + 2
        second[i] = (sigma - 1) / pivot
        slopes = (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) - (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])
        carried[i] = (6 * slopes / (xs[i + 1] - xs[i - 1]) - sigma * carried[i - 1]) / pivot
    for k in range(n - 2, -1, -1):
        second[k] = second[k] * second[k + 1] + carried[k]
    u = np.linspace(0, 1, entries)
    hi = np.clip(np.searchsorted(xs, u, side="right"), 1, n - 1)
    lo = hi - 1
    h = xs[hi] - xs[lo]
    a, b = (xs[hi] - u) / h, (u - xs[lo]) / h
    y = a * ys[lo] + b * ys[hi] + ((a ** 3 - a) * second[lo] + (b ** 3 - b) * second[hi]) * h * h / 6
    y = np.where(u <= xs[0], ys[0], np.where(u >= xs[-1], ys[-1], y))
    return (np.clip(y, 0, 1) ** 2).astype(np.float32)


def prepare(preset):
    curve = preset["curve"]
    defaults = [(0, 0), (0.25, 0.25), (0.5, 0.5), (0.75, 0.75), (1, 1)]
    scaled = [(x / 255, y / 255) for x, y in curve]
    points = scaled[:4] + [scaled[-1]] if len(scaled) >= 4 else [scaled[0]] + defaults[1:4] + [scaled[-1]]
    before = np.exp2(preset["exposure"]) * white_balance_matrix(preset["temperature"] * 100 + 6500, preset["tint"])
    sat, k = preset["saturation"] / 100 + 1, preset["contrast"] / 100 + 1
    controls = k * ((1 - sat) * np.tile(GREY, (3, 1)) + sat * np.eye(3))
    return {
        "before": before.astype(np.float32),
        "h": float(preset["highlights"] / 100),
        "s": float(preset["shadows"] / 100 + 1),
        "controls": controls.astype(np.float32),
        "offset": np.float32(0.5 * (1 - k)),
        "vibrance": float(preset["vibrance"] / 100),
        "curve": spline_table(points),
        "vignette": float(preset["vignette"] / -100),
        "decode": np.array([c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
                            for c in np.arange(256) / 255], dtype=np.float32),
        "encode": np.round(np.where(np.linspace(0, 1, 16384) <= 0.0031308, np.linspace(0, 1, 16384) * 12.92,
                                    1.055 * np.linspace(0, 1, 16384) ** (1 / 2.4) - 0.055) * 255).astype(np.uint8),
    }


def highlight_shadow(c, h, s):
    root = np.sqrt(np.maximum(c, 0))
    y = root @ np.array([0.299, 0.587, 0.114], dtype=np.float32)
    bright = y > 0.5
    amount = np.where(bright, h, s)
    w = amount * amount * np.clip(np.where(bright, 2 * y - 1, 1 - 2 * y), 0, 1)
    blend = 0.5 + (0.5 - y) * np.sign(np.where(bright, -amount, amount)) * np.sign(1 - y)
    overlay = np.where(y <= 0.5, 2 * y * blend, 1 - 2 * (1 - y) * (1 - blend))
    new_y = y + (overlay - y) * w
    one_minus = np.where(np.abs(1 - y) < 0.01, 0.01, 1 - y)
    safe_y = np.where(np.abs(y) < 0.01, 0.01, y)
    chroma = 1 + (np.where(bright, (1 - new_y) / one_minus, new_y / safe_y) - 1) * w
    out = np.maximum(new_y[..., None] + chroma[..., None] * (root - y[..., None]), 0)
    return out * out


def vibrance(c, a):
    p = np.clip(c, 1e-4, 1 - 1e-4)
    grey = p.mean(axis=-1, keepdims=True)
    s = np.maximum((p - grey) / (1 - grey), (grey - p) / grey)
    sat = s.max(axis=-1, keepdims=True)
    skin = 4 * np.minimum(p[..., 0:1] - p[..., 1:2], 2 * p[..., 1:2] - p[..., 2:3]) * (1 - s[..., 0:1]) / grey
    protection = 0.15 + 0.7 * np.clip(skin, 0, 1)
    v = (3 * a, -4.5 * a * a - 1.5 * a, 4.5 * a ** 3 - 0.5 * a, -4.5 * a ** 3 + 4.5 * a * a - a)
    beta = (v[0] + sat * (v[1] + sat * (v[2] + sat * v[3]))) * (1 - protection)
    return np.clip(p + (p - grey) * beta, 0, 1) + (c - p)


def render(rgb, prog):
    height, width, _ = rgb.shape
    c = prog["decode"][rgb]
    c = c @ prog["before"].T
    c = highlight_shadow(c, prog["h"], prog["s"])
    c = c @ prog["controls"].T + prog["offset"]
    c = vibrance(c, prog["vibrance"])
    table = prog["curve"]
    c = table[(np.minimum(np.sqrt(np.maximum(c, 0)), 1) * (len(table) - 1) + 0.5).astype(np.int32)]
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
    ratio = np.hypot(xs + 0.5 - width / 2, ys + 0.5 - height / 2) / (2 * 0.5 * np.hypot(width, height))
    t = np.clip((ratio - 0.3) / 0.45, 0, 1)
    c = c * (1 - prog["vignette"] * t * t * (3 - 2 * t))[..., None]
    index = (np.clip(np.nan_to_num(c), 0, 1) * 16383 + 0.5).astype(np.int32)
    return prog["encode"][index]


def test_photo(width, height):
    ys, xs = np.mgrid[0:height, 0:width]
    return np.stack([xs * 255 // (width - 1), ys * 255 // (height - 1), (xs ^ ys) & 255], axis=-1).astype(np.uint8)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--compare", help="raw RGBA rendering of the 97 x 61 photo to compare with")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    prog = prepare(parse_preset(PRESET.read_text()))
    if args.compare:
        ours = np.fromfile(args.compare, dtype=np.uint8).reshape(61, 97, 4)[..., :3].astype(int)
        peer = render(test_photo(97, 61), prog).astype(int)
        print(int(np.abs(ours - peer).max()))
        return
    photo = test_photo(4032, 3024)
    times = [timed(render, photo, prog) for _ in range(args.runs)]
    wall, cpu = (sorted(column)[len(column) // 2] * 1000 for column in zip(*times))
    print(f"{wall:.1f} {cpu:.1f}")


def timed(function, *arguments):
    """Wall and CPU seconds of one call."""
    start, start_cpu = time.perf_counter(), time.process_time()
    function(*arguments)
    return time.perf_counter() - start, time.process_time() - start_cpu


if __name__ == "__main__":
    main()
