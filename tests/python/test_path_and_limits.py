"""An order's einsum path as numpy.einsum_path writes one, and the limits the module names."""
import numpy as np
import pytest

import matchain


def test_each_pair_of_a_path_is_in_ascending_order_as_einsum_paths_are():
    rng = np.random.default_rng(145)
    for n in (2, 3, 4, 5, 8, 20, 60):
        for _ in range(10):
            best = matchain.order([int(d) for d in rng.integers(1, 60, n + 1)])
            assert len(best.path) == n - 1
            assert all(i < j for i, j in best.path), best.path
    # einsum_path's own path for a chain it orders as the DP does
    dims = [10, 20, 30, 40, 50]
    arrays = [np.ones((a, b)) for a, b in zip(dims, dims[1:])]
    theirs = np.einsum_path("ab,bc,cd,de->ae", *arrays, optimize="optimal")[0][1:]
    assert matchain.order(dims).path == [tuple(pair) for pair in theirs] == [(0, 1), (0, 2), (0, 1)]


def test_a_path_is_the_callers_to_change():
    best = matchain.order([30, 35, 15, 5, 10, 20, 25])
    path = best.path
    path.append((9, 9))
    path[0] = (7, 7)
    assert best.path == matchain.order([30, 35, 15, 5, 10, 20, 25]).path
    assert len(best.path) == 5 and (9, 9) not in best.path


def test_the_dps_limit_is_the_one_it_orders_to():
    most = matchain.DP_MATRIX_MOST
    assert matchain.order([2] * (most + 1), "dp").count == 8 * (most - 1)
    with pytest.raises(ValueError, match=f"^a chain of {most + 1} matrices is past the {most} that"):
        matchain.order([2] * (most + 2), "dp")
    with pytest.raises(ValueError, match=f"past the {most} that"):
        matchain.tables([2] * (most + 2))


def test_hu_and_shings_limit_is_the_librarys():
    # 2^30 - 2 matrices, as the README's figures and the program's failures say.
    assert matchain.HU_SHING_MATRIX_MOST == 1_073_741_822
    assert type(matchain.HU_SHING_MATRIX_MOST) is int and type(matchain.DP_MATRIX_MOST) is int
