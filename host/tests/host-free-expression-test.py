#!/usr/bin/env python3
"""host-free-expression-test.py HOST FOLDER [GL_DRIVER]

The free-expression tool as a user reaches it, on the virtual display that the test's registration
started: a click in the 3D view of a new document opens a label for typing; "12*3" typed with real
key events and Return keep it. The label is drawn where the click was; the saved file holds the
expression as typed, its evaluation and the label that shows it. Edit > Undo takes them away
again, from the screen and from the file.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, STEP_BOUND, Session, check, save_as, toolset_button, wait_for, xdotool)

FOLDER = acceptance.FOLDER

# Where the label goes: on the white of the view above the base plane, so that its ink is all the
# dark there. The box around it is searched for that ink.
PLACE = (300, 120)
AROUND = (280, 95, 520, 150)


def dark(r, g, b):
    return r < 110 and g < 110 and b < 110


def ink(session, picture):
    """The dark pixels of the box around the label's place, as (left, right) screen columns."""
    left, top = session.screen(AROUND[:2])
    right, bottom = session.screen(AROUND[2:])
    columns = [x for x in range(left, right) for y in range(top, bottom) if dark(*picture.rgb(x, y))]
    return (min(columns), max(columns)) if columns else None


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    check(ink(session, session.view) is None, "the empty view already shows something where the label goes")

    session.click(toolset_button("free_expression_toolset"))
    session.click(PLACE)
    acceptance.time.sleep(1.0)
    xdotool("type", "--delay", 80, "12*3")
    acceptance.time.sleep(0.5)
    xdotool("key", "Return")
    session.click(ARROW)
    made = session.settled("made", lambda s, picture: ink(s, picture) is not None)
    left, right = ink(session, made)
    check(right - left >= 10, f"the label's ink is only {right - left + 1} pixels wide")

    saved = save_as(session, os.path.join(home, "expression.kx3"))
    expressions = [key for key, element in saved.elements.items() if element.tag == "expression"]
    check(len(expressions) == 1, f"{len(expressions)} expressions saved, not one")
    check(saved.elements[expressions[0]].findtext("value") == "12*3",
          f"the expression is saved as {saved.elements[expressions[0]].findtext('value')!r}, not as typed")
    evaluations = [element.find("object_attributes") for element in saved.elements.values()
                   if element.tag == "expression_evaluation"]
    check(len(evaluations) == 1 and evaluations[0].findtext("engine_attribute_2070") == expressions[0]
          and saved.elements[evaluations[0].findtext("out_real")].tag == "real",
          "the expression's evaluation into a real is not saved")
    labels = [element.find("object_attributes") for element in saved.elements.values() if element.tag == "default_label"]
    check(len(labels) == 1 and labels[0].findtext("engine_attribute_2078") == expressions[0],
          "no label of the expression saved")
    text = saved.elements[labels[0].findtext("label_text")]
    check(text.findtext("value") == "<t3object index=0 facet=expr></t3object>",
          f"the label's text is saved as {text.findtext('value')!r}")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the label away", lambda: ink(session, session.shot("undone")) is None, STEP_BOUND)
    saved = save_as(session, os.path.join(home, "undone.kx3"))
    left = [element.tag for element in saved.elements.values()
            if element.tag in ("expression", "expression_evaluation", "default_label", "text")]
    check(not left, f"after Undo the file still holds {left}")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(run, "a calculation typed with the free-expression tool is drawn, saved and undone")


if __name__ == "__main__":
    sys.exit(main())
