"""What order() and tables() refuse, and in which words."""
import numpy as np
import pytest

import matchain


@pytest.mark.parametrize("algorithm, name", [(5, "int"), (b"dp", "bytes"), (["dp"], "list"), (1.0, "float")],
                         ids=repr)
def test_an_algorithm_that_is_not_a_str(algorithm, name):
    with pytest.raises(TypeError, match=f"^the algorithm is a str, 'dp' or 'hu-shing', or None, not {name}$"):
        matchain.order([2, 3, 4], algorithm)


@pytest.mark.parametrize("chain, error, words", [
    ([np.zeros((2, 3)), np.zeros(3), np.zeros((3, 4))], ValueError,
     "^array 2 has 1 axis; a chain's matrices have two$"),
    ([np.zeros((2, 3, 4)), np.zeros((3, 4, 5))], ValueError, "^array 1 has 3 axes"),
    ([np.zeros((2, 3)), np.zeros((3, 4, 5))], ValueError, "^array 2 has 3 axes"),
    ([np.zeros((2, 3)), 3], TypeError, "^matrix 2 is int, not an array: a chain is its dimensions or its matrices"),
    ([np.zeros((2, 3)), np.zeros((3, 4)), [4, 5]], TypeError, "^matrix 3 is list, not an array"),
])
def test_arrays_that_are_not_a_chain_of_matrices(chain, error, words):
    with pytest.raises(error, match=words):
        matchain.order(chain)
    with pytest.raises(error, match=words):
        matchain.tables(chain)
