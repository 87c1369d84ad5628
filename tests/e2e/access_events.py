#!/usr/bin/python3
"""Prints, for SECONDS, the events of APPLICATION-NAME that tell a screen reader an object's
children changed: "TYPE<TAB>NAME<TAB>ROLE" of that object, one line each, after a first line
"listening". Usage: access_events.py APPLICATION-NAME SECONDS"""
import sys

import pyatspi
from gi.repository import GLib


def main():
    want, seconds = sys.argv[1], float(sys.argv[2])

    def changed(event):
        try:
            if event.host_application.name == want:
                source = event.source
                print(f"{event.type}\t{source.name}\t{source.getRoleName()}", flush=True)
        except Exception:
            pass  # an object gone before it could be asked

    pyatspi.Registry.registerEventListener(changed, "object:children-changed")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("listening", flush=True)
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
