"""The header check compiles each header with the flags the build gives its sources: a flag keeps
its value when flags of many sources are merged, and the precompiled headers the build adds to
every unit are left out, or a header missing an include would pass through them."""
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_headers  # noqa: E402

ROOT = check_headers.ROOT


def entry(file, command):
    return {"file": str(ROOT / file), "command": command, "directory": "/b"}


class HeaderFlags(unittest.TestCase):
    def test_precompiled_headers_are_left_out_for_gcc_and_clang(self):
        gcc = ["g++", "-O2", "-Winvalid-pch", "-include", "/b/CMakeFiles/p.dir/cmake_pch.hxx", "-c"]
        clang = ["clang++", "-O2", "-Xclang", "-include-pch", "-Xclang", "/b/cmake_pch.hxx.pch",
                 "-Xclang", "-include", "-Xclang", "/b/cmake_pch.hxx", "-c"]
        self.assertEqual(check_headers.without_precompiled(gcc), ["g++", "-O2", "-c"])
        self.assertEqual(check_headers.without_precompiled(clang), ["clang++", "-O2", "-c"])

    def test_merged_flags_keep_each_value_with_its_flag(self):
        database = [
            entry("engine/a.cpp", "c++ -isystem /usr/include/SDL2 -DX=1 -o a.o -c engine/a.cpp"),
            entry("engine/b.cpp", "c++ -isystem /usr/include/libpng16 -isystem /usr/include/SDL2 "
                  "-o b.o -c engine/b.cpp"),
        ]
        with tempfile.TemporaryDirectory() as build:
            (pathlib.Path(build) / "compile_commands.json").write_text(json.dumps(database))
            _, product, _ = check_headers.build_flags(pathlib.Path(build))
        self.assertEqual(product, ["-isystem", "/usr/include/SDL2", "-DX=1",
                                   "-isystem", "/usr/include/libpng16"])

    def test_the_builds_own_units_are_not_sources(self):
        # A build folder inside the checkout, as build/ is.
        with tempfile.TemporaryDirectory(dir=ROOT) as build:
            database = [entry("engine/a.cpp", "c++ -DA -c engine/a.cpp"),
                        {"file": str(pathlib.Path(build) / "pch/cmake_pch.hxx.cxx"),
                         "command": "c++ -x c++-header -c x", "directory": build}]
            (pathlib.Path(build) / "compile_commands.json").write_text(json.dumps(database))
            _, product, _ = check_headers.build_flags(pathlib.Path(build))
        self.assertEqual(product, ["-DA"])


if __name__ == "__main__":
    unittest.main()
