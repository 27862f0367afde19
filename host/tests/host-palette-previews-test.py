#!/usr/bin/env python3
"""host-palette-previews-test.py HOST FOLDER [GL_DRIVER]

A speed set in the animation palette outlives the previews of the other palettes, on the virtual
display that the test's registration started, on the palettes test's figure (two points, the
segment between them and a point on the segment, made with the tools) with the point on the
segment selected:
- a click on the speed slider's track (not its handle) gives the point a speed, which Save writes;
  in the style palette the point colour picker is hovered and yellow chosen; saved again, the file
  holds the same speed, the point's animation and its yellow;
- the same with a turn of the mouse wheel over the slider and blue chosen;
- a click on the track again, then a click on the view palette's background colour button, which
  opens no picker over a view without a colour palette of its own; the saved file holds the new
  speed.
A preview is taken back by a return to the document's last recorded state, which took a speed
with it that the slider had set without recording it; the background button returned there even
when it had shown nothing. The sessions, pictures and checks are the
acceptance test's.
"""
import os
import re
import sys
import time

import siblings

palettes = siblings.load("palettes", "host-palettes-test.py")
styles = siblings.load("styles", "host-style-box-test.py")
acceptance = palettes.acceptance
from acceptance import ATTEMPTS, Failure, at_rest, check, made_again, save_as, show_palette, xdotool

# The animation palette where the palettes test looks for its controls, the others below it.
ANIMATION_PLACE, STYLES_PLACE, VIEW_PLACE = palettes.PALETTE_PLACE, (940, 290), (940, 620)
# Offsets in the palettes' windows: a click right of the speed slider's handle, wherever the handle
# stands below the top speed, and the place of the slider that the wheel is turned over; the view
# palette's background colour button.
SPEED_TRACK = palettes.ANIMATION_SLIDER_RIGHT
VIEW_BACKGROUND = (17, 118)
YELLOW, BLUE = (255, 204, 0), (0, 0, 255)


def yellow(r, g, b):
    return r > 180 and g > 140 and b < 90


def placed(session, mnemonic, caption, place):
    palette = show_palette(session, mnemonic, caption)
    xdotool("windowmove", "--sync", palette, *place)
    time.sleep(1.0)
    return palette


def animation_of(saved):
    """The saved animation records, each as its animated flag and its speed."""
    records = re.findall(r"<engine_class_2002>.*?<value>([^<]*)</value>", saved.text, re.S)
    return [(int(words[0]), float(words[1])) for words in (record.split() for record in records)]


def speed_changed(session, home, name, change, before):
    """The slider changed by change() and the document saved, again while the saved speed stays
    the one before: a busy machine can lose a click or a wheel turn. Answers the new speed. Saving
    chooses the default tool, which empties the selection: the point is selected again after it."""
    for attempt in range(ATTEMPTS):
        palettes.select_animatable_point(session)
        change()
        at_rest(session.process)
        records = animation_of(save_as(session, os.path.join(home, f"{name}-{attempt}.kx3")))
        check(len(records) <= 1, f"{name}: the saved file holds {len(records)} animations, not one")
        if records and records[0][1] != before:
            check(records[0][0] == 1, f"{name}: the saved animation is frozen")
            palettes.select_animatable_point(session)
            return records[0][1]
        if attempt < ATTEMPTS - 1:
            made_again(f"{name}: the slider's change", f"the saved speed stayed {before}")
    raise Failure(f"{name}: the speed stayed {before} in {ATTEMPTS} tries")


def keeps(session, home, name, speed):
    """Saved once more, the file holds the point's animation at the speed."""
    saved = save_as(session, os.path.join(home, f"{name}.kx3"))
    records = animation_of(saved)
    check(records == [(1, speed)], f"{name}: the saved animation is {records}, not [(1, {speed})] as saved before")
    return saved


def run(home):
    session = palettes.segment_figure(home)
    animation = placed(session, "a", "^Animation$", ANIMATION_PLACE)
    palettes.select_animatable_point(session)
    style_palette = placed(session, "s", "^Styles$", STYLES_PLACE)
    colour_button = styles.point_colour_button(style_palette)

    def point_turns(colour):
        return lambda: styles.point_shows(session, colour, palettes.ON_SEGMENT)

    speed = speed_changed(session, home, "track", lambda: palettes.click_in(animation, SPEED_TRACK), 0.0)
    styles.choose_colour(colour_button, YELLOW, point_turns(yellow))
    saved = keeps(session, home, "track-styled", speed)
    point = next(element for element in saved.elements.values()
                 if element.tag == "point3" and element.find("engine_class_2002") is not None)
    colour = point.find("object_attributes").findtext("point_color")
    check(colour and "yellow" in colour, f"the animated point's saved colour is {colour!r}, not the yellow chosen")

    def wheel():
        xdotool("mousemove", "--window", animation, *SPEED_TRACK)
        time.sleep(0.3)
        xdotool("click", 4)

    speed = speed_changed(session, home, "wheel", wheel, speed)
    styles.choose_colour(colour_button, BLUE, point_turns(acceptance.blue))
    keeps(session, home, "wheel-styled", speed)

    view = placed(session, "w", "^View$", VIEW_PLACE)
    speed = speed_changed(session, home, "track-again", lambda: palettes.click_in(animation, SPEED_TRACK), speed)
    palettes.click_in(view, VIEW_BACKGROUND)
    keeps(session, home, "track-viewed", speed)
    session.quit("the end", discard=True)


def main():
    return acceptance.run_in_a_home(run, "a speed set by a click on the slider's track or by the wheel is saved after "
                                         "the style and view palettes' previews")


if __name__ == "__main__":
    sys.exit(main())
