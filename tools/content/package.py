"""The state of one build, handed from stage to stage."""

from contextlib import contextmanager
from pathlib import Path

from .errors import BuildFailed, SourceError
from .jobs import replace_file


class Package:
    """Collects the files of the package in memory; nothing reaches the disk until every stage has passed.

    `files` maps a path below res/ to its bytes. `facts` is what a stage tells the later ones, e.g. the
    names of all pictures; each stage's docstring lists what it adds.
    """

    def __init__(self, sources, runner):
        self.sources = Path(sources)
        self.files = {}
        self.facts = {}
        self.errors = []
        self._runner = runner

    def find(self, pattern):
        """The source files that match a glob below content/, in a fixed order."""
        return sorted(path for path in self.sources.glob(pattern) if path.is_file())

    def run(self, jobs):
        return self._runner.run(jobs)

    def add(self, path, data):
        if path in self.files:
            raise SourceError(self.sources, 0, f"two sources both make {path}")
        self.files[path] = data.encode() if isinstance(data, str) else data

    def report(self, file, line, message):
        """Notes a mistake and carries on; the build fails at the end of the stage."""
        self.errors.append(SourceError(file, line, message))

    @contextmanager
    def collecting_errors(self):
        """Turns a raised mistake into a noted one, so that a loop can go on to the next source."""
        try:
            yield
        except SourceError as error:
            self.errors.append(error)
        except BuildFailed as failure:
            self.errors.extend(failure.errors)

    def write(self, folder):
        """Makes `folder` hold exactly the package, touching only what changed. Gives the number of changes."""
        changes = 0
        for old in list(folder.rglob("*")):
            if old.is_file() and old.relative_to(folder).as_posix() not in self.files:
                old.unlink()
                changes += 1
        for path, data in self.files.items():
            target = folder / path
            if not target.is_file() or target.read_bytes() != data:
                replace_file(target, data)
                changes += 1
        return changes
