"""multi_dot as numpy.linalg.multi_dot: the same results and the same failures, for two arrays, for
vectors at either end, for arrays that are not matrices, and for chains past the DP's limit."""
import numpy as np
import pytest

import matchain


def outcome(call):
    """What a call gives: its result's shape and values, or its exception's type."""
    try:
        result = call()
    except Exception as error:  # the type is what is compared
        return type(error)
    if isinstance(result, tuple):
        return result
    return np.shape(result), np.round(np.asarray(result), 6).tolist()


SHAPES = [
    [(3, 4), (4,)], [(4,), (4, 3)], [(4,), (4,)], [(2, 3, 4), (4, 5)], [(3, 4), (2, 4, 5)],
    [(3, 4), (5,)], [(2, 3), (3,), (1, 4)], [(2, 3), (3, 1, 1), (1, 4)], [(3,), (3, 4, 2), (2,)],
    [(2, 3, 4), (4, 5), (5, 2)], [(5,), (5, 2), (2, 3, 1)], [(2, 3), (3, 4), ()],
]


@pytest.mark.parametrize("shapes", SHAPES, ids=str)
def test_results_and_failures_as_numpys(shapes):
    rng = np.random.default_rng(len(shapes))
    arrays = [rng.random(s) for s in shapes]
    assert outcome(lambda: matchain.multi_dot(arrays)) == outcome(lambda: np.linalg.multi_dot(arrays))


@pytest.mark.parametrize("shapes", [[(3, 4), (4,)], [(4,), (4, 3)], [(3, 4), (4, 2)], [(2, 3), (3, 4), (4, 5)],
                                    [(2, 3), (3, 4), (4,)], [(3,), (3, 4), (4, 2)]], ids=str)
def test_out_as_numpys(shapes):
    arrays = [np.arange(np.prod(s), dtype=float).reshape(s) for s in shapes]

    def into_out(multi_dot):
        out = np.zeros(np.shape(np.linalg.multi_dot(arrays)))
        return outcome(lambda: (multi_dot(arrays, out=out) is out, out.tolist()))

    assert into_out(matchain.multi_dot) == into_out(np.linalg.multi_dot)


def test_the_pair_that_does_not_chain_is_named():
    arrays = [np.ones((10, 2)), np.ones((2, 30)), np.ones((30, 3)), np.ones((4, 5))]
    with pytest.raises(ValueError, match=r"\(30,3\) and \(4,5\)"):
        matchain.multi_dot(arrays)


def test_a_chain_past_the_dps_limit():
    rng = np.random.default_rng(171)
    arrays = [np.eye(2)] * (matchain.DP_MATRIX_MOST + 1) + [rng.random((2, 3))]
    assert np.allclose(matchain.multi_dot(arrays), arrays[-1])
