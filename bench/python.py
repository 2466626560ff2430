#!/usr/bin/python3
"""Times the Python module against numpy: matchain.order (the DP and Hu and Shing's method)
against the order-finding of numpy.linalg.multi_dot (its DP in Python, float64 costs) at 10, 100,
300 and 1,000 matrices; matchain.order of 10^6 dimensions from a numpy array; and
matchain.multi_dot against numpy.linalg.multi_dot on chains of ten matrices of 50 ... 500 rows,
where the products dominate, with each one's count. Prints the median wall time of a few runs
(numpy's order at 1,000 matrices: one run). It asserts nothing.

    bench/python.py            the whole table (numpy at 1,000 matrices takes a minute or more)
    bench/python.py --quick    10 and 100 matrices, 10^5 dimensions, two multi_dot chains

Then the figures of the module's goals: multi_dot of three 10x10 matrices and of chains of 3-12
matrices of 10-800 rows against numpy's; of PyTorch tensors against torch.linalg.multi_dot; of
dask arrays (A 6000x50, B 50x6000, C 6000x5 in chunks of 1000) against dask's own A @ B @ C, in
tasks and in compute time; matchain.order of 10^6 dimensions from a dask and a PyTorch integer
array against from a numpy one; and Order.path of 10^5 matrices. Ratios are matchain's time over
the other's (below 1: matchain is faster). numpy's BLAS and torch run on one thread.

The module is the native build's (build/native/python) unless --module-path names another.
"""

import argparse
import os
import statistics
import sys
import time

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import numpy as np  # noqa: E402
from numpy.linalg import linalg  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def best_of(call, runs, repeat=1):
    """The least wall time of `runs` rounds of `repeat` calls, a call (s)."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(repeat):
            call()
        times.append((time.perf_counter() - start) / repeat)
    return min(times)


def timed(call, runs):
    """The median wall time of `runs` calls (s) and the last call's result."""
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = call()
        times.append(time.perf_counter() - start)
    return statistics.median(times), result


def numpy_order(dims):
    """numpy's multi_dot order-finding on stand-in arrays of the chain's shapes, and its count."""
    shapes = [np.broadcast_to(np.empty(1), (int(dims[i]), int(dims[i + 1]))) for i in range(len(dims) - 1)]
    return linalg._multi_dot_matrix_chain_order(shapes, return_costs=True)[1][0][-1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--module-path", default=os.path.join(ROOT, "build", "native", "python"))
    args = parser.parse_args()
    sys.path.insert(0, args.module_path)
    import matchain

    rng = np.random.default_rng(38)
    print("Ordering a chain: numpy.linalg.multi_dot's order-finding against matchain.order")
    print(f"{'matrices':>9} {'numpy':>11} {'dp':>11} {'x numpy':>9} {'hu-shing':>11} {'x numpy':>10}")
    for n in (10, 100) if args.quick else (10, 100, 300, 1000):
        dims = rng.integers(1, 1001, n + 1)
        numpy_runs = 1 if n >= 1000 else (3 if n >= 300 else 5)
        numpy_time, numpy_count = timed(lambda: numpy_order(dims), numpy_runs)
        dp_time, dp = timed(lambda: matchain.order(dims, "dp"), 21)
        hs_time, hs = timed(lambda: matchain.order(dims, "hu-shing"), 21)
        same = "" if dp.count == hs.count == int(numpy_count) else "  (counts differ)"
        print(f"{n:>9} {numpy_time:>10.6f}s {dp_time:>10.6f}s {numpy_time / dp_time:>8.0f}x "
              f"{hs_time:>10.6f}s {numpy_time / hs_time:>9.0f}x{same}")

    n = 10**5 if args.quick else 10**6
    dims = rng.integers(1, 1001, n + 1)
    long_time, long_order = timed(lambda: matchain.order(dims), 3 if args.quick else 5)
    print(f"matchain.order of {n:,} dimensions from a numpy array ({long_order.algorithm}): "
          f"{long_time:.3f} s, the result built")

    print()
    print("Multiplying ten matrices of 50 ... 500 rows: numpy.linalg.multi_dot against matchain.multi_dot")
    print(f"{'chain':>5} {'numpy':>10} {'matchain':>10} {'ratio':>7} {'numpy count':>14} "
          f"{'matchain count':>15} order")
    for chain in range(2 if args.quick else 6):
        dims = rng.integers(50, 501, 11)
        arrays = [rng.random((int(dims[i]), int(dims[i + 1]))) for i in range(10)]
        runs = 5 if args.quick else 15
        numpy_time, expected = timed(lambda: np.linalg.multi_dot(arrays), runs)
        ours_time, got = timed(lambda: matchain.multi_dot(arrays), runs)
        numpy_count = int(numpy_order(dims))
        ours = matchain.order(dims)
        order = linalg._multi_dot_matrix_chain_order(arrays)
        same = "same" if _cuts_of(order, 0, 9) == list(ours.cuts) else "differs"
        close = "" if np.allclose(got, expected) else "  (products differ)"
        print(f"{chain + 1:>5} {numpy_time:>9.4f}s {ours_time:>9.4f}s {ours_time / numpy_time:>6.3f}x "
              f"{numpy_count:>14,} {ours.count:>15,} {same}{close}")
    goals(matchain, rng, args.quick)


def goals(matchain, rng, quick):
    print()
    print("multi_dot against numpy's (best of rounds; ratio = matchain / numpy)")
    small = [rng.random((10, 10)) for _ in range(3)]
    ratio = best_of(lambda: matchain.multi_dot(small), 30, 2000) / best_of(lambda: np.linalg.multi_dot(small), 30, 2000)
    print(f"  three 10x10 matrices: {ratio:.3f}x")
    worst = 0.0
    for n in (3, 4, 6, 8, 12) if not quick else (3, 6):
        for _ in range(4 if not quick else 1):
            dims = rng.integers(10, 801, n + 1)
            arrays = [rng.random((int(a), int(b))) for a, b in zip(dims, dims[1:])]
            runs = 3 if quick else 7
            ratio = best_of(lambda: matchain.multi_dot(arrays), runs) / best_of(
                lambda: np.linalg.multi_dot(arrays), runs)
            worst = max(worst, ratio)
            print(f"  {n:>2} matrices of {min(dims):>3} ... {max(dims):>3} rows: {ratio:.3f}x")
    print(f"  the slowest against numpy: {worst:.3f}x")
    try:
        import torch
    except ImportError:
        torch = None
    if torch is not None:
        torch.set_num_threads(1)
        print("multi_dot of PyTorch tensors against torch.linalg.multi_dot (float64, on the CPU)")
        for shapes in ([(10, 10)] * 3, [(300, 700), (700, 40), (40, 600), (600, 90)],
                       [(800, 20), (20, 800), (800, 20), (20, 800), (800, 20)]):
            tensors = [torch.rand(s, dtype=torch.float64) for s in shapes]
            repeat = 1000 if shapes[0][0] <= 10 else 1
            ratio = best_of(lambda: matchain.multi_dot(tensors), 5 if quick else 15, repeat) / best_of(
                lambda: torch.linalg.multi_dot(tensors), 5 if quick else 15, repeat)
            print(f"  {len(shapes)} tensors, {shapes[0]} ... {shapes[-1]}: {ratio:.3f}x")
    try:
        import dask
        import dask.array as da
    except ImportError:
        da = None
    if da is not None:
        a = da.ones((6000, 50), chunks=1000)
        b = da.ones((50, 6000), chunks=1000)
        c = da.ones((6000, 5), chunks=1000)
        ours, theirs = matchain.multi_dot([a, b, c]), a @ b @ c
        with dask.config.set(scheduler="synchronous"):
            ours_time = best_of(ours.compute, 3)
            theirs_time = best_of(theirs.compute, 3)
        print(f"dask, A 6000x50 @ B 50x6000 @ C 6000x5 in chunks of 1000: matchain.multi_dot's graph "
              f"{len(ours.__dask_graph__())} tasks, computed in {ours_time:.3f} s; A @ B @ C's "
              f"{len(theirs.__dask_graph__())} tasks, {theirs_time:.3f} s (one thread)")
    dims = rng.integers(1, 1001, 10**6 + 1)
    numpy_time = best_of(lambda: matchain.order(dims), 3)
    line = f"matchain.order of 10^6 dimensions: from numpy {numpy_time:.3f} s"
    if da is not None:
        lazy = da.from_array(dims, chunks=10**5)
        line += f", from dask {best_of(lambda: matchain.order(lazy), 3) / numpy_time:.2f}x that"
    if torch is not None:
        tensor = torch.from_numpy(dims.copy())
        line += f", from PyTorch {best_of(lambda: matchain.order(tensor), 3) / numpy_time:.2f}x that"
    print(line)
    long = matchain.order(rng.integers(1, 1001, 10**5 + 1))
    start = time.perf_counter()
    long.path
    print(f"Order.path of 10^5 matrices: {time.perf_counter() - start:.3f} s")


def _cuts_of(split, i, j):
    """numpy's split table as preorder cuts (1-based: the cut k after matrix k)."""
    cuts, pending = [], [(i, j)]
    while pending:
        first, last = pending.pop()
        if first == last:
            continue
        k = int(split[first, last])
        cuts.append(k + 1)
        pending += [(k + 1, last), (first, k)]
    return cuts


if __name__ == "__main__":
    main()
