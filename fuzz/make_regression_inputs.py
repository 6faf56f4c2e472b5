#!/usr/bin/env python3
"""Writes the deep and the oversized documents of one JSON fuzzer into a folder.

They are too large to fuzz (mutating a multi-MiB input is slow), so scripts/fuzz runs each of
them once: a decoder that recurses runs out of stack on the deep ones, and the large ones sit
just under and just over the size cap of what the application accepts.

Usage: make_regression_inputs.py FUZZER FOLDER
"""

import sys
from pathlib import Path

MIB = 1024 * 1024
LEVELS = 100_000


def slider_entry(index):
    return (f'{{"section_id":"s{index}","section_title":null,"style_id":"box","style_title":"Box {index}",'
            f'"image":"https://cdn.example.org/{index}.jpg"}}')


def member_entry(index):
    return f'"key{index}":"value {index}"'


def event_entry(index):
    return f'{{"event_type":"e{index}","event_properties":{{"n":{index}}}}}'


def joined_entries(entry, size):
    parts, total = [], 0
    while total + len(entry(len(parts))) + 1 <= size:
        parts.append(entry(len(parts)))
        total += len(parts[-1]) + 1
    return ",".join(parts)


def array_of(entry):
    return lambda size: "[" + joined_entries(entry, size - 2) + "]"


def object_of(entry):
    return lambda size: "{" + joined_entries(entry, size - 2) + "}"


def base64_text(size):
    return '"' + "A" * ((size - 2) // 4 * 4) + '"'


def catalogue(slider):
    return '{"slider":' + slider + ',"styles":[],"ai_tools":[]}'


def stored_catalogue(slider):
    return '[General]\nhomeContent="@ByteArray(' + catalogue(slider).replace('"', '\\"') + ')"\n'


def member(key):
    return lambda value: '{"' + key + '":' + value + "}"


# Per fuzzer: the bytes before each document, how a value becomes a document, what makes a
# large value of a given size, and the size to reach: the cap on what the application accepts,
# or 1 MiB for documents it reads without one.
FORMATS = {
    "catalogue_fuzzer": ("", catalogue, array_of(slider_entry), 4 * MIB),
    "stored_settings_fuzzer": ("", stored_catalogue, array_of(slider_entry), 4 * MIB),
    "remote_config_fuzzer": ("", member("app_config"), object_of(member_entry), 2 * MIB),
    "app_config_fuzzer": ("", member("backendBaseURL"), object_of(member_entry), 1 * MIB),
    "push_payload_fuzzer": ("", member("img_url"), object_of(member_entry), 1 * MIB),
    "event_queue_fuzzer": ("", lambda value: value, array_of(event_entry), 1 * MIB),
    # The first byte is the size of the batch the answer refers to.
    "analytics_answer_fuzzer": ("\xff", member("silenced_events"), array_of(str), 1 * MIB),
    # Answers are read up to 32 MiB; the image text is what makes them large.
    "generation_answer_fuzzer": ("", member("base64"), base64_text, 32 * MIB),
}


def write_inputs(fuzzer, folder):
    prefix, document, large_value, cap = FORMATS[fuzzer]
    shell = len(prefix) + len(document(""))
    inputs = {
        "deep-object.json": document('{"a":' * LEVELS + "1" + "}" * LEVELS),
        "deep-array.json": document("[" * LEVELS + "]" * LEVELS),
        "at-cap.json": document(large_value(cap - shell)),
        "over-cap.json": document(large_value(cap - shell + 1024)),
    }
    for name, text in inputs.items():
        (folder / name).write_bytes((prefix + text).encode("latin-1"))


if __name__ == "__main__":
    write_inputs(sys.argv[1], Path(sys.argv[2]))
