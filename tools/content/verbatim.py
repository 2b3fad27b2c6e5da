"""Stage: sources that the game reads as they stand."""

FOLDERS = ("config", "shader")


def build(package):
    for folder in FOLDERS:
        for path in package.find(f"{folder}/*"):
            package.add(f"{folder}/{path.name}", path.read_bytes())
