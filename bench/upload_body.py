#!/usr/bin/python3
"""The upload-body pipeline with Pillow, for comparison with the C++ benchmark.

Reads a raw RGB photo (width, height, path) and the C++ side's downscaled copy of it (width,
height, path), then times: downscale by 2 (bilinear), JPEG quality 80 of the C++ side's
downscaled pixels (so both encoders get the same pixels), base64, form encoding of the fields
"image" and "style". Prints one JSON object of median milliseconds per step (and the process's
CPU time for the JPEG and for the whole pipeline), and the sizes.
"""
import base64
import io
import json
import statistics
import sys
import time
import urllib.parse

from PIL import Image

RUNS = 11


def form_body(fields):
    pairs = sorted(fields.items())
    return urllib.parse.urlencode(pairs, quote_via=urllib.parse.quote, safe="-._~/?").encode("ascii")


def main():
    width, height, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    small_width, small_height, small_path = int(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
    with open(path, "rb") as raw:
        photo = Image.frombytes("RGB", (width, height), raw.read())
    with open(small_path, "rb") as raw:
        same_pixels = Image.frombytes("RGB", (small_width, small_height), raw.read())
    times = {"downscale": [], "jpeg": [], "jpeg_cpu": [], "base64_form": [], "total": [], "total_cpu": []}
    body = b""
    for _ in range(RUNS):
        start = time.perf_counter()
        start_cpu = time.process_time()
        small = photo.resize((width // 2, height // 2), Image.BILINEAR)
        scaled = time.perf_counter()
        buffer = io.BytesIO()
        cpu_start = time.process_time()
        same_pixels.save(buffer, "JPEG", quality=80)
        jpeg = buffer.getvalue()
        times["jpeg_cpu"].append(time.process_time() - cpu_start)
        encoded = time.perf_counter()
        body = form_body({"style": "babe", "image": base64.b64encode(jpeg).decode("ascii")})
        done = time.perf_counter()
        times["total_cpu"].append(time.process_time() - start_cpu)
        times["downscale"].append(scaled - start)
        times["jpeg"].append(encoded - scaled)
        times["base64_form"].append(done - encoded)
        times["total"].append(done - start)
    result = {step: statistics.median(values) * 1000 for step, values in times.items()}
    result["body_bytes"] = len(body)
    result["jpeg_bytes"] = len(jpeg)
    print(json.dumps(result))


if __name__ == "__main__":
    main()
