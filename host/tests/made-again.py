#!/usr/bin/env python3
"""made-again.py TEST ACTION WHY: prints the line that says a window test made an action again.

A window test makes a click, key or drag again when what it should have done did not show (a busy
machine can lose one); each try after the first says so on the test's output in this one form,
written by the shell helpers through this script and by the Python helpers through line(), so that
./test can count them in the tests' log (scripts/made-again) and a program that drops input does not
pass unseen. Only the line's start is read back: the action and the reason are free text.
"""
import sys

MARK = "MADE AGAIN: "


def line(test, action, why):
    """The line for one action made again: the test (its script's name), the action, and what the
    try before showed that made it count as lost. Kept on one line, whatever the texts hold."""
    return MARK + ": ".join(" ".join(str(part).split()) for part in (test, action, why))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    print(line(*sys.argv[1:]), flush=True)
