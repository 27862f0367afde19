#!/usr/bin/env python3
"""host-net-page-test.py HOST FOLDER [GL_DRIVER]

On the virtual display that the test's registration started: a tetrahedron made and unfolded with
the tools, as the polyhedron net test makes it; View > Insert Net Page adds a page with a view of
the net, and the window scrolls away from the figure to it; the saved file holds the second page
and the net view of the net. The sessions, pictures and checks are the acceptance test's.
"""
import os
import sys
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
polyhedron = siblings.load("polyhedron_net", "host-polyhedron-net-test.py")
from acceptance import STEP_BOUND, WHITE, Session, check, plain_document, save_as, wait_for

VIEW_MENU = (96, 8)


def run(home, path):
    session = Session(home, [plain_document(home)], "plain.kx3",
                      lambda s, picture: picture.rgb(*s.screen((700, 600))) == WHITE)
    net = polyhedron.unfold_tetrahedron(session)
    session.menu(VIEW_MENU, "n")
    wait_for("the window to show the net page",
             lambda: polyhedron.changed(polyhedron.look(session, net),
                                        polyhedron.look(session, session.shot("net-page"))), STEP_BOUND)
    save_as(session, path)
    root = ET.parse(path).getroot()
    pages = [element for element in root if element.tag == "page"]
    check(len(pages) == 2, f"{len(pages)} pages saved, not the first and the net page")
    views = [element for element in root if element.tag == "gnetview3"]
    check(len(views) == 1, f"{len(views)} net views saved, not one")
    check(views[0].find("object_attributes/target_polynet") is not None, "the net view was saved without its net")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(lambda home: run(home, os.path.join(home, "net-page.kx3")),
                                    "a tetrahedron unfolded with the tools gets a net page from the View menu")


if __name__ == "__main__":
    sys.exit(main())
