#!/usr/bin/python3
"""Reads an application's accessible tree over AT-SPI, as a screen reader
does, and prints it a node a line: role, name and text, indented by depth.
Usage: atspi_tree.py <application name>; exit code 1 when no such
application is on the accessibility bus."""
import sys

import pyatspi


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ''


def walk(node, depth):
    print('  ' * depth + f'{node.getRoleName()}|{node.name or ""}|{text_of(node)}')
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1)


for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == sys.argv[1]:
        walk(application, 0)
        sys.exit(0)
sys.exit(1)
