#!/usr/bin/python3
"""Compiles content/ into OUT/res. Results are cached in $BRANNOCH_CONTENT_CACHE, or else below OUT."""

import argparse
import hashlib
import os
import sys
import time
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
SOURCES = TOOLS.parent.parent / "content"


def fingerprint(*folders):
    """Changes whenever a file below the folders is edited, added or removed."""
    digest = hashlib.sha256()
    for folder in folders:
        for parent, children, names in os.walk(folder):
            children[:] = sorted(child for child in children if child != "__pycache__")
            for name in sorted(names):
                status = os.stat(os.path.join(parent, name))
                digest.update(f"{parent}/{name} {status.st_size} {status.st_mtime_ns}\n".encode())
    return digest.hexdigest()


def compile_package(sources, out, workers):
    # Imported late: a run with nothing to do should not pay for PIL and YAML.
    from content.errors import BuildFailed
    from content.jobs import Runner
    from content.package import Package
    from content.stages import run_stages

    started = time.monotonic()
    runner = Runner(os.environ.get("BRANNOCH_CONTENT_CACHE") or out / "content-cache", workers)
    package = Package(sources, runner)
    try:
        run_stages(package)
    except BuildFailed as failure:
        print(failure, file=sys.stderr)
        return False
    changes = package.write(out / "res")
    seconds = time.monotonic() - started
    print(f"content: {len(package.files)} files, {changes} changed, {runner.executed} jobs run, {seconds:.1f} s")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, required=True, help="the folder that receives res/")
    parser.add_argument("--sources", type=Path, default=SOURCES, help="the content folder")
    parser.add_argument("--jobs", type=int, help="the number of workers (default: one a core)")
    options = parser.parse_args()
    sources, out = options.sources.resolve(), options.out.resolve()

    stamp = out / "content.stamp"
    inputs = fingerprint(sources, TOOLS)
    if stamp.is_file() and stamp.read_text() == inputs + fingerprint(out / "res"):
        return 0
    if not compile_package(sources, out, options.jobs):
        return 1
    out.mkdir(parents=True, exist_ok=True)
    stamp.write_text(inputs + fingerprint(out / "res"))
    return 0


if __name__ == "__main__":
    sys.path[0] = str(TOOLS.parent)
    sys.exit(main())
