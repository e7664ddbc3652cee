#!/usr/bin/python3
"""The house the #include lines draw, checked: base <- platform <- db <- framework <- the
subsystems <- their Qt parts <- apps. A file may include its own folder, the layers below
its own and its peers of the same layer, with two exceptions: the shell hosts the parts of
the designer without knowing them (shell/ and shell/ui/ include nothing of generation/,
designer/ or setup/), and framework/ui/, the base of every window, includes no other Qt
part. Prints every include that breaks this and exits 1 when there is one.

Usage: layers.py SOURCE_ROOT"""

import os
import re
import sys

LAYERS = {
    "base": 0,
    "platform": 1,
    "db": 2,
    "framework": 3,
    "shell": 4, "generation": 4, "designer": 4, "formats": 4, "formats/pdf": 4,
    "install_common": 4, "setup/engine": 4,
    "framework/ui": 5, "shell/ui": 5, "generation/ui": 5, "designer/ui": 5, "setup/wizard": 5,
}
HOSTED = ("generation", "designer", "setup")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(include):
    """The source folder a project include names ("shell/ui/X.h" -> "shell/ui")."""
    parts = include.split("/")[:-1]
    for n in (2, 1):
        if len(parts) >= n and "/".join(parts[:n]) in LAYERS:
            return "/".join(parts[:n])
    return None


def faults(root):
    found = []
    for top, home in (("src", None), ("apps", "apps")):
        for here, _, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(here, os.path.join(root, "src")) if top == "src" else "apps"
            own = home or folder_of(rel + "/x")
            layer = 6 if home else LAYERS.get(own)
            if layer is None:
                continue
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(here, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        target = folder_of(m.group(1)) if m else None
                        if target is None or target == own:
                            continue
                        why = None
                        if LAYERS[target] > layer:
                            why = f"{target} is above {own}"
                        elif own in ("shell", "shell/ui") and target.split("/")[0] in HOSTED:
                            why = "the shell hosts the parts without including them"
                        elif own == "framework/ui" and target.endswith("/ui"):
                            why = "framework/ui includes no other Qt part"
                        if why:
                            found.append(f"{os.path.relpath(path, root)}:{number}: "
                                         f"includes {m.group(1)} ({why})")
    return found


def main():
    found = faults(sys.argv[1] if len(sys.argv) > 1 else ".")
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
