#!/usr/bin/env python3
"""list-checks-test.py skips|second-tries CHECK: the checks that ./test runs on ctest's logs
against a list of ours, each over a table of cases.
skips: the skip check reads a CTest log whose entries run whole GoogleTest suites (or single tests)
and names each skipped test with the reason it gave, blaming neither the tests that passed beside it
nor the summary's list of skipped tests.
second-tries: the check of ctest's list of failed tests allows a second run only when every failed
test is listed with a reason, and names each one that is not."""
import os
import subprocess
import sys
import tempfile

SKIPS_LOG = """\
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

SKIPS_ALLOWED = "kx3mk-tests.Identity.Recorded\trecorded \n"

SECOND_TRIES = "# a comment\ntivra3d.ADropOpens\tthe peer's drag can be lost\ntivra3d.NoReason\t\n"

# Per check: (ctest's log, the list, exit status, lines the check must print, text it must not print).
CASES = {
    "skips": [
        (SKIPS_LOG, SKIPS_ALLOWED, 1,
         ["skipped without an allowed reason: kx3de-tests.Kinds/Contract.Works/1: no engine feature",
          "skipped without an allowed reason: screen-tests.Drag.Out: (no reason given)", "2 skips not allowed by"],
         "Identity.Plain"),
        (SKIPS_LOG, SKIPS_ALLOWED + "kx3de-tests.Kinds/Contract.Works/1\tno engine\nscreen-tests.Drag.Out\t\n", 0,
         ["3 tests skipped, each for an allowed reason"], "Identity.Plain"),
        (SKIPS_LOG, "", 1, ["skipped without an allowed reason: kx3mk-tests.Identity.Recorded: recorded 500 polygons"],
         "Identity.Plain"),
    ],
    "second-tries": [
        ("12:tivra3d.ADropOpens\n", SECOND_TRIES, 0, ["1 failed tests get a second try: tivra3d.ADropOpens"], None),
        ("3:kx3de-tests.Undo\n12:tivra3d.ADropOpens\n", SECOND_TRIES, 1,
         ["failed, and has no second try: kx3de-tests.Undo"], "a second try:"),
        ("7:tivra3d.NoReason\n", SECOND_TRIES, 1, ["failed, and has no second try: tivra3d.NoReason"], "a second try:"),
        ("", SECOND_TRIES, 1, [], "a second try:"),
    ],
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print(__doc__, file=sys.stderr)
        return 2
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for number, (log, listed, status, expected, unsaid) in enumerate(CASES[sys.argv[1]]):
            paths = [os.path.join(folder, f"log-{number}.txt"), os.path.join(folder, f"list-{number}.txt")]
            for path, text in zip(paths, (log, listed)):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            run = subprocess.run([sys.argv[2], *paths], capture_output=True, text=True)
            if run.returncode != status:
                failures.append(f"case {number}: exit {run.returncode}, not {status}:\n{run.stdout}{run.stderr}")
            for line in expected:
                if line not in run.stdout:
                    failures.append(f"case {number}: no line {line!r} in:\n{run.stdout}")
            if unsaid and unsaid in run.stdout:
                failures.append(f"case {number}: {unsaid!r} said:\n{run.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
