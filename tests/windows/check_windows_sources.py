#!/usr/bin/python3
"""Compiles every C++ source of the program as a Windows build would, for
syntax alone: Debian's MinGW compiler, each target's own defines and include
paths, and Qt's headers (this machine's: there is no Qt for Windows here, so
nothing is linked or run). A Windows-only branch that no longer compiles
fails it.
Usage: check_windows_sources.py <compiler> <source root> <build root> <target list>...
Each target list (written by the build) holds lines source_dir=, defines=,
includes= and sources=, the values separated by tabs."""
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

compiler = sys.argv[1]
source_root, build_root = (pathlib.Path(folder).resolve() for folder in sys.argv[2:4])
if not shutil.which(compiler):
    sys.exit(f'{compiler} not found: install g++-mingw-w64-x86-64-posix')


def read_list(path):
    fields = {}
    for line in pathlib.Path(path).read_text(encoding='utf-8').splitlines():
        key, _, value = line.partition('=')
        fields[key] = [v for v in value.split('\t') if v]
    return fields


# Windows-only headers of Qt's that the sources reach and that Qt for Linux
# may leave out (Debian 13's and later do), standing in: they declare what
# Qt's declare, Windows' handle types and Windows' own header.
STAND_INS = {
    'QtGui/qwindowdefs_win.h': """#pragma once
#define MORVELLAN_HANDLE(name) struct name##__; typedef struct name##__ *name
MORVELLAN_HANDLE(HINSTANCE); MORVELLAN_HANDLE(HDC); MORVELLAN_HANDLE(HWND);
MORVELLAN_HANDLE(HFONT); MORVELLAN_HANDLE(HPEN); MORVELLAN_HANDLE(HBRUSH);
MORVELLAN_HANDLE(HBITMAP); MORVELLAN_HANDLE(HICON); MORVELLAN_HANDLE(HPALETTE);
MORVELLAN_HANDLE(HRGN); MORVELLAN_HANDLE(HMONITOR); MORVELLAN_HANDLE(HGLRC);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef long HRESULT;
""",
    'qt_windows.h': """#pragma once
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
""",
}


def commands(fields, shim):
    folder = pathlib.Path(fields['source_dir'][0])
    flags = [compiler, '-fsyntax-only', '-std=c++17', '-Wall', '-Wextra', '-Wpedantic', '-Werror']
    flags += ['-D' + define for define in fields.get('defines', [])]
    for include in fields.get('includes', []):
        # The system's own folder would put this machine's C library
        # before MinGW's: zlib's headers alone come from there (the shim).
        if include == '/usr/include':
            continue
        if any(pathlib.Path(include).resolve().is_relative_to(root)
                 for root in (source_root, build_root)):
            flags += ['-I', include]
        else:
            flags += ['-isystem', include]
    # Last, so that Qt's own headers come first where they are there.
    flags += ['-isystem', shim]
    for source in fields.get('sources', []):
        path = (folder / source).resolve()
        # The program's own sources, not what the build generates.
        if (path.suffix == '.cpp' and path.is_relative_to(source_root)
                and not path.is_relative_to(build_root)):
            yield path, flags + [str(path)]


def compile_one(job):
    path, command = job
    result = subprocess.run(command, capture_output=True, text=True)
    return path, result.returncode, result.stderr


with tempfile.TemporaryDirectory() as shim:
    for header in ('zlib.h', 'zconf.h'):
        if os.path.exists(f'/usr/include/{header}'):
            os.symlink(f'/usr/include/{header}', os.path.join(shim, header))
    for name, text in STAND_INS.items():
        path = pathlib.Path(shim, name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding='utf-8')
    jobs = {}
    for target_list in sys.argv[4:]:
        for path, command in commands(read_list(target_list), shim):
            jobs.setdefault(path, command)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, code, errors in pool.map(compile_one, sorted(jobs.items())):
            if code != 0:
                failed += 1
                print(f'FAIL: {path.relative_to(source_root)}\n{errors}')
print(f'{len(jobs)} sources compiled for Windows: ' + ('all pass' if not failed else f'{failed} fail'))
sys.exit(1 if failed or not jobs else 0)
