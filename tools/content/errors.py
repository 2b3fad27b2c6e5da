"""What a bad source raises."""

from pathlib import Path


class SourceError(Exception):
    """A mistake in a source, printed the way compilers do so that editors can jump to it."""

    def __init__(self, file, line, message):
        super().__init__(str(file), line, message)
        self.file, self.line, self.message = str(file), line, message

    def __str__(self):
        file = Path(self.file)
        if file.is_relative_to(Path.cwd()):
            file = file.relative_to(Path.cwd())
        place = f"{file}:{self.line}" if self.line else str(file)
        return f"{place}: error: {self.message}"


class BuildFailed(Exception):
    """Several mistakes at once, so that one run shows them all."""

    def __init__(self, errors):
        super().__init__(list(errors))
        self.errors = list(errors)

    def __str__(self):
        return "\n".join(dict.fromkeys(str(error) for error in self.errors))
