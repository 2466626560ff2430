"""What a user of the Python module reads: the docstrings' examples, run; their sections; and the
type stubs, held to the module by stubtest and to a user's code by mypy --strict."""
import doctest
import os
import re
import subprocess
import sys
import textwrap

import pytest

import matchain

PUBLIC = [matchain.order, matchain.tables, matchain.multi_dot]


def test_the_examples_in_the_docstrings_hold():
    results = doctest.testmod(matchain, extraglobs={"matchain": matchain}, optionflags=doctest.ELLIPSIS)
    assert results.failed == 0 and results.attempted >= 15


@pytest.mark.parametrize("function", PUBLIC, ids=lambda f: f.__name__)
def test_each_function_is_documented_in_numpys_sections(function):
    sections = re.findall(r"^    (\w[\w ]*)\n    -+$", function.__doc__, re.MULTILINE)
    assert sections == ["Parameters", "Returns", "Raises", "See Also", "Examples"]


def test_the_classes_are_documented_with_examples():
    for cls in (matchain.Order, matchain.Stopped):
        assert "Examples\n    --------" in cls.__doc__
    assert "Attributes\n    ----------" in matchain.Order.__doc__


def mypy(*args, cwd):
    # The package under test, wherever it was imported from, first on the path.
    path = os.pathsep.join([os.path.dirname(os.path.dirname(os.path.abspath(matchain.__file__))),
                            os.environ.get("PYTHONPATH", "")])
    return subprocess.run([sys.executable, "-m", *args], capture_output=True, text=True, cwd=cwd,
                          stdin=subprocess.DEVNULL, timeout=900, env=dict(os.environ, MYPYPATH="", PYTHONPATH=path))


def test_stubtest_finds_the_stubs_true_to_the_module(tmp_path):
    run = mypy("mypy.stubtest", "matchain", "--concise", cwd=tmp_path)
    assert run.returncode == 0, run.stdout + run.stderr


USER_CODE = textwrap.dedent("""
    import threading
    from typing import Optional
    import numpy as np
    import matchain

    best: matchain.Order = matchain.order([30, 35, 15, 5, 10, 20, 25], "dp", stop=threading.Event())
    count: int = best.count
    worst: Optional[int] = best.worst
    cuts: tuple[int, ...] = best.cuts
    pairs: list[tuple[int, int]] = best.path
    np.einsum("ab,bc->ac", np.ones((2, 3)), np.ones((3, 4)), optimize=best.einsum_path)
    matchain.order(np.arange(1, 9), stop=lambda: False)
    matchain.order(x for x in [3, 4, 5])
    matchain.order(range(1, 9), algorithm=None)
    matchain.order([np.ones((3, 4)), np.ones((4, 5))])
    cost, split = matchain.tables((3, 4, 5))
    product = matchain.multi_dot([np.ones((2, 3)), np.ones((3, 4))], out=np.empty((2, 4)))
    same: bool = best == best
    try:
        matchain.order([3, 4])
    except matchain.Stopped:
        pass
    matchain.order([3, 4], "greedy")  # error
    matchain.order([3.0, 4])  # error
    matchain.order("34")  # error
    matchain.multi_dot(a for a in [np.ones((2, 2))])  # error
    best.count = 3  # error
    matchain.order([3, 4], stop=5)  # error
""")


def test_the_stubs_type_a_users_code_under_strict_mypy(tmp_path):
    (tmp_path / "user.py").write_text(USER_CODE)
    run = mypy("mypy", "--strict", "--no-incremental", "--cache-dir", os.devnull, "user.py", cwd=tmp_path)
    flagged = sorted({int(n) for n in re.findall(r"^user\.py:(\d+): error", run.stdout, re.MULTILINE)})
    expected = [i + 1 for i, line in enumerate(USER_CODE.splitlines()) if line.endswith("# error")]
    assert flagged == expected, run.stdout
