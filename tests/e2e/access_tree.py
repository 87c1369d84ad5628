#!/usr/bin/python3
"""Prints what a screen reader finds of the reader on the accessibility bus: for each object
named as a pane ("Main text", "Commentary"), a line "NAME<TAB>ROLE<TAB>CARET", and then its
text on the next line (line feeds turned into spaces). Usage: access_tree.py APPLICATION-NAME"""
import sys

import pyatspi

PANES = ("Main text", "Commentary")


def walk(obj, depth=0):
    if obj is None or depth > 30:
        return
    try:
        name, role = obj.name, obj.getRoleName()
    except Exception:
        return
    if name in PANES:
        text = obj.queryText()
        body = text.getText(0, text.characterCount).replace("\n", " ")
        print(f"{name}\t{role}\t{text.caretOffset}")
        print(body)
    for i in range(obj.childCount):
        try:
            walk(obj.getChildAtIndex(i), depth + 1)
        except Exception:
            pass


def main():
    want = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    found = False
    for app in desktop:
        if app is not None and app.name == want:
            found = True
            walk(app)
    return 0 if found else 1


if __name__ == "__main__":
    sys.exit(main())
