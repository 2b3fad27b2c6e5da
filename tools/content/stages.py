"""The order of the build. A stage is a module with a function `build(package)`."""

import importlib

from .errors import BuildFailed

STAGES = (
    "tables",
    "texts",
    "sound",
    "datafiles",
    "verbatim",
    "fonts",
    "pictures",
    "rigs",
    "particles",
    "layouts",
    "checker",
    "manifest",  # last: it lists what the others made
)


def run_stages(package, names=STAGES):
    for name in names:
        with package.collecting_errors():
            importlib.import_module(f"{__package__}.{name}").build(package)
        if package.errors:
            raise BuildFailed(package.errors)
