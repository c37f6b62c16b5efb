"""The end-to-end driver: starts the program's own binary on a fresh device and
walks it through its accessibility tree with real X input (see run.py)."""
