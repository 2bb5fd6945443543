#!/usr/bin/python3
"""Writes N kiosks as JSON lines for zapas-solve and the Python module: the
built-in example's size (three titles, six demand levels from 0 to 50),
each kiosk with prices, shares and demand of its own. The same seed gives
the same kiosks.

    scripts/make-kiosks.py 10000 > kiosks.jsonl
    scripts/make-kiosks.py 200000 --seed 7 > network.jsonl
"""

import argparse
import json
import random
import sys


def kiosk(rnd, index):
    purchase = [round(p * rnd.uniform(0.8, 1.2), 2) for p in (0.5, 0.7, 1.0)]
    sale = [round(p * rnd.uniform(1.6, 2.4), 2) for p in purchase]
    handback = [round(p * rnd.uniform(0.2, 0.5), 2) for p in purchase]
    shares = [[0 if i == j else round(rnd.uniform(0, 0.5), 2) for j in range(3)] for i in range(3)]
    top = rnd.randint(30, 60)
    levels = [round(top * k / 5) for k in range(6)]
    frequencies = [[rnd.randint(0, 40) for _ in levels] for _ in range(3)]
    return {"name": f"kiosk-{index:06d}", "purchase": purchase, "sale": sale, "handback": handback,
            "shares": shares, "levels": levels, "frequencies": frequencies}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("count", type=int, help="how many kiosks")
    parser.add_argument("--seed", type=int, default=1, help="the generator's seed (default 1)")
    args = parser.parse_args()
    rnd = random.Random(args.seed)
    out = sys.stdout
    for i in range(1, args.count + 1):
        out.write(json.dumps(kiosk(rnd, i), separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()
