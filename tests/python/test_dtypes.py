"""Chains given as numpy arrays of every integer width and byte order, and as other iterables: each
is read as the same Python ints would be."""
import numpy as np
import pytest

import matchain

TEXTBOOK = [30, 35, 15, 5, 10, 20, 25]


def outcome(call):
    """What a call gives: its order's parts, or its exception's type and words."""
    try:
        best = call()
    except Exception as error:  # the exception itself is what is compared
        return type(error), str(error)
    if isinstance(best, tuple):  # tables
        return best
    return best.count, best.left_to_right, best.worst, best.bracketing, best.cuts


# The integer types at the edges of their ranges, with the textbook chain and negative ones (each
# refused alike, whatever its type).
EDGES = {
    np.int8: [127, -128, 127, 5, -1], np.uint8: [255, 255, 0, 255],
    np.int16: [32767, -32768, 3, 32767], np.uint16: [65535, 65535, 2, 65535],
    np.int32: [2**31 - 1, -2**31, 3, 2**31 - 1], np.uint32: [2**31 - 1, 7, 2**31 - 1],
    np.int64: [2**31 - 1, -2**31, 3, 2**31 - 1], np.uint64: [2**31 - 1, 7, 2**31 - 1],
}


@pytest.mark.parametrize("dtype", list(EDGES), ids=lambda t: t.__name__)
@pytest.mark.parametrize("order", ["<", ">"])
def test_every_width_and_byte_order_reads_as_python_ints(dtype, order):
    kind = np.dtype(dtype).newbyteorder(order)
    for values in (TEXTBOOK, EDGES[dtype], [3, 0, 4, 5] if np.dtype(dtype).kind == "u" else [3, 0, -4, 5, 2, -7]):
        array = np.array(values, dtype=kind)
        strided = np.repeat(array, 3)[1::3]  # every third item: a view with a stride
        expected = outcome(lambda: matchain.order([int(v) for v in values], "dp"))
        assert outcome(lambda: matchain.order(array, "dp")) == expected
        assert outcome(lambda: matchain.order(strided, "dp")) == expected
        assert outcome(lambda: matchain.tables(array)) == outcome(lambda: matchain.tables([int(v) for v in values]))


@pytest.mark.parametrize("dtype, value", [
    (dtype, value) for dtype in (np.uint32, np.int64, np.uint64)
    for value in (2**31, 2**32 - 1, 2**63 - 1, 2**63, 2**63 + 1, 2**64 - 1) if value <= np.iinfo(dtype).max])
def test_a_value_past_32_bits_is_named_whole(dtype, value):
    for order in ("<", ">"):
        array = np.array([3, value], dtype=np.dtype(dtype).newbyteorder(order))
        with pytest.raises(OverflowError, match=f"^dimension 2 is {value}, outside the 32-bit range"):
            matchain.order(array)
        with pytest.raises(OverflowError, match=f"^dimension 2 is {value},"):
            matchain.tables(array)


@pytest.mark.parametrize("chain, error, words", [
    (np.array([True, True, True]), TypeError, "integers, not bool"),
    (np.array([3.0, 4.0, 5.0]), TypeError, "integers, not float64"),
    (np.array([[2, 3], [4, 5]]), ValueError, "a chain of dimensions has one axis, not 2"),
    (np.zeros((2, 3, 4), dtype=np.int32), ValueError, "a chain of dimensions has one axis, not 3"),
    (np.array(5), TypeError, ""),
    (np.array(5, dtype=np.uint8), TypeError, ""),
])
def test_arrays_that_are_no_chain_of_integers(chain, error, words):
    with pytest.raises(error, match=words):
        matchain.order(chain)
    with pytest.raises(error, match=words):
        matchain.tables(chain)


@pytest.mark.parametrize("make", [
    lambda: np.array(TEXTBOOK, dtype=object),
    lambda: np.array([np.int16(d) for d in TEXTBOOK], dtype=object),
    lambda: (d for d in TEXTBOOK),
    lambda: iter(TEXTBOOK),
    lambda: map(int, TEXTBOOK),
    lambda: iter(dict.fromkeys(TEXTBOOK)),  # its keys, in order, as an iterator (a dict itself has no order)
    lambda: reversed(TEXTBOOK[::-1]),
], ids=["object array", "object array of numpy ints", "generator", "iterator", "map", "dict's keys", "reversed"])
def test_any_iterable_of_integers_is_a_chain(make):
    best = matchain.order(make())
    assert (best.count, best.bracketing) == (15125, "(M1(M2M3))((M4M5)M6)")
    cost, split = matchain.tables(make())
    assert cost[0][5] == 15125 and split[0][5] == 3


def test_a_range_is_a_chain():
    dims = range(2, 12)
    best = matchain.order(dims)
    assert (best.count, best.cuts) == (matchain.order(list(dims)).count, matchain.order(list(dims)).cuts)
