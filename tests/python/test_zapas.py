"""The Python module zapas: the built-in example's answer, bad inputs,
numpy and list inputs alike, a search on another thread while the
interpreter runs Python, every field against zapas-solve's lines,
solve_line's output against zapas-solve's bytes, Ctrl+C and timeouts, what
the module takes and refuses, and the distribution of a plan's day against
zapas-solve's and against the day by day evaluation of every combination."""

import datetime
import fractions
import json
import math
import os
import random
import re
import signal
import struct
import subprocess
import sys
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


# Regression: a python3 found first on the PATH (a pyenv's, say) is another
# interpreter without Debian's packages. The module is built for, and its
# tests run by, the system's Python 3, with Debian's pytest, numpy and Dask,
# as a fresh Debian machine has them.
def test_the_systems_python_runs_the_module_and_its_packages():
    assert os.path.realpath(sys.executable) == os.path.realpath(os.environ.get("ZAPAS_PYTHON", "/usr/bin/python3"))
    assert sys.prefix == "/usr"
    for package in (pytest, numpy):
        if package is not None:
            assert package.__file__.startswith("/usr/lib/python3/dist-packages/"), package.__file__
    assert zapas.__file__.endswith(".so") and sys.implementation.cache_tag in zapas.__file__



def bits(value):
    return struct.pack("<d", value)


def same(a, b, where="result"):
    """Equal in structure, numbers to the bit (the sign of zero included);
    tuples and lists alike, numpy arrays with their type."""
    if numpy is not None and (isinstance(a, numpy.ndarray) or isinstance(b, numpy.ndarray)):
        assert isinstance(a, numpy.ndarray) and isinstance(b, numpy.ndarray) and a.dtype == b.dtype, where
        a, b = a.tolist(), b.tolist()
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


# zapas.solve_line: zapas-solve's own output line for an input line.

def line_cases(rnd):
    """Input lines of every kind zapas-solve reads: random kiosks (some
    with limits, some with a sales record instead of levels, some unnamed),
    limits no plan meets, a case file's object, lines that are not cases, a
    blank line and lines whose figures are whole numbers (0.0, 45.0)."""
    lines = []
    for i in range(120):
        case = random_case(rnd, i)
        if i % 5 == 1:
            case["limits"] = {"Budget": rnd.choice([5, 20, 1e9]), "MinStock": [None, rnd.randint(0, 8), None]}
        if i % 7 == 2:
            del case["levels"], case["frequencies"]
            case["record"] = [[{"Delivered": d, "Sold": rnd.randint(0, d)} for d in
                               (rnd.randint(0, 40) for _ in range(rnd.randint(0, 12)))] for _ in range(3)]
        if i % 4 == 3:
            del case["name"]
        lines.append(json.dumps(case))
    lines += [
        json.dumps(dict(EXAMPLE, limits={"Budget": 20, "MinStock": [None, 5, None]})),
        json.dumps(dict(EXAMPLE, limits={"Budget": 1, "MinStock": [10, None, None]})),
        json.dumps(dict(EXAMPLE, limits={"budget": 20})),
        json.dumps(edited(purchase=[1, 1, 1], sale=[1, 1, 1], handback=[0, 0, 0])),
        json.dumps(dict(EXAMPLE, levels=[0, 300000], frequencies=[[1, 1]] * 3)),
        json.dumps({"format": "zapas-case", **json.loads(CASE_FILE.replace('"0,', '"0.').replace('"1,', '"1.')
                                                         .replace('"2,', '"2.'))}),
        '{"name": "Киоск \\"Центр\\"\\n", "purchase": [0.5, 0.7]}',
        "[1, 2]",
        "not json",
        "   ",
        json.dumps(recorded(RECORD)),
    ]
    return lines


OPTION_SETS = [
    ("plain", {}, []),
    ("top compare breakdown", dict(top=3, compare=True, breakdown=True), ["--top", "3", "--compare", "--breakdown"]),
    ("csv", dict(csv=True), ["--csv"]),
    ("csv top breakdown", dict(csv=True, top=2, breakdown=True), ["--csv", "--top", "2", "--breakdown"]),
    ("days", dict(days=True), ["--days"]),
    ("csv days compare", dict(csv=True, days=True, compare=True), ["--csv", "--days", "--compare"]),
]


@pytest.mark.skipif(not SOLVE, reason="ZAPAS_SOLVE does not name zapas-solve")
@pytest.mark.parametrize("options, flags", [o[1:] for o in OPTION_SETS], ids=[o[0] for o in OPTION_SETS])
def test_solve_line_gives_zapas_solves_output_byte_for_byte(options, flags):
    # The fault it guards: the Dask script built its own lines, dropping
    # limits, refusing records and writing 100.0 for 100.
    lines = line_cases(random.Random(11))
    first = 41
    text = "".join(line + "\n" for line in lines)
    run = subprocess.run([SOLVE, "--jobs", "2", "--first-line", str(first), "--separator", "."] + flags,
                         input=text.encode(), capture_output=True)
    out = []
    all_solved = True
    if options.get("csv"):
        out.append(zapas.csv_header(top=options.get("top", 0), compare=options.get("compare", False),
                                    breakdown=options.get("breakdown", False), days=options.get("days", False))
                   + "\n")
    for number, line in enumerate(lines, first):
        answer, solved = zapas.solve_line(line, number, separator=".", **options)
        all_solved = all_solved and solved
        if answer is not None:
            out.append(answer + "\n")
    assert "".join(out).encode() == run.stdout
    assert run.returncode == (0 if all_solved else 1) == 1
    assert b'"error"' in run.stdout or options.get("csv")


@pytest.mark.skipif(not SOLVE, reason="ZAPAS_SOLVE does not name zapas-solve")
def test_solve_line_takes_the_limits_and_the_record():
    # The Dask script's old fault: the line's limits dropped, the record refused.
    limited = dict(EXAMPLE, limits={"Budget": 20, "MinStock": [None, 5, None]})
    answer, solved = zapas.solve_line(json.dumps(limited), 1)
    assert solved and json.loads(answer)["plan"] == [1, 5, 16]
    answer, solved = zapas.solve_line(json.dumps(dict(EXAMPLE, limits={"Budget": 1, "MinStock": [10, 0, 0]})), 2)
    assert not solved and json.loads(answer) == {"case": 2, "error": "ни один план не укладывается в ограничения "
                                                                       "(limits)"}
    answer, solved = zapas.solve_line(json.dumps(recorded(RECORD)) + "\r\n", 3)
    assert solved
    same(json.loads(answer)["total"], zapas.solve(**recorded(RECORD))["total"])
    assert zapas.solve_line(b"  \r\n", 4) == (None, True)


BAD_LINE_ARGUMENTS = [
    ("text a number", dict(text=5, number=1), TypeError, "text: нужна строка JSON"),
    ("number 0", dict(text="{}", number=0), ValueError, "number: нужен номер строки от 1, а не 0"),
    ("separator ;", dict(text="{}", number=1, separator=";"), ValueError, "separator: нужна ',' или '.'"),
    ("timeout 0", dict(text="{}", number=1, timeout=0), ValueError, "timeout: нужно число секунд больше 0"),
    ("timeout a text", dict(text="{}", number=1, timeout="5"), TypeError, "timeout: нужно число, а не str"),
]


@pytest.mark.parametrize("arguments, error, message", [b[1:] for b in BAD_LINE_ARGUMENTS],
                         ids=[b[0] for b in BAD_LINE_ARGUMENTS])
def test_solve_line_refuses_bad_arguments(arguments, error, message):
    with pytest.raises(error, match=message):
        zapas.solve_line(**arguments)


# A case whose search takes years: the levels beyond the bounded search's.
HOPELESS = edited(levels=[0, 300000], frequencies=[[1, 1], [1, 1], [1, 1]])


def test_a_hopeless_case_is_refused_at_once_without_a_timeout():
    with pytest.raises(ValueError, match="Наибольший уровень спроса больше 262.143.*timeout"):
        zapas.solve(**HOPELESS)


def test_timeout_stops_the_search():
    with pytest.raises(TimeoutError, match=r"поиск остановлен через 0\.3 с \(timeout\)"):
        zapas.solve(**HOPELESS, timeout=0.3)
    answer, solved = zapas.solve_line(json.dumps(HOPELESS), 1, timeout=0.3)
    line = json.loads(answer)
    assert solved and line["stopped"] is True and line["examined"] < 300001 ** 2
    # A case that finishes in time is not marked.
    answer, solved = zapas.solve_line(json.dumps(EXAMPLE), 1, timeout=1000)
    assert solved and "stopped" not in json.loads(answer)
    same(zapas.solve(**EXAMPLE, timeout=1000), zapas.solve(**EXAMPLE))


@pytest.mark.skipif(not SOLVE, reason="ZAPAS_SOLVE does not name zapas-solve")
def test_a_stopped_line_has_zapas_solves_fields():
    answer, _ = zapas.solve_line(json.dumps(HOPELESS), 1, timeout=0.2, top=2, csv=False)
    run = subprocess.run([SOLVE, "--case-seconds", "0.2", "--top", "2"], input=json.dumps(HOPELESS) + "\n",
                         capture_output=True, text=True)
    assert list(json.loads(answer)) == list(json.loads(run.stdout))
    assert zapas.csv_header(timeout=0.2).split(",") == subprocess.run(
        [SOLVE, "--csv", "--case-seconds", "0.2"], input="", capture_output=True, text=True).stdout.strip().split(",")


# The desktop's language: the module's own messages, the readers' below it
# and the searches' follow it when the module is imported, as zapas-solve's
# do. The fault was that the module spoke Russian whatever the desktop's
# language; and it makes no application object of Qt, which would stand in
# the way of a program's own QApplication.
IN_A_LANGUAGE = """
import ctypes, json, zapas
case = {case!r}
hopeless = dict(case, levels=[0, 300000], frequencies=[[1, 1]] * 3)
calls = {{
    "the module's own": lambda: zapas.solve(**dict(case, purchase=[True, 0.7, 1])),
    "the case's reader": lambda: zapas.solve(**dict(case, purchase=[0.5, 0.7])),
    "the limits' reader": lambda: zapas.solve(**case, limits={{"budget": 1}}),
    "a file's reader": lambda: zapas.read_case("/nonexistent/case.zapas"),
    "a hopeless case": lambda: zapas.solve(**hopeless),
    "a timeout": lambda: zapas.solve(**hopeless, timeout=0.2),
    "no plan within the limits": lambda: zapas.solve(**case, limits={{"Budget": 0, "MinStock": [5, None, None]}}),
}}
said = {{}}
for name, call in calls.items():
    try:
        call()
        said[name] = None
    except Exception as error:
        said[name] = str(error)
core = ctypes.CDLL("libQt6Core.so.6")
said["application object"] = ctypes.c_void_p.in_dll(core, "_ZN16QCoreApplication4selfE").value
print(json.dumps(said))
"""

MESSAGES = [
    ("the module's own", r"^purchase\[0\]: a number is needed, not bool$", r"^purchase\[0\]: нужно число, а не bool$"),
    ("the case's reader", r"^purchase: 3 numbers are needed, not 2$", r"^purchase: нужно 3 числа, а не 2$"),
    ("the limits' reader", r"^limits: unknown limit", r"^limits: неизвестное ограничение «budget»"),
    ("a file's reader", r"/nonexistent/case\.zapas.*no such file", r"/nonexistent/case\.zapas.*такого файла нет"),
    ("a hopeless case", r"above 262,143.*\(or set a timeout\)$", r"больше 262.143.*\(или задайте timeout\)$"),
    ("a timeout", r"^the search stopped after 0\.2 s \(timeout\): the plan is not proven the best$",
     r"^поиск остановлен через 0\.2 с \(timeout\): план не доказан лучшим$"),
    ("no plan within the limits", r"^no plan meets the limits", r"^ни один план не укладывается в ограничения"),
]

DESKTOPS = [
    ("en_US", {"LC_ALL": "en_US.UTF-8"}, "English"),
    ("en_GB", {"LC_ALL": "en_GB.UTF-8"}, "English"),
    ("LANGUAGE=en", {"LANGUAGE": "en", "LC_ALL": "C.UTF-8"}, "English"),
    ("C", {"LC_ALL": "C.UTF-8"}, "Russian"),
    ("ru_RU", {"LC_ALL": "ru_RU.UTF-8"}, "Russian"),
    ("de_DE", {"LC_ALL": "de_DE.UTF-8"}, "Russian"),
]


@pytest.mark.parametrize("desktop,language", [(d[1], d[2]) for d in DESKTOPS], ids=[d[0] for d in DESKTOPS])
def test_messages_follow_the_desktops_language(desktop, language):
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
    env.update(desktop)
    run = subprocess.run([sys.executable, "-c", IN_A_LANGUAGE.format(case=EXAMPLE)], env=env, capture_output=True,
                         text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    said = json.loads(run.stdout)
    assert said.pop("application object") is None
    for name, english, russian in MESSAGES:
        assert said[name] is not None, name
        assert re.search(english if language == "English" else russian, said[name]), (name, said[name])


# Ctrl+C: the fault was that the call ran on to its end after SIGINT.
INTERRUPTED = """
import sys, threading, time, zapas
case = {case!r}
def searching():
    # The search is under way once this process has spent CPU time on it.
    start = time.process_time()
    while time.process_time() - start < 0.3:
        time.sleep(0.01)
    print("searching", flush=True)
threading.Thread(target=searching, daemon=True).start()
try:
    {call}
except KeyboardInterrupt:
    print("KeyboardInterrupt", flush=True)
    sys.exit(3)
print("returned", flush=True)
"""

CALLS = [
    ("solve", "zapas.solve(**case, threads=1, timeout=3600)"),
    ("solve on several threads", "zapas.solve(**case, timeout=3600)"),
    ("solve_line", "zapas.solve_line(__import__('json').dumps(case), 1, timeout=3600)"),
]


@pytest.mark.parametrize("call", [c[1] for c in CALLS], ids=[c[0] for c in CALLS])
def test_ctrl_c_stops_the_search(call):
    program = INTERRUPTED.format(case=HOPELESS, call=call)
    child = subprocess.Popen([sys.executable, "-c", program], stdout=subprocess.PIPE, text=True,
                             env=dict(os.environ))
    try:
        assert child.stdout.readline() == "searching\n"
        child.send_signal(signal.SIGINT)
        # A generous guard against a hang: the search takes years.
        out, _ = child.communicate(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert out == "KeyboardInterrupt\n" and child.returncode == 3


# What the module takes: a numeric Python user's values, and nothing else.

class Endless:
    """An iterator that never ends, counting what is taken from it."""

    def __init__(self, value):
        self.value, self.taken = value, 0

    def __iter__(self):
        return self

    def __next__(self):
        self.taken += 1
        return self.value


class Huge:
    """A sequence claiming a billion items, counting the ones read."""

    def __init__(self):
        self.read = 0

    def __len__(self):
        return 10 ** 9

    def __getitem__(self, i):
        self.read += 1
        return 1.0


class Raising:
    """A number whose conversion raises the exception given."""

    def __init__(self, error):
        self.error = error

    def __float__(self):
        raise self.error


class RaisingIterable:
    """An iterable that gives its first item, then raises."""

    def __init__(self, error, first=0.5):
        self.error, self.first = error, first

    def __iter__(self):
        yield self.first
        raise self.error


TAKEN = [
    # id, the arguments changed (made of numpy, or None where numpy is not needed), the arguments they equal
    ("numpy int64 budget", lambda np: dict(limits={"Budget": np.int64(20)}), dict(limits={"Budget": 20})),
    ("numpy array least stocks", lambda np: dict(limits={"MinStock": np.array([0, 5, 0])}),
     dict(limits={"MinStock": [0, 5, 0]})),
    ("numpy float32 shares", lambda np: dict(limits={"MaxHandBackShare": np.array([0.5, 1, 1], dtype=np.float32)}),
     dict(limits={"MaxHandBackShare": [0.5, 1, 1]})),
    ("numpy scalars as prices", lambda np: dict(purchase=[np.float64(0.5), np.float32(0.75), np.int8(1)]),
     dict(purchase=[0.5, 0.75, 1])),
    ("a tuple of None in limits", lambda np: dict(limits={"MinStock": (None, 5, None)}),
     dict(limits={"MinStock": [None, 5, None]})),
    ("a fraction as a price", lambda np: dict(purchase=[fractions.Fraction(1, 2), 0.7, 1]),
     dict(purchase=[0.5, 0.7, 1])),
    ("a generator of prices", lambda np: dict(sale=(p for p in [1.0, 1.2, 2.0])), dict(sale=[1.0, 1.2, 2.0])),
    ("a generator of least stocks", lambda np: dict(limits={"MinStock": (s for s in [0, 5, 0])}),
     dict(limits={"MinStock": [0, 5, 0]})),
]


@pytest.mark.parametrize("changes, equal", [t[1:] for t in TAKEN], ids=[t[0] for t in TAKEN])
def test_what_a_numeric_user_passes_is_taken(changes, equal):
    # The fault: numpy values inside the limits raised "not JSON serializable".
    try:
        given = changes(numpy)
    except AttributeError:
        if numpy is not None:
            raise
        pytest.skip("numpy (python3-numpy) is not installed")
    same(zapas.solve(**dict(EXAMPLE, **given)), zapas.solve(**dict(EXAMPLE, **equal)))


REFUSED = [
    # id, the arguments changed, the exception, the message
    ("a bool as a price", dict(purchase=[True, 0.7, 1]), TypeError, r"purchase\[0\]: нужно число, а не bool"),
    ("a dict as a price", dict(sale=[1, {}, 2]), TypeError, r"sale\[1\]: нужно число, а не dict"),
    ("a set of prices", dict(purchase={0.5, 0.7, 1.0}), TypeError, "purchase: нужна последовательность чисел, а не set"),
    ("a dict of prices", dict(purchase={0: 0.5, 1: 0.7, 2: 1}), TypeError, "purchase: нужна последовательность"),
    ("a complex price", dict(handback=[0.2, 1j, 0.4]), TypeError, r"handback\[1\]: нужно число, а не complex"),
    ("None as a level", dict(levels=[0, None, 20, 30, 40, 50]), TypeError, r"levels\[1\]: нужно число"),
    ("a bool in the limits", dict(limits={"Budget": True}), TypeError, "limits.Budget: нужно число, а не bool"),
    ("a dict in the limits", dict(limits={"Budget": {"value": 20}}), TypeError, "limits.Budget: нужно число, а не dict"),
    ("a text in the limits", dict(limits={"MinStock": [None, "5", None]}), TypeError,
     r"limits.MinStock\[1\]: нужно число, а не str"),
    ("a name that is not a text", dict(limits={1: 20}), TypeError, "limits: имена членов — тексты"),
    ("a limit's typo", dict(limits={"budget": 20}), ValueError,
     "limits: неизвестное ограничение «budget»: ожидаются Budget, Space, MinStock"),
    ("four prices", dict(purchase=[0.5, 0.7, 1, 2]), ValueError, "purchase: нужно не больше 3 чисел, а не 4"),
    ("an int beyond a double", dict(sale=[1, 10 ** 400, 2]), ValueError, r"sale\[1\]: inf не конечное число"),
    ("a day with a text", dict(levels=None, frequencies=None, record=[[{"Delivered": "5", "Sold": 1}], [], []]),
     TypeError, r"record\[0\]\[0\].Delivered: нужно число, а не str"),
    ("a day with a bool", dict(levels=None, frequencies=None, record=[[{"Delivered": 5, "Sold": True}], [], []]),
     TypeError, r"record\[0\]\[0\].Sold: нужно число, а не bool"),
    ("four titles of days", dict(levels=None, frequencies=None, record=[[], [], [], []]), ValueError,
     "record: нужно 3 последовательности дней"),
    ("four titles of days from a generator", dict(levels=None, frequencies=None, record=([] for _ in range(4))),
     ValueError, "record: нужно не больше 3 последовательностей дней, а дано больше"),
]
if numpy is not None:
    REFUSED += [
        ("a numpy bool array", dict(purchase=numpy.array([True, False, True])), TypeError,
         r"purchase\[0\]: нужно число, а не numpy.bool_"),
        ("a numpy complex array", dict(sale=numpy.array([1, 1.2, 2], dtype=complex)), TypeError,
         r"sale\[0\]: нужно число, а не numpy.complex128"),
        ("a numpy array of texts", dict(levels=numpy.array(["0", "10"])), TypeError, r"levels\[0\]: нужно число"),
    ]


@pytest.mark.parametrize("changes, error, message", [r[1:] for r in REFUSED], ids=[r[0] for r in REFUSED])
def test_what_the_module_does_not_take_is_refused_by_name(changes, error, message):
    with pytest.raises(error, match=message) as caught:
        zapas.solve(**dict(EXAMPLE, **changes))
    # A wrong type is still a ValueError, as the module raised before.
    assert isinstance(caught.value, ValueError)
    assert isinstance(caught.value, TypeError) == (error is TypeError)


def test_an_endless_or_huge_sequence_is_refused_unread():
    # The fault: an endless iterator as a price was consumed until memory ran out.
    prices = Endless(0.5)
    with pytest.raises(ValueError, match="purchase: нужно не больше 3 чисел, а дано больше"):
        zapas.solve(**edited(purchase=prices))
    assert prices.taken == 4
    levels = Endless(10)
    with pytest.raises(ValueError, match="levels: нужно не больше 99 чисел, а дано больше"):
        zapas.solve(**edited(levels=levels))
    assert levels.taken == 100
    huge = Huge()
    with pytest.raises(ValueError, match="frequencies: нужно не больше 3 строк, а не 1000000000"):
        zapas.solve(**edited(frequencies=huge))
    days = Huge()
    with pytest.raises(ValueError, match=r"record\[1\]: нужно не больше 10000000 дней, а не 1000000000"):
        zapas.solve(**dict(recorded(RECORD), record=[[], days, []]))
    assert huge.read == days.read == 0


PASSED_ON = [
    ("KeyboardInterrupt in __float__", lambda: dict(purchase=[Raising(KeyboardInterrupt()), 0.7, 1]),
     KeyboardInterrupt),
    ("MemoryError in __float__", lambda: dict(sale=[1, Raising(MemoryError()), 2]), MemoryError),
    ("KeyboardInterrupt while iterating", lambda: dict(levels=RaisingIterable(KeyboardInterrupt())),
     KeyboardInterrupt),
    ("MemoryError while iterating the limits", lambda: dict(limits={"MinStock": RaisingIterable(MemoryError())}),
     MemoryError),
    ("RuntimeError while iterating", lambda: dict(shares=RaisingIterable(RuntimeError("boom"), [0, 0.4, 0])),
     RuntimeError),
]


@pytest.mark.parametrize("changes, error", [p[1:] for p in PASSED_ON], ids=[p[0] for p in PASSED_ON])
def test_exceptions_other_than_a_failed_conversion_pass_unchanged(changes, error):
    # The fault: a KeyboardInterrupt raised in __float__ became ValueError.
    with pytest.raises(error) as caught:
        zapas.solve(**dict(EXAMPLE, **changes()))
    assert type(caught.value) is error


def test_a_failed_conversion_names_the_argument():
    with pytest.raises(TypeError, match=r"purchase\[0\]: нужно число"):
        zapas.solve(**edited(purchase=[Raising(ValueError("no")), 0.7, 1]))


# The distribution of a plan's day: solve(days=True), solve_line(days=True)
# and day_outcomes.

def random_day_case(rnd):
    """A small case for the day by day evaluation: equal and negative
    levels, zero frequencies, zero shares."""
    levels = [rnd.randint(-10, 40) for _ in range(rnd.choice([2, 3, 5, 8]))]
    purchase = [rnd.randint(1, 20) / 10 for _ in range(3)]
    return dict(
        purchase=purchase,
        sale=[p + rnd.choice([rnd.randint(1, 20) / 10, rnd.uniform(0, 2)]) for p in purchase],
        handback=[p * rnd.choice([0, 0.25, rnd.random()]) for p in purchase],
        shares=[[0 if i == j else rnd.choice([0, rnd.randint(0, 5) / 10, rnd.uniform(0, 0.5)]) for j in range(3)]
                for i in range(3)],
        levels=levels,
        frequencies=[[rnd.choice([0, rnd.randint(1, 30)]) for _ in levels] for _ in range(3)],
    )


_rnd = random.Random(35)
DAY_CASES = [
    # id, the case, the plan (None for the best one)
    ("the example", EXAMPLE, None),
    ("the example, another plan", EXAMPLE, (5, 40, 12)),
    ("a zero frequency row", edited(frequencies=[[3, 17, 37, 29, 12, 2], [0] * 6, [6, 12, 43, 27, 10, 2]]), None),
    ("two zero frequency rows", edited(frequencies=[[0] * 6, [4, 24, 33, 20, 12, 7], [0] * 6]), (3, 25, 4)),
    ("negative and equal levels", edited(levels=[-20, -5, 0, 10, 10, 35]), None),
    ("all levels negative", edited(levels=[-30, -20, -10, -5, -2, -1]), (0, 2, 1)),
    ("zero shares", edited(shares=[[0] * 3] * 3), None),
    ("frequencies not adding to 100", edited(frequencies=[[1, 1, 1, 0, 0, 4], [7] * 6, [0, 0, 3, 0, 0, 11]]), None),
] + [(f"random {i}", random_day_case(_rnd), None) for i in range(8)]


def order_key(total):
    """The order of the distinct totals: by value, -0.0 before 0.0."""
    bits_ = struct.unpack("<Q", bits(total))[0]
    return ~bits_ & (2 ** 64 - 1) if bits_ >> 63 else bits_ | 2 ** 63


def days_by_enumeration(case, plan):
    """The distribution of plan's day, every combination of the titles'
    days evaluated by zapas.evaluate on its one-day problem, the
    probabilities normalised and merged in extended precision."""
    ld = numpy.longdouble
    levels = case["levels"]
    days = []
    for row in case["frequencies"]:
        total = 0.0
        for f in row:
            total = float(ld(total) + ld(f))
        norm = [float(ld(100) / ld(total) * ld(f)) for f in row] if total else [float(f) for f in row]
        days.append([(k, ld(f) / ld(100)) for k, f in enumerate(norm) if f != 0] or [(-1, ld(1))])

    def day_row(column):
        return [100 if k == column else 0 for k in range(len(levels))]

    args = {k: case[k] for k in ("purchase", "sale", "handback", "shares", "levels")}
    merged = {}
    for c0, p0 in days[0]:
        block = {}
        for c1, p1 in days[1]:
            for c2, p2 in days[2]:
                rows = [day_row(c0), day_row(c1), day_row(c2)]
                total = zapas.evaluate(**args, frequencies=rows, plan=plan)["total"]
                w = p0 * p1 * p2
                key = order_key(total)
                block[key] = (total, block[key][1] + w) if key in block else (total, w)
        for key, (total, w) in block.items():
            merged[key] = (total, merged[key][1] + w) if key in merged else (total, w)
    ordered = [merged[key] for key in sorted(merged)]
    totals = [t for t, _ in ordered]
    probabilities = [float(w) for _, w in ordered]
    mean, loss = ld(0), ld(0)
    for t, p in zip(totals, probabilities):
        mean += ld(p) * ld(t)
        if t < 0:
            loss += ld(p)

    def quantile(percent):
        cumulative = ld(0)
        for t, p in zip(totals, probabilities):
            cumulative += ld(p)
            if cumulative >= percent / 100:
                return t
        return totals[-1]

    sell_out = []
    for t in range(3):
        chance = ld(0)
        for column, p in days[t]:
            if column >= 0 and levels[column] >= plan[t]:
                chance += p
        sell_out.append(float(chance))
    return dict(plan=tuple(plan), totals=totals, probabilities=probabilities, mean=float(mean),
                loss_chance=float(loss), quantiles={str(q): quantile(q) for q in (5, 25, 50, 75, 95)},
                worst=totals[0], best=totals[-1], sell_out=tuple(sell_out))


SUMMARY = ("mean", "loss_chance", "quantiles", "worst", "best", "sell_out")


@pytest.mark.skipif(numpy is None, reason="numpy (python3-numpy) is not installed")
@pytest.mark.parametrize("case, plan", [c[1:] for c in DAY_CASES], ids=[c[0] for c in DAY_CASES])
def test_day_outcomes_are_the_day_by_day_evaluation(case, plan):
    best = zapas.solve(**case, days=True)
    plan = best["plan"] if plan is None else plan
    got = zapas.day_outcomes(**case, plan=plan)
    for name in ("totals", "probabilities"):
        array = got[name]
        assert isinstance(array, numpy.ndarray) and array.dtype == numpy.float64 and array.ndim == 1, name
    assert len(got["totals"]) == len(got["probabilities"]) > 0
    keys = [order_key(t) for t in got["totals"].tolist()]
    assert keys == sorted(set(keys)), "the totals are distinct and ascending"
    assert (got["probabilities"] > 0).all()
    assert math.fsum(got["probabilities"].tolist()) == pytest.approx(1, abs=1e-12)
    as_lists = dict(got, totals=got["totals"].tolist(), probabilities=got["probabilities"].tolist())
    same(as_lists, days_by_enumeration(case, plan))
    if tuple(plan) == best["plan"]:
        same(best["days"], {k: got[k] for k in SUMMARY})


@pytest.mark.skipif(not SOLVE, reason="ZAPAS_SOLVE does not name zapas-solve")
def test_days_are_zapas_solves():
    cases = [dict(case, name=name) for name, case, _ in DAY_CASES]
    cases += [dict(random_case(random.Random(7), i), name=f"kiosk-{i}") for i in range(40)]
    run = subprocess.run([SOLVE, "--days", "--top", "2"], input="".join(json.dumps(c) + "\n" for c in cases),
                         capture_output=True, text=True)
    lines = run.stdout.splitlines()
    assert len(lines) == len(cases), run.stderr
    with_days = 0
    for case, line in zip(cases, lines):
        args = {k: v for k, v in case.items() if k != "name"}
        try:
            expected = zapas.solve(**args, top=2, days=True)
            expected["case"] = case["name"]
        except (OverflowError, ValueError) as error:
            expected = {"case": case["name"], "error": str(error)}
        same(json.loads(line), expected, case["name"])
        if "days" in expected:
            with_days += 1
            summary = {k: v for k, v in zapas.day_outcomes(**args, plan=expected["plan"]).items() if k in SUMMARY}
            same(summary, expected["days"], case["name"])
    assert with_days >= len(DAY_CASES)


BAD_DAY_ARGUMENTS = [
    ("two stocks", dict(plan=(31, 0)), ValueError, "plan: нужно 3 числа, а не 2"),
    ("four stocks", dict(plan=(31, 0, 30, 1)), ValueError, "plan: нужно не больше 3 чисел, а не 4"),
    ("negative stock", dict(plan=(31, -1, 30)), ValueError, r"plan\[1\]: -1 не целое число от 0 до 2147483647"),
    ("fractional stock", dict(plan=(31, 0.5, 30)), ValueError, r"plan\[1\]: 0.5 не целое число"),
    ("stock beyond int32", dict(plan=(2 ** 31, 0, 30)), ValueError, r"plan\[0\]: 2147483648 не целое число"),
    ("a stock a text", dict(plan=(31, "0", 30)), TypeError, r"plan\[1\]: нужно число, а не str"),
    ("a stock a bool", dict(plan=(31, False, 30)), TypeError, r"plan\[1\]: нужно число, а не bool"),
    ("plan a number", dict(plan=31), TypeError, "plan: нужна последовательность чисел"),
    ("two prices", dict(purchase=[0.5, 0.7]), ValueError, "purchase: нужно 3 числа, а не 2"),
    ("a price a bool", dict(sale=[1, True, 2]), TypeError, r"sale\[1\]: нужно число, а не bool"),
    ("short frequency row", dict(frequencies=[[3, 17, 37, 29, 12, 2], [4, 24], [6] * 6]), ValueError,
     r"frequencies\[1\]: нужно 6 чисел, по числу уровней, а не 2"),
    ("negative threads", dict(threads=-1), ValueError, "threads: нужно целое число от 0, а не -1"),
    ("timeout 0", dict(timeout=0), ValueError, "timeout: нужно число секунд больше 0, а не 0"),
    ("timeout a text", dict(timeout="5"), TypeError, "timeout: нужно число, а не str"),
    ("an overflow", dict(sale=[1, 1e308, 2], plan=(0, 50, 0)), OverflowError, "Floating point overflow"),
]


@pytest.mark.parametrize("changes, error, message", [b[1:] for b in BAD_DAY_ARGUMENTS],
                         ids=[b[0] for b in BAD_DAY_ARGUMENTS])
def test_day_outcomes_refuses_bad_arguments(changes, error, message):
    arguments = dict(EXAMPLE, plan=(31, 0, 30))
    arguments.update(changes)
    with pytest.raises(error, match=message):
        zapas.day_outcomes(**arguments)


# A bound below the clock's tick has run out before the work starts: the
# stop without a race against the clock.
STOPPED_AT_ONCE = 1e-10


def test_a_stopped_day_raises_timeout_error():
    with pytest.raises(TimeoutError, match=r"расчёт дней остановлен через 1e-10 с \(timeout\)"):
        zapas.day_outcomes(**EXAMPLE, plan=(31, 0, 30), timeout=STOPPED_AT_ONCE)
    with pytest.raises(TimeoutError, match=r"поиск остановлен через 1e-10 с \(timeout\)"):
        zapas.solve(**EXAMPLE, days=True, timeout=STOPPED_AT_ONCE)
    answer, solved = zapas.solve_line(json.dumps(EXAMPLE), 1, days=True, timeout=STOPPED_AT_ONCE)
    assert solved and json.loads(answer)["stopped"] is True and "days" not in json.loads(answer)
    if SOLVE:
        run = subprocess.run([SOLVE, "--days", "--case-seconds", str(STOPPED_AT_ONCE)],
                             input=json.dumps(EXAMPLE) + "\n", capture_output=True, text=True)
        assert run.stdout == answer + "\n"
    # A bound that does not run out changes nothing.
    same(zapas.day_outcomes(**EXAMPLE, plan=(31, 0, 30), timeout=1000, threads=2),
         zapas.day_outcomes(**EXAMPLE, plan=(31, 0, 30)))


# A record by the kind of day: solve(record=..., group=..., half_life=...)
# and log_rank.

WEEK_START = datetime.date(2026, 1, 5)  # a Monday


def week_record(seed, weeks=10, short_title_weeks=None):
    """Dated days of three titles over some weeks from a Monday: Известия
    sells more at the weekend, Правда alike every day, the third title
    (with short_title_weeks) recorded for fewer weeks; a few days missing,
    some sold out."""
    rnd = random.Random(seed)
    record = [[], [], []]
    for t in range(3):
        days = 7 * (short_title_weeks if t == 2 and short_title_weeks else weeks)
        for d in range(days):
            if rnd.random() < 0.08:
                continue
            weekday = d % 7
            base = [12, 9, 15][t] + (14 if t == 0 and weekday >= 5 else 0)
            delivered = rnd.randint(base - 2, base + 8)
            demand = max(0, base + rnd.randint(-5, 5))
            record[t].append({"Delivered": delivered, "Sold": min(delivered, demand),
                              "Date": (WEEK_START + datetime.timedelta(days=d)).isoformat()})
    return record


WEEK_CASES = [
    # id, the record, group, half_life, the module's options, zapas-solve's flags, limits
    ("weekdays", week_record(1), "weekdays", None, {}, [], None),
    ("each weekday, a title too short", week_record(2, short_title_weeks=4), "each", None, {}, [], None),
    ("all days", week_record(3), "all", None, {}, [], None),
    ("weekdays and a half-life", week_record(4), "weekdays", 14, {}, [], None),
    ("weekdays, top, compare, breakdown and a budget", week_record(5), "weekdays", 30,
     dict(top=2, compare=True, breakdown=True), ["--top", "2", "--compare", "--breakdown"], {"Budget": 15}),
    ("a half-life alone", week_record(6), None, 7, dict(top=2), ["--top", "2"], None),
    ("a half-life alone, days", week_record(7), None, 3.5, dict(days=True), ["--days"], None),
    # Regression: a kind's line named its days in the record "days", as --days
    # names the day's distribution, so that one member hid the other.
    ("weekdays with the day's distribution", week_record(8), "weekdays", None, dict(days=True), ["--days"], None),
]


def week_line(record, group, half_life, limits):
    line = dict(recorded(record), name="week")
    if group is not None:
        line["group"] = group
    if half_life is not None:
        line["half_life"] = half_life
    if limits is not None:
        line["limits"] = limits
    return line


@pytest.mark.skipif(not SOLVE, reason="ZAPAS_SOLVE does not name zapas-solve")
@pytest.mark.parametrize("record, group, half_life, options, flags, limits", [c[1:] for c in WEEK_CASES],
                         ids=[c[0] for c in WEEK_CASES])
def test_kinds_of_day_are_zapas_solves_lines(record, group, half_life, options, flags, limits):
    run = subprocess.run([SOLVE] + flags, input=json.dumps(week_line(record, group, half_life, limits)) + "\n",
                         capture_output=True, text=True, check=True)
    lines = [json.loads(line) for line in run.stdout.splitlines()]
    got = zapas.solve(**recorded(record), group=group, half_life=half_life, limits=limits, **options)
    if group is None:
        assert len(lines) == 1 and "group" not in lines[0]
        lines[0].pop("case")
        same(got, lines[0])
        return
    assert list(got) == [line["group"] for line in lines]
    assert list(got) == {"weekdays": ["Mon-Fri", "Sat", "Sun"], "all": ["all"],
                         "each": ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]}[group]
    for line in lines:
        assert line.pop("case") == "week"
        same(got[line.pop("group")], line, line.get("group"))
    for result in got.values():
        assert {"week_days", "record_days", "too_short", "log_rank"} <= set(result)


def test_a_title_with_too_few_days_of_a_kind_is_said_so():
    got = zapas.solve(**recorded(week_record(2, short_title_weeks=4)), group="each")
    # Four weeks less the missing days: fewer than 5 of some weekday.
    assert any(r["too_short"][2] for r in got.values())
    assert not any(r["too_short"][0] for r in got.values())
    assert sum(r["record_days"][2] for r in got.values()) == len(week_record(2, short_title_weeks=4)[2])
    assert [r["week_days"] for r in got.values()] == [1] * 7


def dated(record, form):
    return [[dict(day, Date=form(day["Date"])) for day in title] for title in record]


DATE_FORMS = [
    ("datetime.date", datetime.date.fromisoformat),
    ("datetime.datetime at noon", lambda text: datetime.datetime.fromisoformat(text + "T12:30")),
]
if numpy is not None:
    DATE_FORMS += [
        ("numpy.datetime64 of a day", numpy.datetime64),
        ("numpy.datetime64 in nanoseconds", lambda text: numpy.datetime64(text + "T23:59:59", "ns")),
    ]


@pytest.mark.parametrize("form", [f[1] for f in DATE_FORMS], ids=[f[0] for f in DATE_FORMS])
def test_a_date_as_python_passes_it_is_its_iso_text(form):
    record = week_record(8)
    expected = zapas.solve(**recorded(record), group="weekdays", half_life=10)
    same(zapas.solve(**recorded(dated(record, form)), group="weekdays", half_life=10), expected)


def test_whole_figures_of_the_line_stay_floats():
    # The fault it guards: a double the line writes as a whole number ("9")
    # read back as an int, an array of figures as a list.
    got = zapas.solve(**recorded(week_record(9)), group="weekdays", top=2, compare=True, breakdown=True,
                      limits={"Budget": 15})["Sat"]
    assert type(got["plan"]) is tuple and all(type(s) is int for s in got["plan"])
    assert type(got["profit"]) is tuple and all(type(p) is float for p in got["profit"])
    assert type(got["total"]) is float and type(got["examined"]) is int
    assert type(got["warnings"]) is list and type(got["top"]) is list and type(got["top"][0]) is dict
    assert type(got["limits"]["unlimited_plan"]) is tuple and type(got["limits"]["tight"]) is list
    assert all(type(v) is float for title in got["breakdown"] for v in title.values())
    assert type(got["record_days"]) is tuple and type(got["too_short"]) is tuple and type(got["too_short"][0]) is bool
    assert type(got["log_rank"]) is list and type(got["log_rank"][0]["degrees"]) is int
    assert all(type(got["log_rank"][t][k]) is float for t in range(3) for k in ("chi_square", "p"))
    whole = zapas.solve([1, 1, 1], [2, 2, 2], [0, 0, 0], [[0] * 3] * 3, [0, 10], [[0, 1]] * 3)
    assert whole["total"] == 30 and type(whole["total"]) is float
    assert type(whole["profit"][0]) is float


def day(delivered, sold):
    return {"Delivered": delivered, "Sold": sold}


LOG_RANKS = [
    # id, groups, chi_square, degrees, p
    ("the worked example", [[day(10, 2), day(10, 4)], [day(10, 3), day(5, 5)]], 8 / 13, 1,
     math.erfc(math.sqrt(4 / 13))),
    ("no groups", [], 0, 0, 1),
    ("one group", [[day(10, 2), day(10, 4)]], 0, 0, 1),
    ("one group with days, one without", [[day(10, 2), day(10, 4)], []], 0, 0, 1),
    ("two groups alike", [[day(10, 2), day(10, 4)], [day(10, 2), day(10, 4)]], 0, 1, 1),
    ("only sold-out days", [[day(3, 3)], [day(5, 5)]], 0, 1, 1),
]


@pytest.mark.parametrize("groups, chi_square, degrees, p", [c[1:] for c in LOG_RANKS], ids=[c[0] for c in LOG_RANKS])
def test_log_rank_is_the_models_test(groups, chi_square, degrees, p):
    got = zapas.log_rank(groups)
    assert set(got) == {"chi_square", "degrees", "p"}
    assert got["chi_square"] == pytest.approx(chi_square, rel=1e-14, abs=1e-300)
    assert got["degrees"] == degrees and type(got["degrees"]) is int
    assert got["p"] == pytest.approx(p, rel=1e-14)


@pytest.mark.parametrize("group", ["weekdays", "each"])
def test_log_rank_of_a_titles_kinds_is_the_lines_test(group):
    # The test of a kind's line is the log-rank test of the title's days
    # split by kind; the generator's iterables are taken as lists are.
    record = week_record(10)
    got = zapas.solve(**recorded(record), group=group)
    kinds = list(got)
    for t in range(3):
        groups = [[] for _ in kinds]
        for d in record[t]:
            weekday = datetime.date.fromisoformat(d["Date"]).weekday()
            kind = weekday if group == "each" else max(0, weekday - 4)  # Mon-Fri 0, Sat 1, Sun 2
            groups[kind].append(d)
        test = zapas.log_rank(((day(x["Delivered"], x["Sold"]) for x in g) for g in groups))
        for kind in kinds:
            same(got[kind]["log_rank"][t], test, f"{kind}, title {t}")
    assert got[kinds[0]]["log_rank"][0]["p"] < 1e-3, "Известия's weekend shows"
    assert got[kinds[0]]["log_rank"][1]["p"] > 1e-3, "Правда's days are alike"


REFUSED_WEEKS = [
    # id, the record's day 0 of title 0 changed to, the other arguments, error, message
    ("a date not ISO", dict(Date="5.1.2026"), {}, ValueError,
     r'record\[0\]\[0\].Date: нужна дата ГГГГ-ММ-ДД, например "2026-03-01"'),
    ("a date that is not one", dict(Date="2026-02-30"), {}, ValueError, r"record\[0\]\[0\].Date: нужна дата"),
    ("a date a number", dict(Date=20260105), {}, TypeError,
     r"record\[0\]\[0\].Date: нужна дата \(текст ГГГГ-ММ-ДД, datetime.date или numpy.datetime64\), а не int"),
    ("a date None", dict(Date=None), {}, TypeError, r"record\[0\]\[0\].Date: нужна дата .*а не NoneType"),
    ("a date twice", dict(Date="2026-01-06"), {}, ValueError, r"record\[0\]\[\d\]: дата 2026-01-06 уже есть у"),
    ("a day without a date", dict(Date=...), {}, ValueError,
     r"record\[0\]\[0\]: нет даты Date, а у других дней она есть"),
    ("an unknown member", dict(When="2026-01-05"), {}, TypeError, r"record\[0\]\[0\]: нужен словарь"),
    ("a group not a text", {}, dict(group=3), TypeError, r'group: нужен текст "all", "weekdays" или "each", а не int'),
    ("an unknown group", {}, dict(group="monthly"), ValueError, 'group: нужен текст "all", "weekdays" или "each"$'),
    ("a half-life of 0", {}, dict(half_life=0), ValueError,
     r"half_life: нужно число дней больше 0 \(или null: все дни равны\)"),
    ("a negative half-life", {}, dict(half_life=-7), ValueError, "half_life: нужно число дней больше 0"),
    ("a half-life nan", {}, dict(half_life=math.nan), ValueError, "half_life: нужно число дней больше 0"),
    ("a half-life a text", {}, dict(half_life="28"), TypeError, "half_life: нужно число, а не str"),
    ("a half-life a bool", {}, dict(half_life=True), TypeError, "half_life: нужно число, а не bool"),
    ("no plan meets the limits on some kind", {}, dict(group="weekdays", limits={"Budget": 1, "MinStock": [10, 0, 0]}),
     ValueError, r"^Mon-Fri: ни один план не укладывается в ограничения \(limits\)"),
]
if numpy is not None:
    REFUSED_WEEKS += [
        ("a numpy date of a month", dict(Date=numpy.datetime64("2026-01")), {}, ValueError,
         r"record\[0\]\[0\].Date: нужна дата дня, а не numpy.datetime64 с единицей M"),
        ("a numpy date NaT", dict(Date=numpy.datetime64("NaT")), {}, ValueError,
         r"record\[0\]\[0\].Date: нужна дата ГГГГ-ММ-ДД"),
    ]


@pytest.mark.parametrize("first_day, arguments, error, message", [r[1:] for r in REFUSED_WEEKS],
                         ids=[r[0] for r in REFUSED_WEEKS])
def test_bad_dates_groups_and_half_lives_are_refused(first_day, arguments, error, message):
    record = week_record(11)
    first = dict(record[0][0], **first_day)
    if first.get("Date") is ...:
        del first["Date"]
    record[0][0] = first
    arguments = dict(dict(group="weekdays"), **arguments)
    with pytest.raises(error, match=message) as caught:
        zapas.solve(**recorded(record), **arguments)
    assert isinstance(caught.value, ValueError)
    assert isinstance(caught.value, TypeError) == (error is TypeError)


REFUSED_WITHOUT_A_WEEK = [
    ("a group without a record", dict(EXAMPLE, group="weekdays"), "group и half_life — о записи продаж: нужен record"),
    ("a half-life without a record", dict(EXAMPLE, half_life=28), "group и half_life — о записи продаж"),
    ("a group of days without dates", dict(recorded(RECORD), group="weekdays"),
     r"group: дни без дат \(Date\) не разделить по дням недели"),
]


@pytest.mark.parametrize("arguments, message", [r[1:] for r in REFUSED_WITHOUT_A_WEEK],
                         ids=[r[0] for r in REFUSED_WITHOUT_A_WEEK])
def test_a_week_needs_a_dated_record(arguments, message):
    with pytest.raises(ValueError, match=message):
        zapas.solve(**arguments)


def test_a_record_without_dates_takes_a_half_life_and_all_days():
    # Without dates a day's age is its distance from its title's last day.
    same(zapas.solve(**recorded(RECORD), group="all")["all"]["plan"],
         zapas.solve(**recorded(RECORD))["plan"])
    assert zapas.solve(**recorded(RECORD), half_life=1)["plan"] != zapas.solve(**recorded(RECORD))["plan"]


def test_a_stopped_kind_raises_timeout_error():
    with pytest.raises(TimeoutError, match=r"поиск для Mon-Fri остановлен через 1e-10 с \(timeout\)"):
        zapas.solve(**recorded(week_record(12)), group="weekdays", timeout=STOPPED_AT_ONCE)


BAD_LOG_RANKS = [
    ("groups a dict", {0: []}, TypeError, "groups: нужна последовательность последовательностей дней, а не dict"),
    ("a group a number", [3], TypeError, r"groups\[0\]: нужна последовательность дней, а не int"),
    ("a day a list", [[[10, 2]]], TypeError, r"groups\[0\]\[0\]: нужен словарь"),
    ("a day sold above delivered", [[day(10, 2)], [day(3, 4)]], ValueError,
     r"groups\[1\]: день 0 \(считая с 0\): продано 4, больше, чем завезено \(3\)"),
    ("a fractional day", [[day(10, 1.5)]], ValueError,
     r"groups\[0\]\[0\].Sold: 1.5 не целое число от -2147483648 до 2147483647"),
    ("a day a text", [[day("10", 2)]], TypeError, r"groups\[0\]\[0\].Delivered: нужно число, а не str"),
    ("101 groups", [[]] * 101, ValueError, "groups: нужно не больше 100 последовательностей дней, а не 101"),
]


@pytest.mark.parametrize("groups, error, message", [b[1:] for b in BAD_LOG_RANKS], ids=[b[0] for b in BAD_LOG_RANKS])
def test_log_rank_refuses_bad_groups(groups, error, message):
    with pytest.raises(error, match=message):
        zapas.log_rank(groups)
