#!/usr/bin/python3
"""Compares two files of zapas-solve's lines: the same cases in the same
order, every field equal, numbers to the bit (the sign of zero included).
Exits 1 naming the first difference."""

import json
import struct
import sys


def same(a, b, where):
    if isinstance(a, float) or isinstance(b, float):
        if not (isinstance(a, (int, float)) and isinstance(b, (int, float))
                and struct.pack("<d", float(a)) == struct.pack("<d", float(b))):
            raise AssertionError(f"{where}: {a!r} != {b!r}")
    elif isinstance(a, dict):
        if not isinstance(b, dict) or sorted(a) != sorted(b):
            raise AssertionError(f"{where}: fields {sorted(a)} != {sorted(b) if isinstance(b, dict) else b!r}")
        for key in a:
            same(a[key], b[key], f"{where}.{key}")
    elif isinstance(a, list):
        if not isinstance(b, list) or len(a) != len(b):
            raise AssertionError(f"{where}: {a!r} != {b!r}")
        for i, (x, y) in enumerate(zip(a, b)):
            same(x, y, f"{where}[{i}]")
    elif a != b or type(a) is not type(b):
        raise AssertionError(f"{where}: {a!r} != {b!r}")


def main():
    with open(sys.argv[1], encoding="utf-8") as f1, open(sys.argv[2], encoding="utf-8") as f2:
        one, two = f1.read().splitlines(), f2.read().splitlines()
    try:
        if len(one) != len(two):
            raise AssertionError(f"{len(one)} lines against {len(two)}")
        for n, (a, b) in enumerate(zip(one, two), 1):
            same(json.loads(a), json.loads(b), f"line {n}")
    except AssertionError as error:
        print(f"same-results: {sys.argv[1]} and {sys.argv[2]} differ: {error}", file=sys.stderr)
        return 1
    print(f"same-results: {len(one)} lines alike")
    return 0


if __name__ == "__main__":
    sys.exit(main())
