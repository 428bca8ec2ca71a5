#!/usr/bin/python3
"""Drives Morvellan and Zeal the same way a user does, from outside, on the
same page files, one program at a time, and prints key=value lines.

Each page announces itself once its first frame is drawn, with a WebSocket
to a listener here: that moment is "page shown", for both programs alike.
Keys and clicks go through xdotool; windows are found with xdotool too.

Usage: compare.py <morvellan executable> <pages folder> <titles file> <runs>
(under an X display; as root, QTWEBENGINE_DISABLE_SANDBOX=1 must be set).
"""
import base64
import hashlib
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

program = demo_pages = titles_file = None
runs = 0
here = os.path.dirname(os.path.abspath(__file__))
STEP_TIMEOUT = 5.0


class Listener:
    """Notes every request line's path with the time it arrived."""

    def __init__(self):
        self.server = socket.socket()
        self.server.bind(('127.0.0.1', 0))
        self.server.listen(64)
        self.port = self.server.getsockname()[1]
        self.reports = []
        self.lock = threading.Condition()
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            connection, _ = self.server.accept()
            arrived = time.monotonic()
            request = connection.recv(4096).decode('latin-1')
            # A WebSocket answered as one: the engine slows down new ones to
            # a host after failed ones.
            key = [line.split(':', 1)[1].strip() for line in request.split('\r\n')
                   if line.lower().startswith('sec-websocket-key:')]
            if key:
                accept = base64.b64encode(hashlib.sha1(
                    (key[0] + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').encode()).digest()).decode()
                connection.sendall(('HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n'
                                    f'Connection: Upgrade\r\nSec-WebSocket-Accept: {accept}\r\n\r\n')
                                   .encode())
            connection.close()
            line = request.split('\r\n')[0].split(' ')
            if len(line) > 1:
                with self.lock:
                    self.reports.append((line[1], arrived))
                    self.lock.notify_all()

    def count(self):
        with self.lock:
            return len(self.reports)

    def wait_beyond(self, count, timeout=STEP_TIMEOUT):
        """The first report after the first `count`, or None."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while len(self.reports) <= count:
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.lock.wait(left)
            return self.reports[count]


def announcing_pages(folder, port):
    """The demo pages, each announcing itself once drawn."""
    os.makedirs(folder)
    for number in range(1, 201):
        name = f'medic_wine{number}.html'
        with open(os.path.join(demo_pages, name), encoding='utf-8') as f:
            page = f.read()
        script = (f"<script>onload = () => requestAnimationFrame(() => "
                  f"new WebSocket('ws://127.0.0.1:{port}/shown/{number}'));</script>")
        with open(os.path.join(folder, name), 'w', encoding='utf-8') as f:
            f.write(page.replace('</body>', script + '</body>'))


def xdotool(*arguments):
    return subprocess.run(['xdotool', *arguments], capture_output=True, text=True).stdout.split()


def parent_map():
    """Every process's parent, from /proc."""
    parents = {}
    for entry in os.listdir('/proc'):
        try:
            with open(f'/proc/{entry}/stat') as f:
                parents[int(entry)] = int(f.read().rsplit(')', 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
    return parents


def descendants(pid):
    """The process and every process below it."""
    parents = parent_map()
    found = [pid]
    for process in found:
        found.extend(child for child, parent in parents.items() if parent == process)
    return found


def kind_of(process, parents, root):
    """What an engine process is, from its command line."""
    if process == root:
        return 'main'
    try:
        with open(f'/proc/{process}/cmdline', 'rb') as f:
            arguments = f.read().decode('utf-8', 'replace')
    except OSError:
        return 'other'
    if '--type=zygote' in arguments:
        # Page processes are forked from a zygote and keep its command line.
        parent_kind = kind_of(parents.get(process), parents, root) if parents.get(process) else ''
        return 'page' if parent_kind == 'zygote' or parent_kind == 'page' else 'zygote'
    for kind in ('renderer', 'gpu-process', 'utility'):
        if f'--type={kind}' in arguments:
            return 'page' if kind == 'renderer' else kind
    return 'other'


def memory(pid):
    """USS, PSS and RSS in KiB, summed by kind of process (main, zygote,
    page, ...), over a process and its descendants."""
    parents = parent_map()
    by_kind = {}
    for process in descendants(pid):
        try:
            with open(f'/proc/{process}/smaps_rollup') as f:
                fields = dict((line.split()[0].rstrip(':'), int(line.split()[1]))
                              for line in f if len(line.split()) > 1 and line.split()[1].isdigit())
        except OSError:
            continue
        kind = kind_of(process, parents, pid)
        uss, pss, rss, count = by_kind.get(kind, (0, 0, 0, 0))
        by_kind[kind] = (uss + fields.get('Private_Clean', 0) + fields.get('Private_Dirty', 0),
                         pss + fields.get('Pss', 0), rss + fields.get('Rss', 0), count + 1)
    return by_kind


def report_memory(out, name, moment, by_kind):
    total = [sum(values[index] for values in by_kind.values()) for index in range(4)]
    out(f'{name}.{moment}.uss_mib', total[0] / 1024)
    out(f'{name}.{moment}.pss_mib', total[1] / 1024)
    out(f'{name}.{moment}.rss_mib', total[2] / 1024)
    out(f'{name}.{moment}.processes', total[3])
    for kind, (uss, pss, rss, count) in sorted(by_kind.items()):
        out(f'{name}.{moment}.{kind}.uss_mib', uss / 1024)
        out(f'{name}.{moment}.{kind}.pss_mib', pss / 1024)
        out(f'{name}.{moment}.{kind}.rss_mib', rss / 1024)
        out(f'{name}.{moment}.{kind}.processes', count)


def wait_for_window(process, start):
    while time.monotonic() - start < 30:
        found = xdotool('search', '--onlyvisible', '--pid', str(process.pid))
        if found:
            return found[0], time.monotonic()
        time.sleep(0.005)
    raise RuntimeError('no window')


class Morvellan:
    name = 'morvellan'

    def __init__(self, home, pages):
        self.folder = os.path.join(home, 'program')
        os.makedirs(self.folder)
        shutil.copy(program, self.folder)
        engine = os.path.join(os.path.dirname(program), 'engine')
        if os.path.isdir(engine):
            shutil.copytree(engine, os.path.join(self.folder, 'engine'))
        shutil.copytree(pages, os.path.join(self.folder, 'txt'))

    def start(self, env):
        return subprocess.Popen([os.path.join(self.folder, 'morvellan')], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def first_choice(self, window):
        # A click on the first title; again until it takes.
        xdotool('mousemove', '--window', window, '100', '46', 'click', '1')

    def to_the_list(self, window):
        pass  # the click left the focus in the list, on title 1

    def next_key(self):
        return 'Down'


class Zeal:
    name = 'zeal'

    def __init__(self, home, pages):
        docsets = os.path.join(home, '.local', 'share', 'Zeal', 'Zeal', 'docsets')
        os.makedirs(docsets)
        subprocess.run([os.path.join(here, 'make_docset.py'), pages, titles_file, docsets],
                       check=True)

    def start(self, env):
        return subprocess.Popen(['zeal'], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def first_choice(self, window):
        # Its search field has the focus at start: the first title's first
        # characters (伤科) and Enter open its page.
        xdotool('windowfocus', '--sync', window)
        xdotool('key', '--delay', '20', 'ctrl+a', 'U4F24', 'U79D1', 'Return')

    def to_the_list(self, window):
        # Back to the search field (Ctrl+K), emptied: the tree shows the
        # docset; into it, its entries, the first entry (which shows its
        # page again).
        xdotool('key', '--delay', '50', 'ctrl+k', 'ctrl+a', 'BackSpace', 'Tab', 'Down', 'Right',
                'Down', 'Right', 'Down')

    def next_key(self):
        return 'Down'


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def session(kind, listener, out):
    home = tempfile.mkdtemp()
    started = []
    try:
        pages = os.path.join(home, 'pages')
        announcing_pages(pages, listener.port)
        app = kind(home, pages)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f'{home}/.config',
                   XDG_CACHE_HOME=f'{home}/.cache', XDG_DATA_HOME=f'{home}/.local/share')
        env.pop('DBUS_SESSION_BUS_ADDRESS', None)
        seen = listener.count()
        start = time.monotonic()
        process = app.start(env)
        started.append(process)
        window, shown = wait_for_window(process, start)
        out(f'{kind.name}.start_to_window_ms', (shown - start) * 1000)
        # Keys that type the first characters of title 1, 伤 and 科 (Zeal,
        # a Qt 5 program, takes them only from a keyboard map changed after
        # it has started; done for both programs alike).
        subprocess.run(['xmodmap', '-e', 'keycode 93 = U4F24', '-e', 'keycode 97 = U79D1'],
                       check=True)
        # The first choice, as soon as the program takes it.
        report = None
        while report is None and time.monotonic() - start < 30:
            app.first_choice(window)
            report = listener.wait_beyond(seen, 0.1)
        if report is None:
            raise RuntimeError(f'{kind.name}: no first page')
        out(f'{kind.name}.start_to_first_page_ms', (report[1] - start) * 1000)
        time.sleep(0.5)
        report_memory(out, kind.name, 'after_1', memory(process.pid))

        # Through all 200 titles with the keyboard, a page each.
        seen = listener.count()
        app.to_the_list(window)
        listener.wait_beyond(seen, 2) # a page shown again, where a program does so
        time.sleep(0.3)
        times, failed = [], 0
        for step in range(2, 201):
            seen = listener.count()
            pressed = time.monotonic()
            xdotool('key', app.next_key())
            report = listener.wait_beyond(seen)
            if report is None:
                failed += 1
                continue
            times.append((report[1] - pressed) * 1000)
            if step in (50, 200):
                time.sleep(0.5)
                report_memory(out, kind.name, f'after_{step}', memory(process.pid))
        out(f'{kind.name}.choice_median_ms', median(times))
        out(f'{kind.name}.choice_worst_ms', max(times))
        out(f'{kind.name}.choice_failed', failed)
    finally:
        for process in started:
            process.terminate()
            process.wait(10)
        shutil.rmtree(home, ignore_errors=True)


def main():
    listener = Listener()

    def out(key, value):
        print(f'{key}={value:.1f}' if isinstance(value, float) else f'{key}={value}', flush=True)

    # One program at a time, alternately, never side by side.
    kinds = [Morvellan, Zeal]
    for _ in range(runs):
        for kind in list(kinds):
            try:
                session(kind, listener, out)
            except RuntimeError as error:
                if kind is Morvellan:
                    raise
                # A reference that cannot be driven leaves its column empty,
                # not the whole comparison.
                print(f'{kind.name} not measured: {error}', file=sys.stderr)
                out(f'{kind.name}.unmeasured', 1)
                kinds.remove(kind)


if __name__ == '__main__':
    program, demo_pages, titles_file, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    main()
