#!/usr/bin/python3
"""Times the C++ library as a program that links it meets it (bench/library.cpp, built with -O2
against the native build's archive): where the DP and Hu and Shing's method cross, the default
method against the faster of the two at 10 ... 2,000 matrices and against the default before it
chose by speed (the DP with the costliest count), and the DP without the costliest count against
plain 64-bit and 128-bit DPs of the least count and its cut. Prints markdown tables; it asserts
nothing.

    bench/library.py            the full measurement (about a minute)
    bench/library.py --quick    a short run that shows the benchmark works
"""
import argparse
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true")
    args = parser.parse_args()
    subprocess.run(["cmake", "--preset", "native"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "native", "--target", "matchain_library"], cwd=ROOT,
                   check=True, stdout=subprocess.DEVNULL)
    native = os.path.join(ROOT, "build", "native")
    program = os.path.join(ROOT, "build", "bench", "library")
    os.makedirs(os.path.dirname(program), exist_ok=True)
    subprocess.run(["g++", "-std=c++20", "-O2", "-I", os.path.join(ROOT, "include"), "-I",
                    os.path.join(native, "include"), os.path.join(ROOT, "bench", "library.cpp"),
                    os.path.join(native, "libmatchain.a"), "-o", program], check=True)
    subprocess.run([program, *(["--quick"] if args.quick else [])], check=True)


if __name__ == "__main__":
    main()
