#!/usr/bin/python3
"""The history list with Python's sqlite3, for comparison with the C++ benchmark.

Opens the history file given as the argument once, then times the same query as allHistory
turned into the same objects (identifier, file name, UTC date). Prints the median
milliseconds of the runs and the record count as one JSON object.
"""
import dataclasses
import datetime
import json
import sqlite3
import statistics
import sys
import time

RUNS = 11
QUERY = "SELECT id, fileName, date FROM HistoryObject ORDER BY date DESC, rowid DESC"


@dataclasses.dataclass
class HistoryObject:
    id: str
    file_name: str
    date: datetime.datetime


def all_history(connection):
    utc = datetime.timezone.utc
    return [HistoryObject(id, file_name, datetime.datetime.fromtimestamp(date / 1000, utc))
            for id, file_name, date in connection.execute(QUERY)]


def main():
    connection = sqlite3.connect(sys.argv[1])
    times, count = [], 0
    for _ in range(RUNS):
        start = time.perf_counter()
        count = len(all_history(connection))
        times.append(time.perf_counter() - start)
    print(json.dumps({"median_ms": statistics.median(times) * 1000, "records": count}))


if __name__ == "__main__":
    main()
