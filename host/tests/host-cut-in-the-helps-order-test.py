#!/usr/bin/env python3
"""host-cut-in-the-helps-order-test.py HOST FOLDER [GL_DRIVER]

The cut tool used in the order its help gives, on the virtual display that the test's registration
started: in a new document, a cube stands on a square and the plane tool goes through two opposite
corners of its base and the top corner above a third, which cuts off the cube's front corner. The
cut tool then gets the cube's top corner at the back, the plane and the cube, clicked where the
plane is drawn in front of it, in the order in which its help text (read from the application's
data) names a point, a plane and a solid: the cut solid shows, and the saved file holds it on the
corner, the plane and the cube, with seven faces, the cube less its front corner. (Given the cube
first, the tool took a point under the pointer for the side to keep, and the clicks after it
went to other roles.) The sessions, pictures and checks are the acceptance test's.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import HOST, PLANE, Session, check, made_with_tool, part, save_as, toolset_button

# The square's centre and first vertex on the base plane, a place inside it for the cube tool, and
# the cube's corners the plane goes through: the left and right ones of its base and the top one at
# the front.
CENTRE, VERTEX, INSIDE = (424, 341), (504, 341), (424, 355)
CORNERS = ((344, 341), (504, 341), (424, 262))
# What the cut tool is given, by the word its help names it with: the cube's top corner at the
# back; the plane where it shows beside the cube; the cube's front left face where the plane is
# drawn in front of it.
PLACES = {"point": (424, 206), "plane": (650, 250), "solid": (360, 300)}
# The cube and around it, where the cut shows.
AROUND = part((300, 180, 560, 390))


def help_order():
    """The kinds the cut tool's help asks for, in its order."""
    data = os.path.join(os.path.dirname(os.path.dirname(HOST)), "etc", "tool_help_strings_en_us.kx3")
    root = ET.parse(data).getroot()
    texts = [string.findtext("value") for string in root.iter("string")
             if string.findtext("object_id") == "half_space_cut_tool_help_string"]
    check(len(texts) == 1, f"{len(texts)} help texts of the cut tool")
    clicks = re.match(r"Click ([^:.;]*)", texts[0])
    check(clicks, f"the cut tool's help asks for no click: {texts[0]}")
    order = re.findall(r"\b(" + "|".join(PLACES) + r")\b", clicks.group(1))
    check(sorted(order) == sorted(PLACES), f"the cut tool's help names {order}, not one each of {sorted(PLACES)}")
    return order


def run(home):
    order = help_order()
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    empty = AROUND(session, session.view)

    def changed(before):
        return lambda picture: AROUND(session, picture) != before

    square = made_with_tool(session, toolset_button("regular_polygon_toolset"), (CENTRE, CENTRE, VERTEX), "square",
                            changed(empty))
    cube = made_with_tool(session, toolset_button("solid_on_polygon_toolset"), (INSIDE,), "cube",
                          changed(AROUND(session, square)))
    plane = made_with_tool(session, PLANE, CORNERS, "cube-and-plane", changed(AROUND(session, cube)))
    made_with_tool(session, toolset_button("polyhedron_cut_toolset"), [PLACES[kind] for kind in order], "cut",
                   changed(AROUND(session, plane)))

    saved = save_as(session, os.path.join(home, "cut.kx3"))
    cuts = [e for e in saved.elements.values() if e.tag == "polynet_intersection_with_half_space3"]
    check(len(cuts) == 1, f"{len(cuts)} cuts saved, not one, after clicking the {', the '.join(order)}")
    cut = cuts[0].find("object_attributes")
    # Each click gave the cut what it was meant to: a pick taken in another role leaves the cut on
    # objects of the tool's own making.
    check(made_by(saved, cut.findtext("in_polynet")) == "reference_polynet_on_regular_polygon3",
          "the cut is not of the cube")
    check(made_by(saved, cut.findtext("in_plane")) == "plane_by_three_points3",
          "the cut is not by the plane through the cube's corners")
    check(made_by(saved, cut.findtext("in_point")) == "vertex_of_polynet3",
          f"the cut keeps the side of a point made by {made_by(saved, cut.findtext('in_point'))}, not of the corner")
    faces = saved.elements[cut.findtext("out_polynet")].findtext("value").count("F(")
    check(faces == 7, f"the cut solid has {faces} faces, not the cube's six and the cut face")
    session.quit("the end")


def made_by(saved, key):
    """The kind of the relation whose output the saved object is."""
    for element in saved.elements.values():
        attributes = element.find("object_attributes")
        if attributes is not None and any(child.tag.startswith("out_") and key in (child.text or "").split()
                                          for child in attributes):
            return element.tag
    return None


def main():
    return acceptance.run_in_a_home(run, "the cut tool given a corner, a plane and a cube in its help's order cut off "
                                         "the cube's corner")


if __name__ == "__main__":
    sys.exit(main())
