#!/usr/bin/env python3
"""host-toolbar-dialog-low-screen-test.py HOST FOLDER [GL_DRIVER]

The toolbar dialog on a screen too low for its columns of tools at their full length (the test's
registration starts a display of 1024 x 600): the user's settings ask for tool pictures of 48
pixels, and a document's own toolbar holds the arrow tool alone, so that the dialog shows every
other tool hidden, in columns eleven cells long at most. As on a larger screen, the dialog opens
within the screen, its editing area shows the divider and the trash can, and a click on OK at the
window's bottom right closes it. The dialog test's run does all of it.
"""
import os
import sys

import siblings

toolbar_dialog = siblings.load("toolbar_dialog", "host-toolbar-dialog-test.py")
acceptance = toolbar_dialog.acceptance

# The template's reference to the full toolbar, and what takes its place: the document's own
# toolbar of one toolset, the arrow tool.
FULL_TOOLBAR = "<reference_target>../full_toolbar</reference_target>"
OWN_TOOLBAR = ("<toolset><object_id>-100</object_id><object_attributes><tools>../arrow_tool</tools>"
               "</object_attributes></toolset><toolbar><object_id>embedded_toolbar</object_id><object_attributes>"
               "<toolsets>-100</toolsets></object_attributes></toolbar>")


PICTURE_SIZE = 48


def with_large_pictures(home, size=PICTURE_SIZE):
    """The user's settings, in the folder the application reads them from, with the picture size."""
    folder = os.path.join(home, ".Tivra3D-2.1")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    with open(os.path.join(folder, "settings.kx3"), "w", encoding="utf-8") as settings:
        settings.write('<?xml version="1.0" encoding="UTF-8"?>\n<application><settings><object_id>app_settings'
                       f"</object_id><bitmaps_size>{size}</bitmaps_size></settings></application>\n")


def own_toolbar_document(home):
    template = os.path.join(os.path.dirname(os.path.dirname(acceptance.HOST)), "templates", "Empty.kx3")
    with open(template, encoding="utf-8") as text:
        document = text.read()
    acceptance.check(document.count(FULL_TOOLBAR) == 1, "the template names the full toolbar once")
    document = document.replace(FULL_TOOLBAR, "<reference_target>embedded_toolbar</reference_target>")
    document = document.replace("</document>", OWN_TOOLBAR + "</document>")
    path = os.path.join(home, "arrow.kx3")
    with open(path, "w", encoding="utf-8") as text:
        text.write(document)
    return path


def run(home):
    with_large_pictures(home)
    path = own_toolbar_document(home)
    toolbar_dialog.run(home, [path], os.path.basename(path), full_toolbar=False, size=PICTURE_SIZE)


def main():
    return acceptance.run_in_a_home(run, "on a low screen the toolbar dialog opened within it and closed with its OK")


if __name__ == "__main__":
    sys.exit(main())
