#!/usr/bin/env python3
"""log-checks-test.py skips|second-tries CHECK | made-again CHECK WRITER: the checks that ./test runs
on ctest's logs after a run, against a list of ours where they take one, each over a table of cases.
skips: the skip check reads a CTest log whose entries run whole GoogleTest suites (or single tests)
and names each skipped test with the reason it gave, blaming neither the tests that passed beside it
nor the summary's list of skipped tests.
second-tries: the check of ctest's list of failed tests allows a second run only when every failed
test is listed with a reason, and names each one that is not.
made-again: the count of actions the window tests made again reads a CTest log whose lines the
tests' writer (WRITER, as a shell test runs it) wrote, and counts each under the test whose output
holds it, whether that test passed or failed, and nothing else: not the mark inside another line,
not a test that made nothing again; a reason written on two lines stays one line."""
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


def ctest_entry(number, name, output, passed=True):
    """One test's entry as ctest writes it into Testing/Temporary/LastTest.log."""
    return (f"{number}/3 Testing: {name}\n{number}/3 Test: {name}\n"
            f"Command: \"/usr/bin/xvfb-run\" \"-n\" \"4{number}0\" \"host-{number}-test.sh\"\n"
            f"Directory: /b/host\n\"{name}\" start time: Dec 18 09:00 UTC\nOutput:\n"
            f"----------------------------------------------------------\n{output}<end of output>\n"
            f"Test time =  61.02 sec\n----------------------------------------------------------\n"
            f"{'Test Passed.' if passed else 'Test Failed.'}\n\"{name}\" end time: Dec 18 09:01 UTC\n"
            f"----------------------------------------------------------\n\n")


def ctest_log(*entries):
    return ("Start testing: Dec 18 09:00 UTC\n----------------------------------------------------------\n"
            + "".join(entries) + "End testing: Dec 18 09:09 UTC\n")


def made_again_cases(writer):
    """The count's cases, over lines that the writer wrote."""
    def written(test, action, why):
        return subprocess.run([writer, test, action, why], capture_output=True, text=True, check=True).stdout

    click = written("host-rest-test.sh", "the click with the point tool at 650 580", "no point showed\nin 60 s")
    key = written("host-menus-test.sh", "the menu's item Return", "the menu stayed open")
    drag = written("host-acceptance-test.py", "the drag from (419, 461) by (100, 60)", "the view showed what it did")
    quiet = "[ RUN      ] Kinds.Work\n[       OK ] Kinds.Work (1 ms)\n"
    mentioned = f"echo '{click.strip()}'\nthe point tool's click was drawn at once\n"
    return [
        ((ctest_log(ctest_entry(1, "kx3de-tests.Kinds", quiet), ctest_entry(2, "tivra3d.AWindowLeftAlone", mentioned),
                    ctest_entry(3, "tivra3d.RecentFiles", "FAILED: the menu stayed open\n", passed=False)),), 0,
         ["no test made an action again"], "made again,"),
        ((ctest_log(ctest_entry(1, "tivra3d.AWindowLeftAlone", "a resting window drew nothing\n" + click),
                    ctest_entry(2, "kx3de-tests.Kinds", quiet),
                    ctest_entry(3, "tivra3d.RecentFiles", key + "opened b.kx3\n" + drag + "FAILED: no file\n",
                                passed=False)),), 0,
         ["3 actions made again, by 2 tests:\n  tivra3d.AWindowLeftAlone: 1\n"
          "    MADE AGAIN: host-rest-test.sh: the click with the point tool at 650 580: no point showed in 60 s\n"
          f"  tivra3d.RecentFiles: 2\n    {key}    {drag}"], "kx3de-tests"),
        ((ctest_log(ctest_entry(1, "tivra3d.AWindowLeftAlone", click)),), 0, ["1 action made again, by 1 test:"],
         "actions"),
        ((None,), 1, [], "made again"),
    ]


# Per check: (the texts of the files it reads, in order: ctest's log, the list; None leaves a file out),
# exit status, lines the check must print, text it must not print).
CASES = {
    "skips": [
        ((SKIPS_LOG, SKIPS_ALLOWED), 1,
         ["skipped without an allowed reason: kx3de-tests.Kinds/Contract.Works/1: no engine feature",
          "skipped without an allowed reason: screen-tests.Drag.Out: (no reason given)", "2 skips not allowed by"],
         "Identity.Plain"),
        ((SKIPS_LOG, SKIPS_ALLOWED + "kx3de-tests.Kinds/Contract.Works/1\tno engine\nscreen-tests.Drag.Out\t\n"), 0,
         ["3 tests skipped, each for an allowed reason"], "Identity.Plain"),
        ((SKIPS_LOG, ""), 1, ["skipped without an allowed reason: kx3mk-tests.Identity.Recorded: recorded 500 polygons"],
         "Identity.Plain"),
    ],
    "second-tries": [
        (("12:tivra3d.ADropOpens\n", SECOND_TRIES), 0, ["1 failed tests get a second try: tivra3d.ADropOpens"], None),
        (("3:kx3de-tests.Undo\n12:tivra3d.ADropOpens\n", SECOND_TRIES), 1,
         ["failed, and has no second try: kx3de-tests.Undo"], "a second try:"),
        (("7:tivra3d.NoReason\n", SECOND_TRIES), 1, ["failed, and has no second try: tivra3d.NoReason"], "a second try:"),
        (("", SECOND_TRIES), 1, [], "a second try:"),
    ],
}


def main():
    kind = sys.argv[1] if len(sys.argv) > 1 else None
    if len(sys.argv) != (4 if kind == "made-again" else 3) or kind not in (*CASES, "made-again"):
        print(__doc__, file=sys.stderr)
        return 2
    cases = made_again_cases(sys.argv[3]) if kind == "made-again" else CASES[kind]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for number, (texts, status, expected, unsaid) in enumerate(cases):
            paths = [os.path.join(folder, f"{name}-{number}.txt") for name in ("log", "list")[:len(texts)]]
            for path, text in zip(paths, texts):
                if text is not None:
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
