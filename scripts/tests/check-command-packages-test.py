#!/usr/bin/env python3
"""check-command-packages-test.py CHECK TOP: the package check passes on a copy of TOP's commands
and names the command, what needs it and the package once a copy installs one package too few, and
it refuses an option or a benchmark's peer that it cannot say the package of."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

CASES = [
    # (file of the copy, text, text in its place, what the check must print)
    (None, None, None, "4 commands checked, 0 faults"),
    ("test", "clang-14 libclang-rt-14-dev", "clang-14",
     "./test: build/clang-syntax: -DTIVRA_SANITIZE=ON with clang needs libclang-rt-14-dev, which it does not install"),
    ("fuzz", "install-deps\" clang ", "install-deps\" ",
     "./fuzz: build/fuzz: the compiler clang needs clang, which it does not install"),
    ("bench", "libqhull-dev ", "",
     "./bench: build/bench: -DTIVRA_BENCH=ON with gcc needs libqhull-dev, which it does not install"),
    ("scripts/install-deps", "  g++ cmake", "  cmake",
     "./run: build/release: the compiler g++ needs g++, which it does not install"),
    ("run", "build/release Release", "build/release Release -DTIVRA_TRACE=ON",
     "./run: build/release: -DTIVRA_TRACE=ON is not known to the check: say what it needs"),
    ("run", "build/release Release", "build/release Release -DTIVRA_FUZZ=ON",
     "./run: build/release: -DTIVRA_FUZZ=ON is not built with gcc"),
    ("math-kernel/bench/qhull/CMakeLists.txt", "find_package(Qhull QUIET)", "find_package(Eigen3 QUIET)",
     "math-kernel/bench/qhull/CMakeLists.txt finds Eigen3, whose package BENCH_PEERS does not say"),
]


def copy_commands(top, folder):
    """The commands, install-deps and the benchmarks' CMakeLists.txt files of TOP."""
    names = ["run", "test", "bench", "fuzz", "scripts/install-deps"]
    names += [os.path.relpath(path, top)
              for path in glob.glob(os.path.join(top, "*", "bench", "**", "CMakeLists.txt"), recursive=True)]
    for name in names:
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        shutil.copy(os.path.join(top, name), os.path.join(folder, name))


def main():
    check, top = sys.argv[1:3]
    failures = []
    for number, (name, text, replacement, expected) in enumerate(CASES):
        with tempfile.TemporaryDirectory() as folder:
            copy_commands(top, folder)
            if name:
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                if text not in original:
                    failures.append(f"case {number}: {name} holds no {text!r}")
                    continue
                with open(path, "w", encoding="utf-8") as f:
                    f.write(original.replace(text, replacement, 1))
            run = subprocess.run([check, folder], capture_output=True, text=True)
            status = 0 if name is None else 1
            if run.returncode != status or expected not in run.stdout.splitlines():
                failures.append(f"case {number}: exit {run.returncode}, not {status}, or no {expected!r} in:\n"
                                f"{run.stdout}{run.stderr}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
