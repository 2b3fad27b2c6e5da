#!/usr/bin/python3
"""Checks the text packs of some languages without writing the package: tools/content/checkpack.py de ru.

A pack is checked as the build checks it (whole, nothing left in English, the same placeholders, line breaks that fit,
glyphs that a face draws), but the other languages' gaps are not reported. Without a language it checks them all.
"""

import argparse
import os
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent


def main():
    sys.path[0] = str(TOOLS.parent)
    from content.errors import BuildFailed
    from content.jobs import Runner
    from content.package import Package
    from content.stages import run_stages
    from content.words import LANGUAGES, PAIRED

    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    translated = [code for code in LANGUAGES if code not in PAIRED]
    parser.add_argument("languages", nargs="*", metavar="LANG", help=" ".join(translated))
    parser.add_argument("--sources", type=Path, default=TOOLS.parent.parent / "content")
    options = parser.parse_args()
    if unknown := set(options.languages) - set(translated):
        parser.error(f"not a language to translate into: {' '.join(sorted(unknown))}")

    cache = os.environ.get("BRANNOCH_CONTENT_CACHE") or TOOLS.parent.parent / "build/package/content-cache"
    package = Package(options.sources.resolve(), Runner(cache, None))
    if options.languages:
        package.facts["checked_languages"] = set(options.languages)
    try:
        run_stages(package)
    except BuildFailed as failure:
        print(failure, file=sys.stderr)
        print(f"{len(failure.errors)} errors", file=sys.stderr)
        return 1
    print("the packs are sound")
    return 0


if __name__ == "__main__":
    sys.exit(main())
