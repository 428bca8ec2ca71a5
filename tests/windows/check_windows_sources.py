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


def commands(fields, zlib_folder):
    folder = pathlib.Path(fields['source_dir'][0])
    flags = [compiler, '-fsyntax-only', '-std=c++17', '-Wall', '-Wextra', '-Wpedantic', '-Werror']
    flags += ['-D' + define for define in fields.get('defines', [])]
    for include in fields.get('includes', []):
        # The system's own folder would put this machine's C library
        # before MinGW's: zlib's headers alone come from there.
        if include == '/usr/include':
            flags += ['-isystem', zlib_folder]
        elif any(pathlib.Path(include).resolve().is_relative_to(root)
                 for root in (source_root, build_root)):
            flags += ['-I', include]
        else:
            flags += ['-isystem', include]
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


with tempfile.TemporaryDirectory() as zlib_folder:
    for header in ('zlib.h', 'zconf.h'):
        if os.path.exists(f'/usr/include/{header}'):
            os.symlink(f'/usr/include/{header}', os.path.join(zlib_folder, header))
    jobs = {}
    for target_list in sys.argv[4:]:
        for path, command in commands(read_list(target_list), zlib_folder):
            jobs.setdefault(path, command)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, code, errors in pool.map(compile_one, sorted(jobs.items())):
            if code != 0:
                failed += 1
                print(f'FAIL: {path.relative_to(source_root)}\n{errors}')
print(f'{len(jobs)} sources compiled for Windows: ' + ('all pass' if not failed else f'{failed} fail'))
sys.exit(1 if failed or not jobs else 0)
