#!/usr/bin/python3
"""Times, from outside, how soon the program's window shows, beside its
floor: the same program without its web engine (its engine/ folder left
out), which is a plain Qt Widgets window with the program's own controls,
fonts, style and list, and nothing of the engine. For the program also the
first page, chosen as soon as the window shows. Runs alternate, one program
at a time. Prints key=value lines.

Usage: window.py <runs> <pages> <label>=<executable> [<label>=<executable> ...]
(under an X display; as root, QTWEBENGINE_DISABLE_SANDBOX=1 must be set).
The floor is measured for the first executable, as label "floor".
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import compare


class Copy:
    """The program in a folder of its own with announcing pages; with or
    without its engine."""

    def __init__(self, executable, home, with_engine):
        self.folder = os.path.join(home, 'program')
        os.makedirs(self.folder)
        shutil.copy(executable, self.folder)
        engine = os.path.join(os.path.dirname(executable), 'engine')
        if with_engine and os.path.isdir(engine):
            shutil.copytree(engine, os.path.join(self.folder, 'engine'))
        self.executable = os.path.join(self.folder, os.path.basename(executable))


def run(label, executable, with_engine, listener, out):
    home = tempfile.mkdtemp()
    try:
        copy = Copy(executable, home, with_engine)
        compare.announcing_pages(os.path.join(copy.folder, 'txt'), listener.port)
        # The program's own account of how long each step of its engine's
        # start held the window, each in a turn of its own.
        rules = ';'.join(filter(None, [os.environ.get('QT_LOGGING_RULES'), 'morvellan.web.debug=true']))
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f'{home}/.config',
                   XDG_CACHE_HOME=f'{home}/.cache', XDG_DATA_HOME=f'{home}/.local/share',
                   QT_LOGGING_RULES=rules)
        log = os.path.join(home, 'stderr')
        seen = listener.count()
        start = time.monotonic()
        with open(log, 'w') as stderr:
            process = subprocess.Popen([copy.executable], env=env, stdout=subprocess.DEVNULL,
                                       stderr=stderr)
        try:
            window, shown = compare.wait_for_window(process, start)
        except RuntimeError:
            process.kill()
            out(f'{label}.no_window', 1)
            return
        out(f'{label}.start_to_window_ms', (shown - start) * 1000)
        if with_engine:
            report = None
            while report is None and time.monotonic() - start < 30:
                compare.xdotool('mousemove', '--window', window, '100', '46', 'click', '1')
                report = listener.wait_beyond(seen, 0.1)
            if report is None:
                raise RuntimeError(f'{label}: no first page')
            out(f'{label}.start_to_first_page_ms', (report[1] - start) * 1000)
        process.terminate()
        process.wait(10)
        with open(log, errors='replace') as stderr:
            for line in stderr:
                for key, words in (('engine_library_ms', "library loaded in"),
                                   ('engine_start_ms', "engine started in")):
                    if words in line:
                        out(f'{label}.{key}', float(line.split(words)[1].split()[0]))
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    runs = int(sys.argv[1])
    compare.demo_pages = sys.argv[2]
    programs = [argument.split('=', 1) for argument in sys.argv[3:]]
    listener = compare.Listener()

    def out(key, value):
        print(f'{key}={value:.1f}', flush=True)

    for _ in range(runs):
        run('floor', programs[0][1], False, listener, out)
        for label, executable in programs:
            run(label, executable, True, listener, out)


main()
