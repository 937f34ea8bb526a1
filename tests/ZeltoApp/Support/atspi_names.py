#!/usr/bin/python3
"""Prints what a screen reader finds of one running application over AT-SPI.

Usage: atspi_names.py PID [SECONDS [DEPTH]]

Waits up to SECONDS (default 20) for the application of process PID to join the desktop's
accessibility registry, then walks its tree, DEPTH levels under the application when given (1: its
windows only), and prints one JSON object per line:
{"name": ..., "actions": [...]} (actions of named nodes only). Exits 1 when the application never shows.
"""

import json
import sys
import time

import pyatspi

# A bound on the walk, so that a cyclic or runaway tree still ends.
MOST_NODES = 5000


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        try:
            if application is not None and application.get_process_id() == pid:
                return application
        except Exception:  # an application that left meanwhile
            continue
    return None


def action_names(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(index) for index in range(action.nActions)]


def walk(root, depth):
    stack = [(root, 0)]
    seen = 0
    while stack and seen < MOST_NODES:
        node, level = stack.pop()
        if node is None:
            continue
        seen += 1
        name = node.name
        # Only named nodes offer anything to look for; asking every node for its actions would
        # cost one more round trip each.
        actions = action_names(node) if name else []
        print(json.dumps({"name": name, "actions": actions}, ensure_ascii=False), flush=True)
        if depth is None or level < depth:
            stack.extend((node.getChildAtIndex(index), level + 1) for index in reversed(range(node.childCount)))


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 20)
    application = find_application(pid)
    while application is None and time.monotonic() < deadline:
        time.sleep(0.2)
        application = find_application(pid)
    if application is None:
        print("the application never joined the accessibility registry", file=sys.stderr)
        return 1
    walk(application, int(sys.argv[3]) if len(sys.argv) > 3 else None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
