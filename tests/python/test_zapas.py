"""The Python module zapas: the built-in example's answer, bad inputs,
numpy and list inputs alike, a search on another thread while the
interpreter runs Python, and every field against zapas-solve's lines."""

import json
import math
import os
import random
import struct
import subprocess
import threading
import time

import pytest

import zapas

try:
    import numpy
except ImportError:  # numpy is a test dependency, not the module's
    numpy = None

EXAMPLE = dict(
    purchase=[0.5, 0.7, 1.0],
    sale=[1.0, 1.2, 2.0],
    handback=[0.2, 0.3, 0.4],
    shares=[[0, 0.4, 0.0], [0.6, 0, 0.1], [0.3, 0.5, 0]],
    levels=[0, 10, 20, 30, 40, 50],
    frequencies=[[3, 17, 37, 29, 12, 2], [4, 24, 33, 20, 12, 7], [6, 12, 43, 27, 10, 2]],
)

SOLVE = os.environ.get("ZAPAS_SOLVE")


def bits(value):
    return struct.pack("<d", value)


def same(a, b, where="result"):
    """Equal in structure, numbers to the bit (the sign of zero included);
    tuples and lists alike."""
    if isinstance(a, float) or isinstance(b, float):
        assert isinstance(a, (int, float)) and isinstance(b, (int, float)), where
        assert bits(float(a)) == bits(float(b)), f"{where}: {a!r} != {b!r}"
    elif isinstance(a, dict):
        assert isinstance(b, dict) and sorted(a) == sorted(b), f"{where}: {sorted(a)} != {sorted(b)}"
        for key in a:
            same(a[key], b[key], f"{where}.{key}")
    elif isinstance(a, (list, tuple)):
        assert isinstance(b, (list, tuple)) and len(a) == len(b), f"{where}: {a!r} != {b!r}"
        for i, (x, y) in enumerate(zip(a, b)):
            same(x, y, f"{where}[{i}]")
    else:
        assert a == b, f"{where}: {a!r} != {b!r}"


def test_the_built_in_example_is_answered():
    r = zapas.solve(**EXAMPLE)
    assert r["plan"] == (31, 0, 30)
    same(r["profit"], (15.384, 0.0, 29.915200000000002))
    same(r["total"], 45.2992)
    assert r["examined"] == 51 ** 3
    assert r["improvements"] > 0
    assert r["warnings"] == []
    assert "top" not in r and "breakdown" not in r and "without_switching" not in r


def test_version_is_the_programs():
    assert isinstance(zapas.__version__, str)
    if SOLVE:
        out = subprocess.run([SOLVE, "--version"], capture_output=True, text=True, check=True).stdout
        assert out == f"zapas-solve {zapas.__version__}\n"


def edited(**changes):
    case = dict(EXAMPLE)
    case.update(changes)
    return case


BAD = [
    ("two prices", edited(purchase=[0.5, 0.7]), {}, "purchase: нужно 3 числа, а не 2"),
    ("price a text", edited(sale=[1, "1.2", 2]), {}, r"sale\[1\]: нужно число"),
    ("prices a text", edited(handback="0.2 0.3 0.4"), {}, "handback: нужна последовательность чисел"),
    ("prices a number", edited(purchase=0.5), {}, "purchase: нужна последовательность чисел"),
    ("price nan", edited(purchase=[0.5, math.nan, 1]), {}, r"purchase\[1\]: nan не конечное число"),
    ("price infinite", edited(sale=[1, 1.2, math.inf]), {}, r"sale\[2\]: inf не конечное число"),
    ("shares flat", edited(shares=[0, 0.4, 0]), {}, r"shares\[0\]: нужна последовательность чисел"),
    ("two share rows", edited(shares=[[0, 0.4, 0], [0.6, 0, 0.1]]), {}, "shares: нужно 3 строки по 3 числа"),
    ("one level", edited(levels=[5], frequencies=[[1], [1], [1]]), {},
     "levels: нужно от 2 до 99 уровней спроса, а не 1"),
    ("fractional level", edited(levels=[0, 10, 20, 30, 40, 50.5]), {},
     r"levels\[5\]: 50.5 не целое число от -2147483648 до 2147483647"),
    ("level beyond int32", edited(levels=[0, 10, 20, 30, 40, 2 ** 31]), {},
     r"levels\[5\]: 2147483648 не целое число"),
    ("short frequency row", edited(frequencies=[[3, 17, 37, 29, 12, 2], [4, 24], [6, 12, 43, 27, 10, 2]]), {},
     r"frequencies\[1\]: нужно 6 чисел, по числу уровней, а не 2"),
    ("fractional frequency", edited(frequencies=[[3, 17, 37, 29, 12, 2.5], [4] * 6, [6] * 6]), {},
     r"frequencies\[0\]\[5\]: 2.5 не целое число"),
    ("negative top", EXAMPLE, dict(top=-1), "top: нужно целое число от 0, а не -1"),
    ("negative threads", EXAMPLE, dict(threads=-2), "threads: нужно целое число от 0, а не -2"),
    ("negative budget", EXAMPLE, dict(limits={"Budget": -1}), "limits: бюджет Budget — не число от 0"),
    ("limits a list", EXAMPLE, dict(limits=[45]), "limits: нужен словарь"),
    ("no plan meets the limits", EXAMPLE, dict(limits={"Budget": 1, "MinStock": [10, None, None]}),
     r"ни один план не укладывается в ограничения \(limits\)"),
    ("record and levels", EXAMPLE, dict(record=[[{"Delivered": 5, "Sold": 5}], [], []]),
     "record заменяет levels и frequencies: нужно что-то одно"),
    ("neither record nor levels", dict(EXAMPLE, levels=None, frequencies=None), {},
     "нужны levels и frequencies или record"),
]


def recorded(record):
    """The example with a sales record instead of its demand table."""
    case = {k: v for k, v in EXAMPLE.items() if k not in ("levels", "frequencies")}
    case["record"] = record
    return case


RECORD = [[{"Delivered": 40, "Sold": 32}, {"Delivered": 40, "Sold": 40}, {"Delivered": 35, "Sold": 20}],
          [{"Delivered": 25, "Sold": 25}, {"Delivered": 30, "Sold": 14}],
          [{"Delivered": 50, "Sold": 41}, {"Delivered": 50, "Sold": 50}, {"Delivered": 45, "Sold": 38}]]

BAD_RECORDS = [
    ("sold above delivered", [[], [{"Delivered": 3, "Sold": 4}], []],
     r"record\[1\]: день 0 \(считая с 0\): продано 4, больше, чем завезено \(3\)"),
    ("no days", [[], [], []], "record: нет ни одного дня"),
    ("two titles", [[], []], "record: нужно 3 последовательности дней"),
    ("a day without Sold", [[{"Delivered": 3}], [], []], r"record\[0\]\[0\]: нужен словарь"),
    ("a fractional day", [[{"Delivered": 3, "Sold": 1.5}], [], []], r"record\[0\]\[0\].Sold: 1.5 не целое число"),
]


@pytest.mark.parametrize("record, message", [b[1:] for b in BAD_RECORDS], ids=[b[0] for b in BAD_RECORDS])
def test_a_bad_record_raises_value_error(record, message):
    with pytest.raises(ValueError, match=message):
        zapas.solve(**recorded(record))


LIMITED = [
    ("budget", EXAMPLE, {"Budget": 20}),
    ("stocks and fill rate", EXAMPLE, {"MinStock": [None, 5, None], "MaxStock": [20, None, None],
                                       "MinFillRate": [None, None, 0.97]}),
    ("space and hand-back share", EXAMPLE, {"Space": 40, "MaxHandBackShare": [0.004, 0.004, 0.004]}),
    ("record without limits", recorded(RECORD), None),
    ("record and budget", recorded(RECORD), {"Budget": 25}),
]


@pytest.mark.skipif(not SOLVE, reason="ZAPAS_SOLVE does not name zapas-solve")
@pytest.mark.parametrize("case, limits", [b[1:] for b in LIMITED], ids=[b[0] for b in LIMITED])
def test_limits_and_record_are_zapas_solves(case, limits):
    line = dict(case, name="limited")
    if limits is not None:
        line["limits"] = limits
    run = subprocess.run([SOLVE, "--top", "3", "--compare", "--breakdown"], input=json.dumps(line) + "\n",
                         capture_output=True, text=True, check=True)
    expected = zapas.solve(**case, limits=limits, top=3, compare=True, breakdown=True)
    assert ("limits" in expected) == (limits is not None)
    if limits is not None:
        assert expected["total"] <= expected["limits"]["unlimited_total"]
        assert expected["plan"] != tuple(expected["limits"]["unlimited_plan"]), "the limits change the plan"
        assert expected["limits"]["tight"], "the plan is at some limit's edge"
    expected["case"] = "limited"
    same(json.loads(run.stdout), expected)


@pytest.mark.parametrize("case, options, message", [b[1:] for b in BAD], ids=[b[0] for b in BAD])
def test_bad_data_raises_value_error(case, options, message):
    with pytest.raises(ValueError, match=message):
        zapas.solve(**case, **options)


@pytest.mark.parametrize("plan, message", [
    ((31, 0), "plan: нужно 3 числа, а не 2"),
    ((31, -1, 30), r"plan\[1\]: -1 не целое число от 0 до 2147483647"),
    ((31, 0.5, 30), r"plan\[1\]: 0.5 не целое число"),
    ((1e20, 0, 30), r"plan\[0\]: 1e\+20 не целое число от 0 до 2147483647"),
], ids=["two stocks", "negative stock", "fractional stock", "stock beyond int32"])
def test_a_bad_plan_raises_value_error(plan, message):
    with pytest.raises(ValueError, match=message):
        zapas.evaluate(**EXAMPLE, plan=plan)


def test_an_overflow_raises_overflow_error():
    with pytest.raises(OverflowError, match="Floating point overflow"):
        zapas.solve(**edited(sale=[1, 1e308, 2]))


@pytest.mark.skipif(numpy is None, reason="numpy (python3-numpy) is not installed")
def test_numpy_arrays_and_lists_give_the_same_result():
    expected = zapas.solve(**EXAMPLE, top=3, compare=True, breakdown=True)
    arrays = {k: numpy.array(v) for k, v in EXAMPLE.items()}
    assert arrays["levels"].dtype.kind == "i" and arrays["shares"].ndim == 2
    same(zapas.solve(**arrays, top=3, compare=True, breakdown=True), expected)
    floats = {k: numpy.array(v, dtype=numpy.float64) for k, v in EXAMPLE.items()}
    same(zapas.solve(**floats, top=3, compare=True, breakdown=True), expected)
    tuples = {k: tuple(tuple(r) if isinstance(r, list) else r for r in v) for k, v in EXAMPLE.items()}
    same(zapas.solve(**tuples, top=3, compare=True, breakdown=True), expected)
    same(zapas.evaluate(**arrays, plan=numpy.array([31, 0, 30])), zapas.evaluate(**EXAMPLE, plan=[31, 0, 30]))


def test_evaluate_is_the_best_plans_breakdown():
    best = zapas.solve(**EXAMPLE, breakdown=True)
    one = zapas.evaluate(**EXAMPLE, plan=best["plan"])
    same(one, {k: best[k] for k in ("plan", "profit", "total", "breakdown")})
    assert [round(t["demand"], 9) for t in one["breakdown"]] == [23.6, 23.3, 22.9]


def test_top_plans_come_best_first():
    r = zapas.solve(**EXAMPLE, top=5)
    assert len(r["top"]) == 5
    same(r["top"][0], {k: r[k] for k in ("plan", "profit", "total")})
    totals = [p["total"] for p in r["top"]]
    assert totals == sorted(totals, reverse=True)


CASE_FILE = """{
    "format": "zapas-case",
    "version": 1,
    "demandColumns": 7,
    "prices": [
        ["0,5","1,0","0,2","","0,4","0,0"],
        ["0,7","1,2","0,3","0,6","","0,1"],
        ["1,0","2,0","0,4","0,3","0,5",""]
    ],
    "demand": [
        ["0","10","20","30","40","50"],
        ["3","17","37","29","12","2"],
        ["4","24","33","20","12","7"],
        ["6","12","43","27","10","2"]
    ],
    "results": [["","","",""],["","","",""]]
}
"""


def test_read_case_gives_the_arguments_of_solve(tmp_path):
    path = tmp_path / "example.zapas"
    path.write_text(CASE_FILE, encoding="utf-8")
    args = zapas.read_case(str(path), separator=",")
    assert args["levels"] == EXAMPLE["levels"] and args["frequencies"] == EXAMPLE["frequencies"]
    assert all(isinstance(f, int) for row in args["frequencies"] for f in row)
    same(zapas.solve(**args), zapas.solve(**EXAMPLE))
    if SOLVE:
        line = subprocess.run([SOLVE, "--separator", ",", str(path)], capture_output=True, text=True,
                              check=True).stdout
        expected = zapas.solve(**args)
        expected["case"] = str(path)
        same(json.loads(line), expected)
    with pytest.raises(ValueError, match="«-> Правда»: '0,4' is not a valid floating point value"):
        zapas.read_case(str(path), separator=".")
    limited = tmp_path / "limited.zapas"
    limited.write_text(CASE_FILE.replace('"version": 1,', '"version": 2, "limits": {"Budget": 20, "MinStock": [null, 5, null]},'),
                       encoding="utf-8")
    args = zapas.read_case(str(limited), separator=",")
    assert args["limits"] == {"Budget": 20, "MinStock": [None, 5, None]}
    same(zapas.solve(**args), zapas.solve(**EXAMPLE, limits={"Budget": 20, "MinStock": [0, 5, 0]}))
    assert "limits" not in zapas.read_case(str(path), separator=",")
    with pytest.raises(ValueError, match="такого файла нет"):
        zapas.read_case(str(tmp_path / "none.zapas"))
    with pytest.raises(ValueError, match="separator: нужна ',' или '.', а не ';'"):
        zapas.read_case(str(path), separator=";")


def slow_case():
    """A search of a few hundred milliseconds on one thread: 99 levels up to 65,535."""
    levels = [65535 * k // 98 for k in range(99)]
    rnd = random.Random(5)
    return edited(levels=levels, frequencies=[[rnd.randint(1, 30) for _ in levels] for _ in range(3)])


def test_the_search_runs_while_the_interpreter_runs_python():
    case = slow_case()
    expected = zapas.solve(**case, threads=1)
    results = []
    worker = threading.Thread(target=lambda: results.append(zapas.solve(**case, threads=1)))
    start = time.perf_counter()
    worker.start()
    # A search that held the GIL would stop this loop for its whole time:
    # the longest pause between two turns would be about the search's.
    last, longest = start, 0.0
    while worker.is_alive():
        now = time.perf_counter()
        longest = max(longest, now - last)
        last = now
    elapsed = time.perf_counter() - start
    worker.join()
    assert elapsed > 0.1, "the search was too quick to tell"
    assert longest < elapsed / 4, f"Python stood still for {longest:.3f} s of the search's {elapsed:.3f} s"
    same(results[0], expected)


def test_searches_on_several_threads_at_once_agree():
    case = slow_case()
    expected = zapas.solve(**case, threads=1)
    results = [None] * 4
    threads = [threading.Thread(target=lambda i=i: results.__setitem__(i, zapas.solve(**case, threads=2)))
               for i in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for r in results:
        same(r, expected)


def random_case(rnd, index):
    odd = rnd.random() < 0.2
    levels = [rnd.randint(-3 if odd else 0, 40) for _ in range(rnd.choice([2, 3, 5, 8, 60]))]

    def price():
        return rnd.choice([rnd.randint(-5 if odd else 0, 20) / 10, rnd.randint(1, 30) / 3, rnd.uniform(0, 3)])

    purchase = [price() for _ in range(3)]
    return dict(
        name=f"kiosk-{index}",
        purchase=purchase,
        sale=[p + price() for p in purchase],
        handback=[price() / 4 for _ in range(3)],
        shares=[[rnd.choice([0, rnd.randint(0, 5) / 10, rnd.uniform(-0.3 if odd else 0, 1.2)]) for _ in range(3)]
                for _ in range(3)],
        levels=levels,
        frequencies=[[rnd.randint(-2, 2) if odd and rnd.random() < 0.2 else rnd.randint(0, 30) for _ in levels]
                     for _ in range(3)],
    )


@pytest.mark.skipif(not SOLVE, reason="ZAPAS_SOLVE does not name zapas-solve")
def test_every_field_is_zapas_solves():
    rnd = random.Random(int(os.environ.get("ZAPAS_SEED", "20240607"))
                        if os.environ.get("ZAPAS_SEED", "") != "random" else None)
    cases = [random_case(rnd, i) for i in range(200)]
    text = "".join(json.dumps(c) + "\n" for c in cases)
    run = subprocess.run([SOLVE, "--top", "3", "--compare", "--breakdown"], input=text, capture_output=True,
                         text=True)
    lines = run.stdout.splitlines()
    assert len(lines) == len(cases), run.stderr
    for case, line in zip(cases, lines):
        args = {k: v for k, v in case.items() if k != "name"}
        try:
            expected = zapas.solve(**args, top=3, compare=True, breakdown=True)
            expected["case"] = case["name"]
        except OverflowError as error:
            expected = {"case": case["name"], "error": str(error)}
        same(json.loads(line), expected, case["name"])
