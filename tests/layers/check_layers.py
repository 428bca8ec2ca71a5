#!/usr/bin/python3
"""Reads the #include lines of the program's sources and checks the layers:
ui/ and app/ reach the platform only through its facades (platform/*.h) and
never the web engine or zlib; a facade's header includes no machinery but
the one class the facade adapts (its base class), so that what ui/ sees of
the machinery is that class alone; the machinery (platform/<folder>/)
includes its own folder and libraries only, never a facade or another
folder; and no component (a header with its source) depends on itself
through others (no circle). Includes in either form ("..." or <...>), with any path, are
resolved against the tree as the compiler would.
Usage: check_layers.py <source root>"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1]).resolve()
platform = root / 'platform'
include = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]', re.M)
bases = re.compile(r'\bclass\s+\w+(?:\s+final)?\s*:\s*public\s+(\w+)')
hidden = re.compile(r'^(Qt)?(QWebEngine|WebEngine)|^zlib\.h$')
# The folders the build puts on the include path.
include_path = (platform, root / 'catalogue', root / 'ui')
faults = []
graph = {}


def resolve(source, form, name):
    """The file of the tree that an include names, or None."""
    folders = ((source.parent,) if form == '"' else ()) + include_path
    for folder in folders:
        candidate = (folder / name).resolve()
        if candidate.is_file() and root in candidate.parents:
            return candidate
    return None


def machinery_folder(path):
    """The machinery folder a file of the platform lies in, or None."""
    relative = path.relative_to(root).parts
    return relative[1] if len(relative) > 2 and relative[0] == 'platform' else None


def is_facade(path):
    return path.parent == platform and path.suffix == '.h'


sources = [p.resolve() for folder in ('app', 'ui', 'catalogue', 'platform')
           for p in (root / folder).rglob('*') if p.suffix in ('.h', '.cpp')]
for source in sources:
    text = source.read_text(encoding='utf-8')
    relative = source.relative_to(root)
    top = relative.parts[0]
    own = machinery_folder(source)
    component = source.with_suffix('')
    edges = graph.setdefault(component, set())
    adapted = set(bases.findall(text)) if is_facade(source) else set()
    for form, name in include.findall(text):
        spelled = f'{form}{name}{">" if form == "<" else chr(34)}'
        target = resolve(source, form, name)
        if target is None:
            if top in ('app', 'ui', 'catalogue') and hidden.search(name.split('/')[-1]):
                faults.append(f'{relative}: includes {spelled}')
            continue
        if target.with_suffix('') != component:
            edges.add(target.with_suffix(''))
        folder = machinery_folder(target)
        if top in ('app', 'ui') and folder:
            faults.append(f'{relative}: includes the machinery ({spelled})')
        if own and is_facade(target):
            faults.append(f'{relative}: the machinery includes a facade ({spelled})')
        if own and folder and folder != own:
            faults.append(f'{relative}: includes another folder of the machinery ({spelled})')
        if is_facade(source) and folder and target.stem not in adapted:
            faults.append(f"{relative}: a facade's header includes machinery it does not adapt ({spelled})")

# Circles: a depth-first walk that meets a component still on its path.
state = {}


def walk(node, path):
    state[node] = 'open'
    for nxt in graph.get(node, []):
        if state.get(nxt) == 'open':
            circle = path[path.index(nxt):] + [nxt]
            faults.append('circle: ' + ' -> '.join(str(p.relative_to(root)) for p in circle))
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
