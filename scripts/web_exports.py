#!/usr/bin/python3
"""Writes the linker's dynamic list of the symbols the web module shares with the application.

Every unversioned symbol of the module (versioned ones are Qt's or glibc's) that the core defines:
the functions the module calls and those both define weakly (inline functions' statics, typeinfo),
so the two keep using one copy.

  web_exports.py NM MODULE CORE_ARCHIVE OUTPUT
"""

import os
import subprocess
import sys

nm, module, core, output = sys.argv[1:5]


def names(*arguments):
    out = subprocess.run([nm, "--just-symbols", *arguments], check=True, capture_output=True, text=True).stdout
    return {line.strip() for line in out.splitlines() if line.strip() and not line.endswith(":")}


shared = sorted(n for n in names("-D", module) & names("--defined-only", core) if "@" not in n)
text = "{\n" + "".join(f"  {n};\n" for n in shared) + "};\n"
if not os.path.exists(output) or open(output).read() != text:
    with open(output + ".new", "w") as f:
        f.write(text)
    os.replace(output + ".new", output)
