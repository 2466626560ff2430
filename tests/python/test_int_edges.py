"""Counts at the edges of 64 bits, each as the exact Python int, whichever side of an edge it falls."""
import pytest

import matchain
from exact import least_count, left_to_right

M = 2**31 - 1

# Chains whose least count, or count from the left, lies at or just past 2^63 and 2^64 (no count is
# negative: a negative dimension is refused).
CHAINS = [
    [454279, 31252369, 649657],        # 2^63 - 1
    [2**21, 2**21, 2**21],             # 2^63
    [M, M, 4],                         # between 2^63 and 2^64
    [2**22, 2**21, 2**21],             # 2^64
    [2**22 - 1, 2**21, 2**21],         # 2^64 - 2^42
    [M, M, M, M],                      # past 2^64
    [M, 3, 4],
    [3, M, 4, M],
]


@pytest.mark.parametrize("dims", CHAINS, ids=str)
def test_counts_at_the_64_bit_edges_are_exact(dims):
    for algorithm in ("dp", "hu-shing", None):
        best = matchain.order(dims, algorithm)
        assert best.count == least_count(dims)
        assert best.left_to_right == left_to_right(dims)
        assert type(best.count) is int and type(best.left_to_right) is int
    cost, _ = matchain.tables(dims)
    assert cost[0][-1] == least_count(dims)


def test_the_edges_are_where_the_chains_say():
    assert least_count(CHAINS[0]) == 2**63 - 1
    assert least_count(CHAINS[1]) == 2**63 and least_count(CHAINS[3]) == 2**64
    assert 2**63 < least_count(CHAINS[2]) < 2**64 and 2**63 < least_count(CHAINS[4]) < 2**64


def test_a_negative_dimension_is_refused_by_either_method():
    for algorithm in ("dp", "hu-shing", None):
        with pytest.raises(ValueError, match="^dimension 2 is -2147483648, a negative dimension$"):
            matchain.order([3, -2**31, 4], algorithm)
    with pytest.raises(ValueError, match="^dimension 1 is -1, a negative dimension$"):
        matchain.tables([-1, 3, 4])
