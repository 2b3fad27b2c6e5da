"""Stage: lists every file of the package with its size and SHA-256, so that the game can tell a damaged install."""

import hashlib

MANIFEST = "manifest.txt"


def build(package):
    package.add(MANIFEST, manifest(package.files))


def manifest(files):
    """One line a file, in the order of their paths: size, digest and the path below res/."""
    lines = (f"{len(data)} {hashlib.sha256(data).hexdigest()} {path}\n" for path, data in sorted(files.items()))
    return "".join(lines)
