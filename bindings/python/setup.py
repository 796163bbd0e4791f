"""The wheel carries a compiled library but no extension module: it is for one platform, yet for
any Python 3 (the library is reached through ctypes). Everything else is in pyproject.toml."""

from setuptools import setup
from wheel.bdist_wheel import bdist_wheel


class _PlatformWheel(bdist_wheel):
    def finalize_options(self):
        super().finalize_options()
        self.root_is_pure = False

    def get_tag(self):
        _, _, platform = super().get_tag()
        return "py3", "none", platform


setup(cmdclass={"bdist_wheel": _PlatformWheel})
