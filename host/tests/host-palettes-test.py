#!/usr/bin/env python3
"""host-palettes-test.py HOST FOLDER [GL_DRIVER]

The replay, animation, view and expression palettes as a user works with them, on the virtual
display that the test's registration started. The first three in one session on a plain document
where two points, the segment between them and a point on the segment were made with the tools;
each is shown from the View menu, moved beside the document window, used and hidden again.
- Replay palette: Replay the Construction shows none of the points, Next the first point alone and
  Next again the first two, First none again; End the Replay shows the whole figure again.
- Animation palette: with the point on the segment selected, clicks right of the speed slider's
  handle give it a speed and Start moves it along the segment; the saved file holds the speed and
  the running animation; Stop holds the point still.
- View palette: a click right of the auto-rotation slider's handle turns the view (shots a second
  apart differ), a click back left of it stops it; its show-hidden box gives the view the page's
  hidden layer in the saved file, and hiding the palette takes that layer away again.
- Expression palette: a calculation typed with the free-expression tool is saved and its label made
  to show the evaluated number, as the expression tool's own labels do; opened again, a double click
  on that label brings the expression tool and its palette; the expression changed there and Return
  change the label, and the saved file holds the new expression.
The sessions, pictures and checks are the acceptance test's.
"""
import os
import re
import sys
import time

import siblings

# The animation test's look at a moving point; it loads the acceptance test, whose sessions and
# checks this test shares.
animation = siblings.load("animation", "host-animation-test.py")
acceptance = animation.acceptance
from acceptance import (ARROW, FILE_MENU, POINT, STEP_BOUND, Failure, SavedDocument, Session, check, plain_document, red, save_as,
                        show_palette, toolset_button, wait_for, windows_named, xdotool)
# The free-expression test's look at a calculation's label.
calculation = siblings.load("calculation", "host-free-expression-test.py")

FOLDER = acceptance.FOLDER

# The figure, as offsets in the document window: the segment's ends at one height on the screen and
# the point on it.
P1, P2 = (299, 241), (549, 241)
ON_SEGMENT = (384, 241)
# Where a shown palette is moved: beside the document window, so that it hides none of the view.
PALETTE_PLACE = (940, 120)
# Offsets in the palettes' windows (their client areas), from the forms' layouts.
VIEW_SHOW_HIDDEN = (12, 16)
# The show-hidden box itself, whose tick is the one dark ink in it.
VIEW_SHOW_HIDDEN_BOX = (8, 12, 17, 21)
VIEW_SLIDER_RIGHT, VIEW_SLIDER_LEFT = (240, 88), (30, 88)
ANIMATION_START = (86, 21)
# The label of the Frozen box, as a rectangle in the palette's window.
FROZEN = (22, 46, 66, 62)
ANIMATION_SLIDER_RIGHT = (175, 79)
EXPRESSION_LINE = (150, 18)
REPLAY_ENTER, REPLAY_FIRST, REPLAY_NEXT = (136, 22), (27, 55), (107, 55)
# The Next button's text, enabled in the replay mode alone, before its last step.
REPLAY_NEXT_LABEL = (98, 46, 116, 64)


def place_palette(session, mnemonic, caption):
    palette = show_palette(session, mnemonic, caption)
    xdotool("windowmove", "--sync", palette, *PALETTE_PLACE)
    time.sleep(1.0)
    return palette


def hide_palette(session, mnemonic, caption):
    session.menu(acceptance.VIEW_MENU, mnemonic)
    wait_for(f"the palette {caption} to hide", lambda: not windows_named(caption), STEP_BOUND)


def click_in(window, offset, pause=0.7):
    xdotool("mousemove", "--window", window, *offset)
    time.sleep(0.3)
    xdotool("click", 1)
    time.sleep(pause)


def retried(what, action, done):
    """The action, made again while done() does not hold a while after it: a busy machine can lose
    a click. Answers what done() answered."""
    for attempt in range(acceptance.ATTEMPTS):
        action()
        try:
            return wait_for(what, done, STEP_BOUND // acceptance.ATTEMPTS)
        except Failure as lost:
            if attempt == acceptance.ATTEMPTS - 1:
                raise
            acceptance.made_again(f"the step for {what}", lost)


def turning(session, where):
    """Whether two shots of the view a second apart differ."""
    first = session.shot(f"{where}-a").view
    time.sleep(1.0)
    return session.shot(f"{where}-b").view != first


def view_layers(path):
    """The layers of the saved document's view, each named by its own id where the page has one
    ("default_layer", "hidden_layer"); None while the file is being written."""
    try:
        saved = SavedDocument(path)
    except Exception:
        return None
    views = [element for element in saved.elements.values() if element.tag == "gview3"]
    if len(views) != 1:
        return None
    names = dict((label, name) for name, label in re.findall(r"<object_id>(\w+) (#\d+)</object_id>", saved.text))
    return [names.get(layer, layer) for layer in views[0].find("object_attributes").findtext("layers").split()]


def view_palette(session, home):
    palette = place_palette(session, "w", "^View$")
    retried("the view to turn", lambda: click_in(palette, VIEW_SLIDER_RIGHT), lambda: turning(session, "turning"))
    retried("the view to stop", lambda: click_in(palette, VIEW_SLIDER_LEFT), lambda: not turning(session, "still"))

    retried("Show Hidden Objects to tick", lambda: click_in(palette, VIEW_SHOW_HIDDEN),
            lambda: written_dark(session.shot("ticked"), VIEW_SHOW_HIDDEN_BOX))
    path = os.path.join(home, "hidden-shown.kx3")
    save_as(session, path)
    layers = view_layers(path)
    check(layers == ["default_layer", "hidden_layer"], f"with Show Hidden Objects ticked the view's layers are {layers}")
    hide_palette(session, "w", "^View$")
    session.menu(FILE_MENU, "s")
    wait_for("the view saved without the hidden layer once the palette hid",
             lambda: view_layers(path) == ["default_layer"], STEP_BOUND)


def replay_palette(session):
    palette = place_palette(session, "r", "^Replay Construction$")
    retried("the replay mode", lambda: click_in(palette, REPLAY_ENTER),
            lambda: written_dark(session.shot("replaying"), REPLAY_NEXT_LABEL))
    # The view follows the palette's controls; a loaded machine draws it a moment later.
    wait_for("the replay to start before the first step", lambda: shows(session, (), (P1, P2, ON_SEGMENT), "entered"),
             STEP_BOUND)
    retried("Next to show the first point", lambda: click_in(palette, REPLAY_NEXT),
            lambda: shows(session, (P1,), (P2, ON_SEGMENT), "next"))
    retried("Next to add the second point", lambda: click_in(palette, REPLAY_NEXT),
            lambda: shows(session, (P1, P2), (ON_SEGMENT,), "next"))
    retried("First to go back before the first step", lambda: click_in(palette, REPLAY_FIRST),
            lambda: shows(session, (), (P1, P2, ON_SEGMENT), "first"))
    retried("the end of the replay", lambda: click_in(palette, REPLAY_ENTER),
            lambda: not written_dark(session.shot("ended"), REPLAY_NEXT_LABEL))
    wait_for("the whole figure after the replay", lambda: shows(session, (P1, P2, ON_SEGMENT), (), "ended"), STEP_BOUND)
    hide_palette(session, "r", "^Replay Construction$")


def shows(session, places, not_places, name):
    picture = session.shot(name)
    return (all(picture.near(*session.screen(place), red, 4) for place in places)
            and not any(picture.near(*session.screen(place), red, 4) for place in not_places))


def written_dark(picture, rectangle):
    """Whether a rectangle of a palette at its place holds dark ink: an enabled control's text
    (a disabled one's is grey)."""
    left, top, right, bottom = rectangle
    return any(max(picture.rgb(PALETTE_PLACE[0] + x, PALETTE_PLACE[1] + y)) < 90
               for x in range(left, right) for y in range(top, bottom))


def select_animatable_point(session):
    """The point on the segment clicked with the arrow tool, again while the animation palette's
    object controls stay disabled: a busy machine can lose a click."""
    session.click(ARROW)
    for attempt in range(acceptance.ATTEMPTS):
        session.click(ON_SEGMENT)
        try:
            wait_for("the animation palette's object controls", lambda: written_dark(session.shot("selected"), FROZEN),
                     STEP_BOUND // acceptance.ATTEMPTS)
            return
        except Failure as lost:
            if attempt == acceptance.ATTEMPTS - 1:
                raise
            acceptance.made_again("the arrow tool's click on the point on the segment", lost)


def moving(session, where):
    """Whether shots a second apart show the point at two places on the segment."""
    first = animation.moving_point(session, session.shot(f"{where}-a"))
    time.sleep(1.0)
    second = animation.moving_point(session, session.shot(f"{where}-b"))
    return first and second and first != second


def animation_palette(session, home):
    palette = place_palette(session, "a", "^Animation$")
    select_animatable_point(session)
    for _ in range(3):
        click_in(palette, ANIMATION_SLIDER_RIGHT)
    retried("the point to move along the segment", lambda: click_in(palette, ANIMATION_START),
            lambda: moving(session, "started"))
    path = os.path.join(home, "animated.kx3")
    save_as(session, path)
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    members = re.findall(r"<engine_class_2002>.*?<value>([^<]*)</value>", text, re.S)
    check(len(members) == 1 and members[0].split()[0] == "1" and float(members[0].split()[1]) > 0,
          f"the point's animation is saved as {members}")
    check(re.search(r"<animation_state>\s*running\s*</animation_state>", text), "the saved animation is not running")
    retried("the point to stop", lambda: click_in(palette, ANIMATION_START), lambda: not moving(session, "stopped"))
    hide_palette(session, "a", "^Animation$")


def as_result_label(path):
    """The saved calculation's label made to show the evaluated real, as the expression tool's own
    result labels do: a double click on one edits its expression."""
    with open(path, encoding="utf-8") as saved:
        text = saved.read()
    real = re.search(r"<out_real>([^<]+)</out_real>", text)
    check(real, "the saved calculation has no evaluation")
    text, labels = re.subn(r"<engine_attribute_2078>[^<]*</engine_attribute_2078>",
                           f"<engine_attribute_2078>{real.group(1)}</engine_attribute_2078>", text)
    text, texts = re.subn(r"&lt;t3object index=0 facet=expr&gt;", "&lt;t3object index=0 facet=x precision=2 approx=1&gt;", text)
    check(labels == 1 and texts == 1, "the saved calculation has no label of its expression")
    with open(path, "w", encoding="utf-8") as result:
        result.write(text)


def expression_palette(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(toolset_button("free_expression_toolset"))
    session.click(calculation.PLACE)
    time.sleep(1.0)
    xdotool("type", "--delay", 80, "12*3")
    time.sleep(0.5)
    xdotool("key", "Return")
    session.click(ARROW)
    session.settled("calculated", lambda s, picture: calculation.ink(s, picture) is not None)
    path = os.path.join(home, "calculation.kx3")
    save_as(session, path)
    session.quit("the calculation", discard=True)
    as_result_label(path)

    session = Session(home, [path], "calculation.kx3", lambda s, picture: calculation.ink(s, picture) is not None)
    label = session.view
    left, right = calculation.ink(session, label)
    top, bottom = (session.screen(corner)[1] for corner in (calculation.AROUND[:2], calculation.AROUND[2:]))
    rows = [y for x in range(left, right + 1) for y in range(top, bottom) if calculation.dark(*label.rgb(x, y))]
    centre = ((left + right) // 2, (min(rows) + max(rows)) // 2)

    def double_click():
        xdotool("mousemove", *centre)
        time.sleep(0.5)
        xdotool("click", "--repeat", 2, "--delay", 120, 1)

    palette = retried("the expression palette", double_click, lambda: windows_named("^Expression$"))[0]
    click_in(palette, EXPRESSION_LINE)
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", 80, "12*4")
    time.sleep(1.0)
    look = acceptance.part(calculation.AROUND)
    typed = look(session, session.shot("typed"))
    xdotool("key", "Return")
    wait_for("the label to show the changed result", lambda: look(session, session.shot("changed")) != typed,
             STEP_BOUND)
    saved = save_as(session, os.path.join(home, "changed.kx3"))
    expressions = [element.findtext("value") for element in saved.elements.values() if element.tag == "expression"]
    check(expressions == ["12*4"], f"the changed expression is saved as {expressions}")
    session.quit("the end", discard=True)


def segment_figure(home):
    """A session on a plain document where two points, the segment between them and a point on
    the segment were made with the tools."""
    session = Session(home, [plain_document(home)], "plain.kx3", lambda s, picture: True)
    session.click(POINT)
    for place in (P1, P2):
        acceptance.place_point(session, place)
    session.click(toolset_button("segment_toolset"))
    for place in (P1, P2):
        session.click(place)
    session.click(POINT)
    acceptance.place_point(session, ON_SEGMENT)
    session.click(ARROW)
    made = session.settled("made")
    check(all(made.near(*session.screen(place), red, 4) for place in (P1, P2, ON_SEGMENT)), "the points are not drawn")
    return session


def run(home):
    session = segment_figure(home)

    # The replay and the animation look for the points where they were made: the view turns last.
    replay_palette(session)
    animation_palette(session, home)
    view_palette(session, home)
    session.quit("the figure", discard=True)
    expression_palette(home)


def main():
    return acceptance.run_in_a_home(run, "the replay, animation, view and expression palettes change what the "
                                         "view shows and what the document holds")


if __name__ == "__main__":
    sys.exit(main())
