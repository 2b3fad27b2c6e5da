"""The content compiler: turns the text under content/ into the package that the game reads."""
