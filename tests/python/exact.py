"""The plainest exact arithmetic of a chain, in Python's own ints, to check the module's against."""


def least_count(dims):
    """The least count of M1 ... Mn: the textbook DP over every cut."""
    n = len(dims) - 1
    least = [[0] * (n + 1) for _ in range(n + 1)]
    for span in range(2, n + 1):
        for i in range(n - span + 1):
            j = i + span
            least[i][j] = min(least[i][k] + least[k][j] + dims[i] * dims[k] * dims[j] for k in range(i + 1, j))
    return least[0][n]


def left_to_right(dims):
    """The count of ((M1M2)M3)...Mn."""
    return sum(dims[0] * dims[k] * dims[k + 1] for k in range(1, len(dims) - 1))
