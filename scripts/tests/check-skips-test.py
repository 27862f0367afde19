#!/usr/bin/env python3
"""check-skips-test.py CHECK_SKIPS: the skip check reads a CTest log whose entries run whole
GoogleTest suites (or single tests) and names each skipped test with the reason it gave, blaming
neither the tests that passed beside it nor the summary's list of skipped tests."""
import os
import subprocess
import sys
import tempfile

LOG = """\
1/3 Testing: kx3mk-tests.Identity
[ RUN      ] Identity.Recorded
/x/identity-test.cpp:12: Skipped
recorded 500 polygons in /tmp/p.txt
[  SKIPPED ] Identity.Recorded (3 ms)
[ RUN      ] Identity.Plain
[       OK ] Identity.Plain (0 ms)
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Identity.Recorded
2/3 Testing: kx3de-tests.Kinds/Contract
[ RUN      ] Kinds/Contract.Works/0
[       OK ] Kinds/Contract.Works/0 (1 ms)
[ RUN      ] Kinds/Contract.Works/1
/x/contract-test.cpp:40: Skipped
no engine feature
[  SKIPPED ] Kinds/Contract.Works/1 (0 ms)
3/3 Testing: screen-tests.Drag.Out
[ RUN      ] Drag.Out
/x/drag-test.cpp:9: Skipped
[  SKIPPED ] Drag.Out (0 ms)
"""

ALLOWED = "kx3mk-tests.Identity.Recorded\trecorded \n"

CASES = [
    # (allowed list, exit status, lines the check must print)
    (ALLOWED, 1, ["skipped without an allowed reason: kx3de-tests.Kinds/Contract.Works/1: no engine feature",
                  "skipped without an allowed reason: screen-tests.Drag.Out: (no reason given)",
                  "2 skips not allowed by"]),
    (ALLOWED + "kx3de-tests.Kinds/Contract.Works/1\tno engine\nscreen-tests.Drag.Out\t\n", 0,
     ["3 tests skipped, each for an allowed reason"]),
    ("", 1, ["skipped without an allowed reason: kx3mk-tests.Identity.Recorded: recorded 500 polygons"]),
]


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        log = os.path.join(folder, "LastTest.log")
        with open(log, "w", encoding="utf-8") as f:
            f.write(LOG)
        for number, (allowed, status, expected) in enumerate(CASES):
            listed = os.path.join(folder, f"allowed-{number}.txt")
            with open(listed, "w", encoding="utf-8") as f:
                f.write(allowed)
            run = subprocess.run([sys.argv[1], log, listed], capture_output=True, text=True)
            if run.returncode != status:
                failures.append(f"case {number}: exit {run.returncode}, not {status}:\n{run.stdout}")
            for line in expected:
                if line not in run.stdout:
                    failures.append(f"case {number}: no line {line!r} in:\n{run.stdout}")
            if "Identity.Plain" in run.stdout:
                failures.append(f"case {number}: a passed test was blamed:\n{run.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
