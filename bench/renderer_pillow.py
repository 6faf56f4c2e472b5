#!/usr/bin/python3
"""The preview composite with Pillow, for comparison with the C++ renderer benchmark.

Arguments: width height result.rgb source.rgb blend runs badge.json. The two pictures are raw
RGB of the same size. Each run: the result over the source at `blend` (Image.blend), the source
over that with Pillow's own soft light (ImageChops.soft_light, Pillow's formula, not the W3C
one), that at `blend` over the layer under it (Image.blend), then the badge of badge.json (a
rounded rectangle, the mark pasted through its alpha, the name in the given face). Prints one
JSON object: median, min and max milliseconds of wall time and of process CPU time per run.
"""
import json
import statistics
import sys
import time

from PIL import Image, ImageChops, ImageDraw, ImageFont


def composite(result, source, blend, badge, mark, font):
    under = Image.blend(source, result, blend)
    lit = ImageChops.soft_light(under, source)
    output = Image.blend(under, lit, blend)
    draw = ImageDraw.Draw(output)
    draw.rounded_rectangle(badge["background"], radius=badge["radius"], fill=tuple(badge["colour"]))
    output.paste(mark, tuple(badge["mark"]), mark)
    draw.text(tuple(badge["text"]), "Quendra", font=font, fill=(255, 255, 255))
    return output


def summary(values):
    return {"median": statistics.median(values) * 1000, "min": min(values) * 1000, "max": max(values) * 1000}


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    with open(sys.argv[3], "rb") as raw:
        result = Image.frombytes("RGB", (width, height), raw.read())
    with open(sys.argv[4], "rb") as raw:
        source = Image.frombytes("RGB", (width, height), raw.read())
    blend, runs = float(sys.argv[5]), int(sys.argv[6])
    with open(sys.argv[7]) as file:
        badge = json.load(file)
    mark = Image.open(badge["mark_path"]).convert("RGBA")
    font = ImageFont.truetype(badge["font_path"], badge["font_pixels"])
    wall, cpu = [], []
    for _ in range(runs):
        wall_start, cpu_start = time.perf_counter(), time.process_time()
        composite(result, source, blend, badge, mark, font)
        wall.append(time.perf_counter() - wall_start)
        cpu.append(time.process_time() - cpu_start)
    print(json.dumps({"wall": summary(wall), "cpu": summary(cpu)}))


if __name__ == "__main__":
    main()
