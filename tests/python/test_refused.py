"""What order() and tables() refuse, and in which words."""
import numpy as np
import pytest

import matchain


@pytest.mark.parametrize("algorithm", [5, b"dp", ["dp"], 1.0], ids=repr)
def test_an_algorithm_that_is_not_a_str(algorithm):
    with pytest.raises(TypeError, match="^the algorithm is a str: 'dp' or 'hu-shing'$"):
        matchain.order([2, 3, 4], algorithm)


@pytest.mark.parametrize("chain, error, words", [
    ([np.zeros(3), np.zeros(3)], ValueError, "^array 0 has 1 dimensions; a chain's matrices have two$"),
    ([np.zeros((2, 3)), np.zeros(3)], ValueError, "^array 1 has 1 dimensions"),
    ([np.zeros((2, 3, 4)), np.zeros((3, 4, 5))], ValueError, "^array 0 has 3 dimensions"),
    ([np.zeros((2, 3)), np.zeros((3, 4, 5))], ValueError, "^array 1 has 3 dimensions"),
    ([np.zeros((2, 3)), 3], TypeError, "^item 1 of a chain of arrays is int, not an array$"),
    ([np.zeros((2, 3)), np.zeros((3, 4)), [4, 5]], TypeError, "^item 2 of a chain of arrays is list"),
])
def test_arrays_that_are_not_a_chain_of_matrices(chain, error, words):
    with pytest.raises(error, match=words):
        matchain.order(chain)
    with pytest.raises(error, match=words):
        matchain.tables(chain)
