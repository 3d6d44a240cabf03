#!/usr/bin/env python3
"""Every header compiles on its own.

A header that leans on whatever its includer happened to include first breaks the next file that
includes it in another order. Each tracked header is compiled alone as a translation unit of one
line, `#include "path"`, with the flags the build gives its own sources (read from the build's
compile_commands.json: include directories, definitions, the language standard, warnings).
Usage: check_headers.py [BUILD_DIR]   (default build/; exit 0 when clean, 1 naming each header)
"""
import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ("engine", "shell", "ads", "games", "services", "promo", "app", "tests", "bench", "fuzz")
# Flags that name an output or a dependency file of one source: meaningless for a header.
SKIP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ", "-c"}
SKIP_ALONE = {"-MD", "-MMD", "-c"}


def without_precompiled(args):
    """The arguments without the precompiled headers' include (gcc: -include X/cmake_pch.hxx;
    clang: -Xclang -include-pch -Xclang X.pch -Xclang -include -Xclang X.hxx): a header must
    compile without what the build precompiles for its units."""
    out = []
    for a in args:
        if "cmake_pch" in a:
            while out and out[-1] in ("-include", "-include-pch", "-Xclang"):
                out.pop()
            continue
        if a != "-Winvalid-pch":
            out.append(a)
    return out


# Flags whose value is the next argument: kept together, so that the union below never splits them.
WITH_VALUE = {"-isystem", "-I", "-iquote", "-idirafter", "-include", "-D", "-U", "-Xclang"}


def flags_of(entry):
    """(compiler, flags) of one source, a flag with its value as one tuple."""
    args = without_precompiled(entry.get("arguments") or shlex.split(entry["command"]))
    out, i = [], 1
    while i < len(args):
        a = args[i]
        if a in SKIP_WITH_VALUE:
            i += 2
            continue
        if a in SKIP_ALONE or a == entry["file"] or a.endswith((".cpp", ".cc")):
            i += 1
            continue
        width = 2 if a in WITH_VALUE and i + 1 < len(args) else 1
        out.append(tuple(args[i:i + width]))
        i += width
    return args[0], out


def build_flags(build_dir):
    """(compiler, product flags, test flags): the union of every source's flags of each kind."""
    database = json.loads((build_dir / "compile_commands.json").read_text())
    compiler, product, tests = None, [], []
    for entry in database:
        source = pathlib.Path(entry["file"]).resolve()
        if not source.is_relative_to(ROOT) or source.is_relative_to(build_dir):
            continue  # made by the build (the precompiled headers' own units)
        cc, flags = flags_of(entry)
        compiler = compiler or cc
        bucket = tests if "/tests/" in entry["file"] or "/bench/" in entry["file"] else product
        for f in flags:
            if f not in bucket:
                bucket.append(f)
    tests += [f for f in product if f not in tests]
    return compiler, [a for f in product for a in f], [a for f in tests for a in f]


def check(compiler, flags, header):
    source = f'#include "{header}"\n'
    done = subprocess.run([compiler, *flags, "-fsyntax-only", "-x", "c++", "-"], input=source,
                          capture_output=True, text=True, cwd=ROOT)
    return header, done.returncode, done.stderr


def main():
    build_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    compiler, product, tests = build_flags(build_dir)
    listed = subprocess.run(["git", "ls-files", "--", *[f"{d}/*.h" for d in FOLDERS]],
                            capture_output=True, text=True, cwd=ROOT, check=True).stdout.split()
    jobs = int(os.environ.get("JOBS", max(1, (os.cpu_count() or 2) // 2)))
    failed = []
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        runs = [pool.submit(check, compiler, tests if h.startswith(("tests/", "bench/")) else
                            product, h) for h in listed]
        for run in runs:
            header, status, errors = run.result()
            if status != 0:
                failed.append(header)
                first = next((line for line in errors.splitlines() if "error" in line), errors)
                print(f"{header}: does not compile on its own: {first.strip()}")
    print(f"{len(listed) - len(failed)} of {len(listed)} headers compile on their own")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
