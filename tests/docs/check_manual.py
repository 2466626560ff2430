#!/usr/bin/env python3
"""Installs a build into a test root and asks man for its page as a user would: the Russian one
under a Russian locale (LANG, compiled here by localedef) and with `man -L ru`, the English one
under any other locale. Compares the NAME line that each shows.

    tests/docs/check_manual.py BUILD_DIRECTORY [CMAKE]
"""

import os
import subprocess
import sys
import tempfile

ENGLISH = "matchain - order in which to multiply a chain of matrices of any length"
RUSSIAN = "matchain - порядок умножения цепочки матриц любой длины"


def main():
    build = sys.argv[1]
    cmake = sys.argv[2] if len(sys.argv) > 2 else "cmake"
    failed = 0
    with tempfile.TemporaryDirectory() as root:
        subprocess.run([cmake, "--install", build, "--prefix", root], check=True,
                       stdout=subprocess.DEVNULL)
        locales = os.path.join(root, "locales")
        os.mkdir(locales)
        for name in ("ru_RU.UTF-8", "de_DE.UTF-8"):
            subprocess.run(["localedef", "-i", name.split(".")[0], "-f", "UTF-8",
                            os.path.join(locales, name)], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        base = {"PATH": os.environ["PATH"], "MANPATH": os.path.join(root, "share", "man"),
                "MANPAGER": "cat", "MANWIDTH": "80", "LOCPATH": locales}
        cases = [("LANG=ru_RU.UTF-8", {"LANG": "ru_RU.UTF-8"}, [], RUSSIAN),
                 ("LC_ALL=ru_RU.UTF-8 over LANG=de_DE.UTF-8", {"LANG": "de_DE.UTF-8",
                                                               "LC_ALL": "ru_RU.UTF-8"}, [], RUSSIAN),
                 ("man -L ru", {"LC_ALL": "C.UTF-8"}, ["-L", "ru"], RUSSIAN),
                 ("LANG=de_DE.UTF-8", {"LANG": "de_DE.UTF-8"}, [], ENGLISH),
                 ("LANG=C", {"LANG": "C"}, [], ENGLISH)]
        for what, env, options, name_line in cases:
            shown = subprocess.run(["man", *options, "matchain"], env={**base, **env},
                                   capture_output=True, text=True)
            ok = shown.returncode == 0 and name_line in shown.stdout and not shown.stderr
            print(("ok   " if ok else "FAIL ") + f"{what}: man shows \"{name_line}\"")
            if not ok:
                print("      " + (shown.stderr or shown.stdout[:400]).replace("\n", "\n      "))
            failed += not ok
    print(f"{failed} manual checks failed" if failed else "manual checks passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
