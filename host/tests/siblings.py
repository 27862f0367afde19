"""The window tests' scripts are named as programs are, with dashes, which no import statement
takes: a script that shares what another defines loads it from this folder by its file. Each is
loaded once, under its module name, so that `from acceptance import ...` finds it and the scripts
that load one another share one copy (one list of running hosts, one connection to the display).
"""
import importlib.util
import os
import sys


def load(name, file):
    """The script FILE of this folder as the module NAME, loaded when first asked for."""
    if name in sys.modules:
        return sys.modules[name]
    found = importlib.util.spec_from_file_location(name, os.path.join(os.path.dirname(os.path.abspath(__file__)), file))
    module = importlib.util.module_from_spec(found)
    sys.modules[name] = module
    found.loader.exec_module(module)
    return module
