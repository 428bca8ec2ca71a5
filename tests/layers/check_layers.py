#!/usr/bin/python3
"""Reads the #include lines of the program's sources and checks the layers:
ui/ and app/ reach the platform only through its facades (platform/*.h) and
never the web engine or zlib; the machinery (platform/<folder>/) includes its
own folder and libraries only, never a facade or another folder; and no
component (a header with its source) depends on itself through others (no
circle).
Usage: check_layers.py <source root>"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
platform = root / 'platform'
facades = {p.name for p in platform.glob('*.h')}
machinery = {p.name for p in platform.iterdir() if p.is_dir()}
local = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
system = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.M)
hidden = re.compile(r'^(Qt)?(QWebEngine|WebEngine)|^zlib\.h$')
faults = []
graph = {}


def resolve(source, name):
    """The component (path without suffix) that an include names."""
    for folder in (source.parent, platform, root / 'catalogue', root / 'ui'):
        candidate = (folder / name).resolve()
        if candidate.is_file():
            return candidate.with_suffix('')
    return None


sources = [p for folder in ('app', 'ui', 'catalogue', 'platform')
           for p in (root / folder).rglob('*') if p.suffix in ('.h', '.cpp')]
for source in sources:
    text = source.read_text(encoding='utf-8')
    relative = source.relative_to(root)
    top = relative.parts[0]
    component = source.resolve().with_suffix('')
    graph.setdefault(component, set()).update(
        resolved for name in local.findall(text)
        if (resolved := resolve(source, name)) and resolved != component)
    for name in local.findall(text):
        first = name.split('/')[0]
        if top in ('app', 'ui') and first in machinery:
            faults.append(f'{relative}: includes the machinery ("{name}")')
        if top == 'platform' and len(relative.parts) > 2:
            own = relative.parts[1]
            if name in facades and not (source.parent / name).exists():
                faults.append(f'{relative}: the machinery includes a facade ("{name}")')
            if first in machinery and first != own:
                faults.append(f'{relative}: includes another folder of the machinery ("{name}")')
    for name in system.findall(text):
        if top in ('app', 'ui', 'catalogue') and hidden.search(name.split('/')[-1]):
            faults.append(f'{relative}: includes <{name}>')

# Circles: a depth-first walk that meets a component still on its path.
state = {}


def walk(node, path):
    state[node] = 'open'
    for nxt in graph.get(node, []):
        if state.get(nxt) == 'open':
            circle = path[path.index(nxt):] + [nxt]
            faults.append('circle: ' + ' -> '.join(str(p.relative_to(root.resolve())) for p in circle))
        elif nxt not in state:
            walk(nxt, path + [nxt])
    state[node] = 'done'


for node in list(graph):
    if node not in state:
        walk(node, [node])

for fault in faults:
    print('FAIL:', fault)
print(f'{len(sources)} files read: ' + ('layers kept' if not faults else f'{len(faults)} faults'))
sys.exit(1 if faults else 0)
