#!/usr/bin/env python3
"""second-tries-test.py SECOND_TRIES: the check that ./test runs on ctest's list of failed tests
allows a second run only when every failed test is listed with a reason, and names each one that
is not."""
import os
import subprocess
import sys
import tempfile

LISTED = "# a comment\ntivra3d.ADropOpens\tthe peer's drag can be lost\ntivra3d.NoReason\t\n"

CASES = [
    # (ctest's failed list, exit status, lines the check must print)
    ("12:tivra3d.ADropOpens\n", 0, ["1 failed tests get a second try: tivra3d.ADropOpens"]),
    ("3:kx3de-tests.Undo\n12:tivra3d.ADropOpens\n", 1, ["failed, and has no second try: kx3de-tests.Undo"]),
    ("7:tivra3d.NoReason\n", 1, ["failed, and has no second try: tivra3d.NoReason"]),
    ("", 1, []),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        listed = os.path.join(folder, "second-tries.txt")
        with open(listed, "w", encoding="utf-8") as f:
            f.write(LISTED)
        for number, (failed, status, expected) in enumerate(CASES):
            log = os.path.join(folder, f"failed-{number}.log")
            with open(log, "w", encoding="utf-8") as f:
                f.write(failed)
            run = subprocess.run([sys.argv[1], log, listed], capture_output=True, text=True)
            if run.returncode != status:
                failures.append(f"case {number}: exit {run.returncode}, not {status}:\n{run.stdout}{run.stderr}")
            for line in expected:
                if line not in run.stdout:
                    failures.append(f"case {number}: no line {line!r} in:\n{run.stdout}")
            if status and "a second try:" in run.stdout:
                failures.append(f"case {number}: a second try given:\n{run.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
