"""The Python module against the program's --chain --json, numpy, and its own promises."""
import json
import os
import random
import subprocess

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
    ("34", None, TypeError, "string"),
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
    ([np.zeros((2, 3)), np.zeros((4, 5))], None, ValueError, "arrays 0 and 1 do not chain"),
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
