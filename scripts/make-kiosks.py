#!/usr/bin/python3
"""Writes N kiosks as JSON lines for zapas-solve and the Python module: the
built-in example's size (three titles, six demand levels from 0 to 50),
each kiosk with prices, shares and demand of its own. The same seed gives
the same kiosks.

    scripts/make-kiosks.py 10000 > kiosks.jsonl
    scripts/make-kiosks.py 200000 --seed 7 > network.jsonl
    scripts/make-kiosks.py 10000 --mixed > mixed.jsonl

With --mixed the same kiosks come with what a real batch holds among them:
every 7th kiosk has limits (a budget and a least stock), every 11th a sales
record instead of its demand table, every 29th limits no plan meets (an
error line), every 13th no name (named by its line number), and a blank
line follows every 101st.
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


def mixed(rnd, index, case):
    """The kiosk with what --mixed adds to it."""
    if index % 7 == 0:
        case["limits"] = {"Budget": round(rnd.uniform(10, 40), 1), "MinStock": [None, rnd.randint(1, 10), None]}
    if index % 29 == 0:
        case["limits"] = {"Budget": 1, "MinStock": [10, None, None]}
    if index % 11 == 0:
        del case["levels"], case["frequencies"]
        days = []
        for _ in range(3):
            title = []
            for _ in range(rnd.randint(5, 30)):
                delivered = rnd.randint(20, 60)
                title.append({"Delivered": delivered, "Sold": rnd.randint(delivered // 2, delivered)})
            days.append(title)
        case["record"] = days
    if index % 13 == 0:
        del case["name"]
    return case


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("count", type=int, help="how many kiosks")
    parser.add_argument("--seed", type=int, default=1, help="the generator's seed (default 1)")
    parser.add_argument("--mixed", action="store_true", help="limits, records, unnamed and blank lines among them")
    args = parser.parse_args()
    rnd = random.Random(args.seed)
    extra = random.Random(args.seed + 1)
    out = sys.stdout
    for i in range(1, args.count + 1):
        case = kiosk(rnd, i)
        if args.mixed:
            case = mixed(extra, i, case)
        out.write(json.dumps(case, separators=(",", ":")) + "\n")
        if args.mixed and i % 101 == 0:
            out.write("\n")


if __name__ == "__main__":
    main()
