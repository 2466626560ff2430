"""The Python module against the program's --chain --json, numpy, and its own promises."""
import array
import collections
import copy
import functools
import json
import os
import pickle
import random
import subprocess
import sys
import textwrap
import threading

import numpy as np
import pytest

import matchain

TEXTBOOK = [30, 35, 15, 5, 10, 20, 25]


def chain_json(program, tmp_path, dims, algorithm):
    mat = tmp_path / "chain.txt"
    mat.write_text(" ".join(map(str, dims)))
    out = subprocess.run([program, "--chain", "--json", f"--algorithm={algorithm}", str(mat)],
                         check=True, capture_output=True, text=True, stdin=subprocess.DEVNULL).stdout
    return json.loads(out)


def cost_of_cuts(dims, cuts):
    """The count of the bracketing whose preorder cuts are `cuts`."""
    total, pending, cuts = 0, [(0, len(dims) - 1)], iter(cuts)
    while pending:
        first, last = pending.pop()
        if last - first < 2:
            continue
        k = next(cuts)
        assert first < k < last
        total += dims[first] * dims[k] * dims[last]
        pending += [(k, last), (first, k)]
    return total


@pytest.mark.parametrize("chain", [
    TEXTBOOK, tuple(TEXTBOOK), np.array(TEXTBOOK), np.array(TEXTBOOK, dtype=np.uint16),
    np.repeat(np.array(TEXTBOOK, dtype=np.int32), 2)[::2], [np.int64(d) for d in TEXTBOOK],
    [np.zeros((a, b)) for a, b in zip(TEXTBOOK, TEXTBOOK[1:])]])
def test_textbook_chain_in_every_form(chain):
    for algorithm in (None, "dp", "hu-shing"):
        best = matchain.order(chain, algorithm)
        assert (best.count, best.bracketing, best.cuts) == (15125, "(M1(M2M3))((M4M5)M6)", (3, 1, 2, 5, 4))
        assert best.left_to_right == 40500
        assert best.algorithm == (algorithm or "dp")
        assert best.worst == (None if algorithm == "hu-shing" else 58000)
        assert "15125" in repr(best) and "(M1(M2M3))((M4M5)M6)" in repr(best)


def test_counts_equal_the_programs_on_random_chains(program, tmp_path):
    rng = random.Random(38)
    for round in range(40):
        n = rng.choice([1, 2, 3, 7, 20, 60, 150, 400])
        top = rng.choice([10, 1000, 2**31 - 1])
        dims = [rng.randint(1, top) for _ in range(n + 1)]
        for algorithm in ("dp", "hu-shing"):
            best = matchain.order(dims, algorithm)
            shown = chain_json(program, tmp_path, dims, algorithm)
            assert best.count == int(shown["count"])
            assert best.left_to_right == int(shown["leftToRight"])
            assert best.worst == (None if shown["worst"] is None else int(shown["worst"]))
            assert (best.bracketing, best.algorithm) == (shown["cheapest"], shown["algorithm"])
            assert cost_of_cuts(dims, best.cuts) == best.count
            if algorithm == "dp" and shown["cost"] is not None:
                cost, split = matchain.tables(dims)
                assert cost == [[None if c is None else int(c) for c in row] for row in shown["cost"]]
                assert split == shown["split"]


def test_zero_dimensions_by_either_method(program, tmp_path):
    dims = [3, 0, 4, 5, 2, 0, 7]
    best = matchain.order(dims)
    shown = chain_json(program, tmp_path, dims, "dp")
    assert (best.count, best.worst, best.bracketing) == (
        int(shown["count"]), int(shown["worst"]), shown["cheapest"])
    across = matchain.order(dims, algorithm="hu-shing")
    assert (across.count, across.bracketing) == (0, "M1((((M2M3)M4)M5)M6)")


@pytest.mark.parametrize("chain, algorithm, error, words", [
    ([3.0, 4], None, TypeError, "dimension 1 is float"),
    ([3, "4"], None, TypeError, "dimension 2 is str"),
    ([3, True], None, TypeError, "bool"),
    (np.array([3.0, 4.0]), None, TypeError, "float64"),
    ("34", None, TypeError, "not str"),
    (b"\x1e\x23\x0f", None, TypeError, "not bytes"),
    (bytearray(b"\x1e\x23\x0f"), None, TypeError, "not bytearray"),
    (memoryview(b"\x1e\x23\x0f"), None, TypeError, "not memoryview"),
    ({30, 35, 15}, None, TypeError, "not a set, which has no order"),
    ({30: 1, 35: 2, 15: 3}, None, TypeError, "not a dict, which has no order"),
    ({30: 1, 35: 2}.keys(), None, TypeError, "which has no order"),
    (7, None, TypeError, "a chain is an ordered run of integers"),
    (np.array(7), None, TypeError, "not a 0-d ndarray"),
    (np.ones((3, 3, 3), dtype=int), None, ValueError, "a chain of dimensions has one axis, not 3"),
    ([np.ones((3, 4)), np.ones(4), np.ones((4, 5))], None, ValueError, "array 2 has 1 axis; a chain's matrices"),
    ([3, np.bool_(True)], None, TypeError, "dimension 2 is numpy.bool_"),
    (np.array([True, True]), None, TypeError, "integers, not bool"),
    ([np.ones((3, 4)), 5], None, TypeError, "matrix 2 is int, not an array"),
    ([3, np.ones((3, 4))], None, TypeError, "dimension 2 is numpy.ndarray, not an integer: a chain is its "
                                            "dimensions or its matrices"),
    ([np.ones((3, 4)), np.ones((4, 5, 2))], None, ValueError, "array 2 has 3 axes"),
    ([], None, ValueError, "a chain needs at least two dimensions"),
    (np.array([7]), None, ValueError, "a chain needs at least two dimensions"),
    ([3, 4], "greedy", ValueError, "'greedy': an unknown method; the methods are dp and hu-shing"),
    ([3] * 2002, "dp", ValueError, "a chain of 2001 matrices is past the 2000 that the dynamic programming orders"),
    ([3, -4, 5], "hu-shing", ValueError, "dimension 2 is -4, a negative dimension"),
    ([3, 0, -1], "dp", ValueError, "dimension 3 is -1, a negative dimension"),
    ([3, 2**31], None, OverflowError, "dimension 2 is 2147483648"),
    ([-2**31 - 1, 3], None, ValueError, "dimension 1 is -2147483649, a negative dimension"),
    ([3, 2**80], None, OverflowError, "dimension 2 is 1208925819614629174706176"),
    (np.array([3, 2**63 + 1], dtype=np.uint64), None, OverflowError, "dimension 2"),
    ([np.zeros((2, 3)), np.zeros((4, 5))], None, ValueError, "arrays 1 and 2 do not chain: shapes (2, 3) and "
                                                             "(4, 5), 3 columns and 4 rows"),
    ([3, 4], 3, TypeError, "the algorithm is a str"),
])
def test_failures(chain, algorithm, error, words):
    with pytest.raises(error) as raised:
        matchain.order(chain, algorithm)
    assert words in str(raised.value)
    if algorithm is None and error is not ValueError:
        with pytest.raises(error):
            matchain.tables(chain)


def test_tables_past_the_dp_fail():
    with pytest.raises(ValueError, match="past the 2000"):
        matchain.tables([2] * 2002)


def test_path_is_an_einsum_path_of_the_same_count():
    rng = np.random.default_rng(5)
    for n in (3, 6, 12):
        dims = rng.integers(2, 9, n + 1)
        arrays = [rng.random((int(a), int(b))) for a, b in zip(dims, dims[1:])]
        best = matchain.order(dims)
        letters = "abcdefghijklmnopqrstuvwxyz"
        subscripts = ",".join(letters[i:i + 2] for i in range(n)) + "->" + letters[0] + letters[n]
        got = np.einsum(subscripts, *arrays, optimize=["einsum_path", *best.path])
        assert np.allclose(got, np.linalg.multi_dot(arrays))
        # What the path's contractions cost, operand by operand.
        shapes, total = [a.shape for a in arrays], 0
        for i, j in best.path:
            a, b = shapes[i], shapes[j]
            left, right = (a, b) if a[1] == b[0] else (b, a)
            total += left[0] * left[1] * right[1]
            shapes = [s for k, s in enumerate(shapes) if k not in (i, j)] + [(left[0], right[1])]
        assert total == best.count


@pytest.mark.parametrize("shapes", [
    [(3, 4), (4, 5)], [(3, 4), (4, 5), (5, 2)], [(10, 50), (50, 2), (2, 40), (40, 3), (3, 30)],
    [(4,), (4, 6), (6, 3), (3, 2)], [(5, 4), (4, 6), (6, 3), (3,)], [(4,), (4, 6), (6, 3), (3,)]])
def test_multi_dot_as_numpys(shapes):
    rng = np.random.default_rng(1)
    arrays = [rng.random(s) for s in shapes]
    expected = np.linalg.multi_dot(arrays)
    got = matchain.multi_dot(arrays)
    assert np.shape(got) == np.shape(expected) and np.allclose(got, expected)
    out = np.empty_like(np.linalg.multi_dot(arrays))
    if np.ndim(out) == 2:
        assert matchain.multi_dot(arrays, out=out) is out and np.allclose(out, expected)


@pytest.mark.parametrize("shapes, error", [
    ([(3, 4)], ValueError), ([(3, 4), (5, 6)], ValueError), ([(3, 4), (4, 5), (6, 2)], ValueError),
    ([(3, 4), (4, 5, 2), (5, 2)], np.linalg.LinAlgError)])
def test_multi_dot_fails_as_numpys(shapes, error):
    arrays = [np.ones(s) for s in shapes]
    with pytest.raises(error):
        np.linalg.multi_dot(arrays)
    with pytest.raises(error):
        matchain.multi_dot(arrays)


def test_the_package_ships_its_types():
    folder = os.path.dirname(matchain.__file__)
    assert os.path.isfile(os.path.join(folder, "py.typed"))
    assert os.path.isfile(os.path.join(folder, "__init__.pyi"))
    assert "algorithm" in matchain.order.__doc__ and "out" in matchain.multi_dot.__doc__


def reference_path(n, cuts):
    """The einsum path of the preorder `cuts`, found the plain way: each product's factors looked
    up in the list of operands, which is rebuilt after every product."""
    operands, path, names = list(range(n)), [], n
    pending, stack, cuts = [(0, n - 1, False)], [], iter(cuts)
    while pending:
        first, last, split = pending.pop()
        if first == last:
            stack.append(first)
        elif split:
            right, left = stack.pop(), stack.pop()
            i, j = operands.index(left), operands.index(right)
            path.append((min(i, j), max(i, j)))
            operands = [o for o in operands if o not in (left, right)] + [names]
            stack.append(names)
            names += 1
        else:
            k = next(cuts)
            pending += [(first, last, True), (k, last, False), (first, k - 1, False)]
    return path


def test_path_equals_the_plain_lookup_for_every_shape_of_order():
    rng = random.Random(11)
    for _ in range(300):
        n = rng.choice([2, 3, 4, 7, 30, 200])
        dims = [rng.choice([1, 2, 1000, rng.randint(1, 99)]) for _ in range(n + 1)]
        for algorithm in ("dp", "hu-shing"):
            best = matchain.order(dims, algorithm)
            assert best.path == reference_path(n, best.cuts)
            assert best.einsum_path == ["einsum_path", *best.path]


def test_einsum_takes_the_einsum_path_as_it_is():
    rng = np.random.default_rng(7)
    arrays = [rng.random((a, b)) for a, b in zip(TEXTBOOK, TEXTBOOK[1:])]
    subscripts = "ab,bc,cd,de,ef,fg->ag"
    best = matchain.order(arrays)
    assert best.einsum_path == np.einsum_path(subscripts, *arrays, optimize="optimal")[0]
    assert np.allclose(np.einsum(subscripts, *arrays, optimize=best.einsum_path), np.linalg.multi_dot(arrays))


def test_an_order_is_immutable_comparable_and_short_to_show():
    best = matchain.order(TEXTBOOK)
    same = matchain.order(tuple(TEXTBOOK))
    assert best == same and hash(best) == hash(same) and best != matchain.order(TEXTBOOK, "hu-shing")
    assert best == matchain.Order(15125, 40500, 58000, "(M1(M2M3))((M4M5)M6)", (3, 1, 2, 5, 4), "dp")
    assert best != (15125, "(M1(M2M3))((M4M5)M6)")
    for name in ("count", "cuts", "bracketing", "algorithm", "worst", "left_to_right", "path"):
        with pytest.raises(AttributeError):
            setattr(best, name, None)
        with pytest.raises(AttributeError):
            delattr(best, name)
    assert pickle.loads(pickle.dumps(best)) == best and copy.deepcopy(best) == best
    long = matchain.order([7] * 100_001)
    assert len(repr(long)) < 200 and "100000 matrices" in repr(long) and repr(long).startswith(
        f"matchain.Order(count={long.count}, bracketing={long.bracketing[:20]!r}"[:-1])


@pytest.mark.parametrize("chain", [
    iter(TEXTBOOK), (d for d in TEXTBOOK), range(30, 31), array.array("q", TEXTBOOK), array.array("B", TEXTBOOK),
    collections.deque(TEXTBOOK), dict.fromkeys(TEXTBOOK).keys().__iter__(), np.array(TEXTBOOK, dtype=">i4"),
    np.array(TEXTBOOK, dtype=object), np.array(TEXTBOOK)[::-1][::-1]])
def test_every_ordered_run_of_integers_is_a_chain(chain):
    expected = [30] if isinstance(chain, range) else TEXTBOOK
    if len(expected) < 2:
        with pytest.raises(ValueError, match="at least two dimensions"):
            matchain.order(chain)
        return
    assert matchain.order(chain) == matchain.order(expected)


@pytest.mark.parametrize("chain, algorithm", [
    (np.lib.stride_tricks.as_strided(np.array([3]), shape=(2**30 + 2,), strides=(0,)), None),
    (np.broadcast_to(np.int32(3), (2**30 + 2,)), "hu-shing"),
    (np.broadcast_to(np.int64(3), (10**8,)), "dp"),
    (range(1, 2**31), None),
    (range(1, 2**31), "dp"),
])
def test_a_chain_past_the_limit_fails_before_it_is_copied(chain, algorithm):
    # In a child that has a few MiB to spare: the chain's copy would need gigabytes.
    script = textwrap.dedent(f"""
        import resource, numpy as np, matchain
        chain = {"np.lib.stride_tricks.as_strided(np.array([3]), shape=(2**30 + 2,), strides=(0,))"
                 if isinstance(chain, np.ndarray) and chain.dtype == np.int64 and chain.size > 10**8 else
                 f"np.broadcast_to(np.{chain.dtype}(3), ({chain.size},))" if isinstance(chain, np.ndarray) else
                 repr(chain)}
        for line in open("/proc/self/status"):
            if line.startswith("VmSize:"):
                resource.setrlimit(resource.RLIMIT_AS, (int(line.split()[1]) * 1024 + (16 << 20),) * 2)
        try:
            matchain.order(chain, {algorithm!r})
        except ValueError as failure:
            print(failure)
    """)
    out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, stdin=subprocess.DEVNULL,
                         timeout=600, env=dict(os.environ, OPENBLAS_NUM_THREADS="1"))
    n = len(chain) - 1
    limit, method = ((2000, "the dynamic programming") if algorithm == "dp" else
                     (matchain.HU_SHING_MATRIX_MOST, "Hu and Shing's method"))
    assert out.stdout == f"a chain of {n} matrices is past the {limit} that {method} orders\n", out.stderr


@pytest.mark.parametrize("call", ["order", "tables"])
def test_short_of_memory_is_a_memory_error_at_every_limit(call):
    # Each child allows itself, past what it holds once the module is loaded, a few MiB more than
    # the last; 1,000 matrices in 128 bits need some 17 MiB for the order and 65 MiB for the
    # tables as Python lists.
    script = textwrap.dedent(f"""
        import resource, sys, matchain
        dims = [2**31 - 1 - i for i in range(1001)]
        for line in open("/proc/self/status"):
            if line.startswith("VmSize:"):
                more = int(sys.argv[1]) << 20
                resource.setrlimit(resource.RLIMIT_AS, (int(line.split()[1]) * 1024 + more, resource.RLIM_INFINITY))
        try:
            matchain.{call}(dims)
            print("done")
        except MemoryError as failure:
            print("MemoryError:", failure)
    """)
    outcomes = set()
    for mib in (0, 1, 3, 8, 16, 30, 50, 80, 120, 200):
        run = subprocess.run([sys.executable, "-c", script, str(mib)], capture_output=True, text=True,
                             stdin=subprocess.DEVNULL, timeout=600)
        assert run.returncode == 0 and run.stdout in ("done\n", "MemoryError: out of memory\n"), (mib, run)
        outcomes.add(run.stdout)
    assert len(outcomes) == 2  # both ends reached: the limits bracket what the call needs


class AnsweringStop(threading.Event):
    """A stop whose first question waits until the test has set it: the order that asks it is
    then certainly still running when the answer comes from the other thread."""

    def __init__(self):
        super().__init__()
        self.asked = threading.Event()

    def is_set(self):
        self.asked.set()
        self.wait(600)
        return super().is_set()


@pytest.mark.parametrize("call, chain, algorithm", [
    ("order", [2**31 - 1 - i for i in range(2001)], "dp"),
    ("order", list(range(1, 10**5)), "hu-shing"),
    ("tables", list(range(1, 1000)), None),
])
def test_another_thread_stops_an_order(call, chain, algorithm):
    stop, outcome = AnsweringStop(), []

    def work():
        try:
            args = (chain,) if call == "tables" else (chain, algorithm)
            outcome.append(getattr(matchain, call)(*args, stop=stop))
        except BaseException as failure:
            outcome.append(failure)

    worker = threading.Thread(target=work)
    worker.start()
    assert stop.asked.wait(600)
    stop.set()
    worker.join()
    assert isinstance(outcome[0], matchain.Stopped) and str(outcome[0]) == "the order was stopped before its end"


def test_a_stop_callable_is_asked_and_its_exception_raised():
    asked = []
    assert matchain.order(TEXTBOOK, stop=lambda: asked.append(1)).count == 15125 and asked
    for algorithm in ("dp", "hu-shing"):
        with pytest.raises(matchain.Stopped):
            matchain.order(TEXTBOOK, algorithm, stop=lambda: True)

    def failing():
        raise LookupError("the stop's own")

    with pytest.raises(LookupError, match="the stop's own"):
        matchain.tables(TEXTBOOK, stop=failing)
    with pytest.raises(TypeError, match="stop is a threading.Event or a callable"):
        matchain.order(TEXTBOOK, stop=5)


class Counted:
    """A number that counts the multiplications made with it, for numpy's object arrays."""

    made = 0

    def __init__(self, value):
        self.value = value

    def __mul__(self, other):
        Counted.made += 1
        return Counted(self.value * other.value)

    def __add__(self, other):
        return Counted(self.value + other.value)


@pytest.mark.parametrize("dims", [
    [2, 3, 4, 5], [5, 4, 3, 2], [2, 2, 2, 2], [4, 2, 4, 2], [2, 4, 2, 4], [3, 1, 3, 1], TEXTBOOK[:5], [1, 9, 1, 9, 1, 9]])
def test_multi_dot_multiplies_in_the_orders_count(dims):
    arrays = [np.array([[Counted(1)] * b for _ in range(a)], dtype=object) for a, b in zip(dims, dims[1:])]
    Counted.made = 0
    product = matchain.multi_dot(arrays)
    assert Counted.made == matchain.order(dims).count
    assert product.shape == (dims[0], dims[-1]) and product[0, 0].value == np.prod(dims[1:-1])


@pytest.mark.parametrize("n, zero_at", [(4, 0), (4, 2), (4, 4), (2100, 0), (2100, 1001), (2100, 2100)])
def test_multi_dot_multiplies_zero_size_matrices_at_any_length(n, zero_at):
    dims = [2] * (n + 1)
    dims[zero_at] = 0
    arrays = [np.ones((a, b)) for a, b in zip(dims, dims[1:])]
    got = matchain.multi_dot(arrays)
    expected = functools.reduce(np.dot, arrays)
    assert got.shape == expected.shape and np.array_equal(got, expected)


def test_a_chain_of_matrices_may_begin_with_a_row_and_end_with_a_column_as_in_multi_dot():
    row, matrix, column = np.ones(4), np.ones((4, 6)), np.ones(6)
    assert matchain.order([row, matrix, column]) == matchain.order([1, 4, 6, 1])
    assert matchain.order([row, column[:4]]).count == 4
    assert matchain.multi_dot([row, matrix, column]) == 24.0
