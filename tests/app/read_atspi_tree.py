#!/usr/bin/python3
# Prints the accessibility tree of the running application named argv[1], as a screen reader
# sees it through AT-SPI: one object a line, "role | name | description", indented by depth.
import sys
import time

import pyatspi


def find(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(node, depth):
    print("  " * depth + "%s | %s | %s" % (node.getRoleName(), node.name, node.description.replace("\n", " / ")))
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1)


for _ in range(50):
    app = find(sys.argv[1])
    if app is not None:
        walk(app, 0)
        sys.exit(0)
    time.sleep(0.2)
print("no application named " + sys.argv[1], file=sys.stderr)
sys.exit(1)
