"""order() and tables() let go of the GIL while the library orders, and Ctrl+C stops them there."""
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import matchain

CALLS = {"order": lambda dims: matchain.order(dims, "dp"), "tables": matchain.tables}


@pytest.mark.parametrize("call", CALLS)
def test_the_gil_is_let_go_while_ordering(call):
    # With a switch interval this long, no thread takes the GIL from another: the helper thread runs
    # only when this one lets the GIL go itself, and nothing here does but the call. So the helper
    # sets `ran` while a call is inside the library, or never (then the calls go on till the end).
    ran = threading.Event()
    go = threading.Event()

    def helper():
        go.wait()
        ran.set()

    dims = [2**31 - 1 - i for i in range(300)]
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000)
    try:
        thread = threading.Thread(target=helper)
        thread.start()
        go.set()
        end = time.monotonic() + 120
        calls = 0
        while not ran.is_set() and time.monotonic() < end:
            CALLS[call](dims)
            calls += 1
        seen = ran.is_set()  # before anything here lets the GIL go
    finally:
        sys.setswitchinterval(interval)
    go.set()
    thread.join()
    assert seen, f"the helper never ran in {calls} calls"


CTRL_C = textwrap.dedent("""
    import os, signal, sys, threading, time, matchain
    signal.signal(signal.SIGINT, signal.default_int_handler)  # even where the parent ignores Ctrl+C
    call = {'order': lambda dims: matchain.order(dims, 'dp'), 'tables': matchain.tables}[sys.argv[1]]
    dims = [2**31 - 1 - i for i in range(2001)]  # the DP's longest chain, of 128-bit counts
    start = time.monotonic()
    call(dims)
    whole = time.monotonic() - start
    # As in the GIL's test, the helper runs only once the call has let the GIL go: inside the
    # library, where it presses Ctrl+C.
    pressed = []
    go = threading.Event()
    def press():
        go.wait()
        pressed.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)
    sys.setswitchinterval(1000)
    threading.Thread(target=press).start()
    try:
        go.set()
        call(dims)
        print('not stopped')
    except KeyboardInterrupt:
        print(f'{time.monotonic() - pressed[0]:.3f} {whole:.3f}')
""")


@pytest.mark.parametrize("call", CALLS)
def test_ctrl_c_stops_a_long_order(call):
    # A stop that the library asks for after each row comes within a row of the press; without it,
    # the interrupt waits for the whole order, over a second here on any machine.
    out = subprocess.run([sys.executable, "-c", CTRL_C, call], check=True, capture_output=True, text=True,
                         stdin=subprocess.DEVNULL, timeout=600).stdout
    assert out != "not stopped\n"
    after, whole = map(float, out.split())
    assert after < whole / 2, f"stopped {after} s after Ctrl+C; the whole order takes {whole} s"
