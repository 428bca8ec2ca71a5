#!/usr/bin/python3
"""Reads an application's accessible tree over AT-SPI, as a screen reader
does, and prints it a node a line: role, name and text, indented by depth.
The role is the role itself (push-button, say), not the name the library
has for it, which differs between releases.
With --focused, only the nodes that say they have the keyboard focus, by
role and name.
Usage: atspi_tree.py [--focused] <application name>; exit code 1 when no
such application is on the accessibility bus."""
import sys

import pyatspi

# Each role by the constant's own name (ROLE_PUSH_BUTTON: push-button).
ROLES = {int(value): name[5:].lower().replace('_', '-') for name, value in vars(pyatspi).items()
         if name.startswith('ROLE_') and isinstance(value, int)}


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ''


def walk(node, depth):
    # A node may go while it is read (a list's rows are made as they are
    # asked for): what is left of the tree is still read.
    try:
        if FOCUSED_ONLY:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                print(f'{ROLES.get(int(node.getRole()), "unknown")}|{node.name or ""}')
        else:
            print('  ' * depth + f'{ROLES.get(int(node.getRole()), "unknown")}|{node.name or ""}|{text_of(node)}')
        children = [node.getChildAtIndex(index) for index in range(node.childCount)]
    except Exception:
        return
    for child in children:
        if child is not None:
            walk(child, depth + 1)


FOCUSED_ONLY = sys.argv[1] == '--focused'
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == sys.argv[-1]:
        walk(application, 0)
        sys.exit(0)
sys.exit(1)
