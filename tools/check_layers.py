#!/usr/bin/env python3
"""The build's layering, checked from the sources.

Every module is a folder listed in the top-level RW_MODULES, lower layers first, and builds one
library with rw_library(NAME ... DEPS ...). This check fails when:
  - a listed module has no CMakeLists.txt (nothing may be skipped silently);
  - a module links a project library that is listed after it (the order rule);
  - a source file includes a header of a module its library does not link, directly or through
    the libraries it links (a dependency nobody declared);
  - anything under engine/ includes a header of the game (shell, games, ads, promo, services, app);
  - the modules of one top-level folder are not listed together (every folder is one floor, and
    the floors are in the order their folders first appear in RW_MODULES);
  - a source file includes a header of a folder on a higher floor (every arrow points down);
  - a game includes another game: the games under games/ share only the modules of
    SHARED_GAME_MODULES.
Usage: check_layers.py [REPO]   (exit 0 when clean, 1 with one line per problem)
"""
import pathlib
import re
import sys

GAME_ROOTS = ("shell/", "games/", "ads/", "promo/", "services/", "app/")
# What every game may use: the phase steps of a game's controller, and the drag-and-drop part
# placement that the robot-building and effect scenes share.
SHARED_GAME_MODULES = ("games/phases", "games/placement")


def folder_of(path):
    """The top-level folder of a module or a header path ("engine", "shell", ...)."""
    return path.split("/", 1)[0]


def floors(order, problems):
    """{folder: floor}, lowest first; a folder whose modules are apart is reported."""
    floor, last = {}, None
    for module in order:
        folder = folder_of(module)
        if folder in floor and folder != last:
            problems.append(f"CMakeLists.txt: RW_MODULES lists {module} apart from the other "
                            f"{folder}/ modules; list each folder's modules together")
        floor.setdefault(folder, len(floor))
        last = folder
    return floor
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def modules_in_order(repo):
    text = (repo / "CMakeLists.txt").read_text()
    block = re.search(r"set\(RW_MODULES(.*?)\)", text, re.S)
    if not block:
        raise SystemExit("CMakeLists.txt: no set(RW_MODULES ...)")
    return [line.strip() for line in block.group(1).split("\n")
            if line.strip() and not line.strip().startswith("#")]


def libraries_of(cmake_text):
    """{library: [deps]} for every rw_library call (variables such as ${APP_DEPS} expanded)."""
    variables = {m.group(1): m.group(2).split()
                 for m in re.finditer(r"set\((\w+)\s+([^)]*)\)", cmake_text)}
    libs = {}
    for m in re.finditer(r"rw_library\((\w+)(.*?)\)", cmake_text, re.S):
        name, body = m.group(1), m.group(2)
        body = re.sub(r"#[^\n]*", "", body)
        deps = body.split("DEPS", 1)[1].split() if "DEPS" in body else []
        expanded = []
        for d in deps:
            v = re.fullmatch(r"\$\{(\w+)\}", d)
            expanded.extend(variables.get(v.group(1), []) if v else [d])
        libs[name] = expanded
    return libs


def main():
    repo = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    order = modules_in_order(repo)
    position = {m: i for i, m in enumerate(order)}
    floor = floors(order, problems)
    library_module, deps_of = {}, {}
    for module in order:
        cmake = repo / module / "CMakeLists.txt"
        if not cmake.exists():
            problems.append(f"{module}: listed in RW_MODULES but has no CMakeLists.txt")
            continue
        for lib, deps in libraries_of(cmake.read_text()).items():
            library_module[lib] = module
            deps_of[lib] = deps
    for lib, deps in deps_of.items():
        module = library_module[lib]
        for d in deps:
            if d in library_module and position[library_module[d]] >= position[module] \
                    and library_module[d] != module:
                problems.append(f"{module}/CMakeLists.txt: {lib} links {d}, "
                                f"which is listed after it in RW_MODULES")

    def closure(lib, seen=None):
        seen = set() if seen is None else seen
        for d in deps_of.get(lib, []):
            if d in library_module and d not in seen:
                seen.add(d)
                closure(d, seen)
        return seen

    # The longest module folder that holds a path.
    by_length = sorted(library_module.values(), key=len, reverse=True)

    def module_of(path):
        for m in by_length:
            if path.startswith(m + "/"):
                return m
        return None

    reachable = {}
    for lib in deps_of:
        module = library_module[lib]
        reachable.setdefault(module, {module})
        reachable[module] |= {library_module[d] for d in closure(lib)}

    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    listed = set(order)
    for module in order:
        folder = repo / module
        if not folder.is_dir():
            continue
        # The module's own files, in subfolders too, but not those of a module listed inside it.
        files = [f for f in sorted(folder.rglob("*"))
                 if f.suffix in SOURCE_SUFFIXES and not any(
                     p.relative_to(repo).as_posix() in listed
                     for p in f.parents if p != folder and folder in p.parents)]
        for f in files:
            rel = f.relative_to(repo).as_posix()
            for target in include.findall(f.read_text(errors="replace")):
                if module.startswith("engine/") and target.startswith(GAME_ROOTS):
                    problems.append(f"{rel}: the engine includes the game header {target}")
                    continue
                owner = module_of(target)
                here, there = folder_of(module), folder_of(target)
                if there in floor and floor[there] > floor[here]:
                    problems.append(f"{rel}: includes {target}, but {there}/ sits above "
                                    f"{here}/ (RW_MODULES lists it later)")
                    continue
                if (module.startswith("games/") and owner and owner.startswith("games/")
                        and owner != module and owner not in SHARED_GAME_MODULES):
                    problems.append(f"{rel}: {module} includes {target} of the game "
                                    f"{owner}; games share only {', '.join(SHARED_GAME_MODULES)}")
                    continue
                if owner and owner not in reachable.get(module, {module}):
                    problems.append(f"{rel}: includes {target}, but {module} does not link "
                                    f"{owner}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
