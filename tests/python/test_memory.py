"""Memory that runs out while a chain is ordered: a MemoryError that says so, nothing kept, and
the next order ordered. Each in a child process under a limit of address space."""
import os
import subprocess
import sys
import textwrap

import pytest


pytestmark = pytest.mark.skipif(not sys.platform.startswith("linux"), reason="limits address space as Linux does")

CHILD = textwrap.dedent("""
    import resource, sys
    import numpy as np
    import matchain

    def space():
        return int(open('/proc/self/statm').read().split()[0]) * resource.getpagesize()

    long_chain = np.random.default_rng(1).integers(1, 1000, 2 * 10**6 + 1)
    widest = [2**31 - 1] * 2001
    calls = {
        'order': lambda: matchain.order(long_chain, 'hu-shing'),  # a workspace over 140 MB
        'tables': lambda: matchain.tables(widest),                # 36 MB of tables
        'order by the dp': lambda: matchain.order(widest, 'dp'),  # 68 MB, the costliest count's too
    }
    call = calls[sys.argv[1]]
    resource.setrlimit(resource.RLIMIT_AS, (space() + int(sys.argv[2]) * 2**20, resource.RLIM_INFINITY))
    before = space()
    for _ in range(3):
        try:
            call()
            print('ordered')
        except MemoryError as error:
            print('MemoryError:', error)
    print('kept', (space() - before) // 2**20, 'MiB')
    print(matchain.order([30, 35, 15, 5, 10, 20, 25]).count)
""")


@pytest.mark.parametrize("call, mebibytes", [("order", 64), ("tables", 24), ("order by the dp", 40)])
def test_a_refused_block_is_a_memory_error_that_keeps_nothing(call, mebibytes):
    # Blocks of a megabyte and more each mapped by themselves and unmapped when freed.
    env = {**os.environ, "MALLOC_MMAP_THRESHOLD_": str(2**20)}
    out = subprocess.run([sys.executable, "-c", CHILD, call, str(mebibytes)], capture_output=True, text=True,
                         stdin=subprocess.DEVNULL, env=env, timeout=600, check=True).stdout
    assert out == "MemoryError: out of memory\n" * 3 + "kept 0 MiB\n15125\n"
