#!/usr/bin/env python3
"""What Python needs to open a project file: zlib decompress + json parse of the document.

Usage: bench/python_baseline.py FILE.prg [runs]   (bench_files leaves maximal.prg and the
example in $TMPDIR/velmora-bench/). Prints the median and the best time in milliseconds.
"""
import json
import statistics
import sys
import time
import zlib


def open_project(path):
    with open(path, 'rb') as f:
        data = zlib.decompress(f.read())
    text = data[8:]
    if text[:2] == b'\xff\xfe':
        return json.loads(text[2:].decode('utf-16-le'))
    return json.loads(text.decode('latin-1'))


def main():
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        open_project(path)
        times.append((time.perf_counter() - start) * 1000)
    print(f'{path}: median {statistics.median(times):.1f} ms, best {min(times):.1f} ms '
          f'({runs} runs)')


if __name__ == '__main__':
    main()
