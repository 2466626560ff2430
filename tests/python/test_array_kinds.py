"""multi_dot and order with arrays that are not numpy's: PyTorch's tensors, dask's arrays and any
other kind with a shape and a matrix product, each multiplied in its own kind."""
import numpy as np
import pytest

import matchain

torch = pytest.importorskip("torch")
dask = pytest.importorskip("dask")
da = pytest.importorskip("dask.array")

SHAPES = [[(3, 4), (4, 5)], [(10, 50), (50, 2), (2, 40), (40, 3), (3, 30)], [(4,), (4, 6), (6, 3), (3, 2)],
          [(5, 4), (4, 6), (6, 3), (3,)], [(4,), (4, 6), (6, 3), (3,)], [(4,), (4,)]]


class Logged:
    """An array of no known kind: a shape and a matrix product, which it logs."""

    def __init__(self, name, shape, log):
        self.name, self.shape, self.log = name, shape, log

    def __matmul__(self, other):
        assert self.shape[-1] == other.shape[0]
        self.log.append(f"{self.name}*{other.name}")
        return Logged(f"({self.name}{other.name})", self.shape[:-1] + other.shape[1:], self.log)

    def __getitem__(self, key):
        shape = self.shape
        if key == (None, slice(None)):
            return Logged(self.name, (1,) + shape, self.log)
        if key == (slice(None), None):
            return Logged(self.name, shape + (1,), self.log)
        return Logged(f"{self.name}{list(key) if isinstance(key, tuple) else [key]}", shape, self.log)


@pytest.mark.parametrize("shapes", SHAPES)
def test_tensors_stay_tensors_with_their_gradients(shapes):
    rng = np.random.default_rng(3)
    arrays = [rng.random(s) for s in shapes]
    tensors = [torch.tensor(a, requires_grad=True) for a in arrays]
    twins = [torch.tensor(a, requires_grad=True) for a in arrays]
    got = matchain.multi_dot(tensors)
    expected = torch.linalg.multi_dot(twins)
    assert isinstance(got, torch.Tensor) and got.dtype == torch.float64 and got.device == tensors[0].device
    assert got.shape == expected.shape and torch.allclose(got, expected)
    assert np.allclose(got.detach().numpy(), np.linalg.multi_dot(arrays))
    got.sum().backward()
    expected.sum().backward()
    for tensor, twin in zip(tensors, twins):
        assert torch.allclose(tensor.grad, twin.grad)


def test_tensors_keep_their_dtype():
    tensors = [torch.ones((3, 4), dtype=torch.float32), torch.ones((4, 5), dtype=torch.float32),
               torch.ones((5, 2), dtype=torch.float32)]
    got = matchain.multi_dot(tensors)
    assert got.dtype == torch.float32 and torch.equal(got, torch.full((3, 2), 20.0))


def test_dask_arrays_stay_lazy_and_are_ordered_in_the_graph():
    computed = []

    def counted(block):
        if block.shape == (1000, 50):  # not the empty stand-ins that dask infers types from
            computed.append(block.shape)
        return block

    a = da.ones((6000, 50), chunks=1000).map_blocks(counted)
    b = da.ones((50, 6000), chunks=1000)
    c = da.ones((6000, 5), chunks=1000)
    got = matchain.multi_dot([a, b, c])
    assert isinstance(got, da.Array) and got.shape == (6000, 5) and not computed
    # A(BC) is the cheaper order, and its graph the smaller one.
    assert len(got.__dask_graph__()) < len((a @ b @ c).__dask_graph__())
    assert len(got.__dask_graph__()) == len((a @ (b @ c)).__dask_graph__())
    values = got.compute()
    assert computed and np.array_equal(values, np.full((6000, 5), 50.0 * 6000))


@pytest.mark.parametrize("shapes", SHAPES)
def test_dask_arrays_give_numpys_product(shapes):
    rng = np.random.default_rng(4)
    arrays = [rng.random(s) for s in shapes]
    got = matchain.multi_dot([da.from_array(a, chunks=3) for a in arrays])
    assert isinstance(got, da.Array)
    assert np.allclose(got.compute(), np.linalg.multi_dot(arrays))


@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")  # tornado's, in distributed
def test_dask_arrays_on_a_cluster_of_worker_processes():
    distributed = pytest.importorskip("distributed")
    rng = np.random.default_rng(5)
    arrays = [rng.random(s) for s in [(400, 30), (30, 300), (300, 20), (20, 200)]]
    lazy = matchain.multi_dot([da.from_array(a, chunks=100) for a in arrays])
    # Time enough for worker processes to start on a slow, loaded machine.
    timeouts = {"distributed.comm.timeouts.connect": "600s", "distributed.comm.timeouts.tcp": "600s",
                "distributed.deploy.lost-worker-timeout": "600s"}
    with dask.config.set(timeouts), distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None, worker_dashboard_address=None,
                                  silence_logs=50) as cluster, distributed.Client(cluster) as client:
        assert all(w.startswith("tcp://127.0.0.1:") for w in client.scheduler_info()["workers"])
        got = client.compute(lazy).result(timeout=600)
    assert np.allclose(got, np.linalg.multi_dot(arrays))


def test_dask_shapes_not_known_are_a_value_error():
    a = da.ones((6, 4), chunks=2)
    unknown = a[a[:, 0] > 0]  # rows not known until computed
    with pytest.raises(ValueError, match=r"the shape of array 1 is not known: \(nan, 4\)"):
        matchain.multi_dot([unknown, da.ones((4, 3)), da.ones((3, 2))])
    with pytest.raises(ValueError, match="not known"):
        matchain.order([unknown, da.ones((4, 3))])


def test_any_array_with_a_shape_and_a_product_is_multiplied_in_its_own_kind():
    log = []
    names = "ABCDE"
    dims = [10, 100, 5, 50, 1, 20]
    arrays = [Logged(n, (a, b), log) for n, a, b in zip(names, dims, dims[1:])]
    got = matchain.multi_dot(arrays)
    assert isinstance(got, Logged) and got.shape == (10, 20)
    assert got.name[1:-1] == matchain.order(dims).bracketing.replace("M1", "A").replace("M2", "B").replace(
        "M3", "C").replace("M4", "D").replace("M5", "E")
    assert len(log) == 4
    row = matchain.multi_dot([Logged("x", (10,), log), Logged("B", (10, 3), log), Logged("y", (3,), log)])
    assert row.name == "((xB)y)[0, 0]" and row.shape == (1, 1)


@pytest.mark.parametrize("arrays, words", [
    ([np.ones((2, 2)), torch.ones((2, 2)), np.ones((2, 2))], "array 1 is numpy.ndarray, array 2 is torch.Tensor"),
    ([torch.ones((2, 2)), da.ones((2, 2))], "array 1 is torch.Tensor, array 2 is dask.array.core.Array"),
    ([[[1.0, 2.0]], torch.ones((2, 2))], "array 1 is builtins.list, array 2 is torch.Tensor"),
    ([da.ones((2, 2)), da.ones((2, 2)), Logged("C", (2, 2), [])], "array 1 is dask.array.core.Array, array 3 is test_array_kinds.Logged"),
])
def test_kinds_that_do_not_multiply_together_are_a_type_error(arrays, words):
    with pytest.raises(TypeError, match="multi_dot multiplies arrays of one kind: " + words):
        matchain.multi_dot(arrays)


@pytest.mark.parametrize("arrays", [[torch.ones((2, 3)), torch.ones((3, 2))], [da.ones((2, 3)), da.ones((3, 2))]])
def test_out_is_for_numpy_alone(arrays):
    with pytest.raises(TypeError, match="out is for numpy's arrays"):
        matchain.multi_dot(arrays, out=np.empty((2, 2)))


@pytest.mark.parametrize("make", [torch.ones, lambda shape: da.ones(shape, chunks=2)])
@pytest.mark.parametrize("shapes, error, words", [
    ([(3, 4), (5, 6), (6, 2)], ValueError, r"arrays 1 and 2 do not chain: shapes \(3, 4\) and \(5, 6\)"),
    ([(3, 4), (4, 5, 2), (5, 2)], np.linalg.LinAlgError, "3-dimensional array given"),
    ([(3, 4)], ValueError, "Expecting at least two arrays"),
])
def test_other_kinds_fail_as_numpy_does(make, shapes, error, words):
    with pytest.raises(error, match=words):
        matchain.multi_dot([make(s) for s in shapes])


def test_order_takes_the_shapes_of_other_kinds_and_their_integer_arrays_whole():
    textbook = [30, 35, 15, 5, 10, 20, 25]
    expected = matchain.order(textbook)
    assert matchain.order([torch.empty((a, b)) for a, b in zip(textbook, textbook[1:])]) == expected
    assert matchain.order([da.empty((a, b)) for a, b in zip(textbook, textbook[1:])]) == expected
    assert matchain.order(torch.tensor(textbook)) == expected
    assert matchain.order(torch.tensor(textbook, dtype=torch.int16)) == expected
    assert matchain.order(da.from_array(np.array(textbook), chunks=3)) == expected
    assert matchain.tables(torch.tensor(textbook)) == matchain.tables(textbook)
    for chain, words in [(torch.tensor([3.0, 4.0]), "torch.float32"), (torch.tensor([True, False]), "torch.bool"),
                         (da.from_array(np.array([3.0, 4.0])), "float64"), (torch.tensor(5), "0-d Tensor")]:
        with pytest.raises(TypeError, match=words):
            matchain.order(chain)
