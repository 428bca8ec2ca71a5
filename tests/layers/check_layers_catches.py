#!/usr/bin/python3
"""Feeds check_layers.py copies of the tree, each with one stray include
planted, and checks that it names each; the copy as it is passes.
Usage: check_layers_catches.py <source root>"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

root = pathlib.Path(sys.argv[1]).resolve()
check = pathlib.Path(__file__).with_name('check_layers.py')

# (file, line planted, what the check must say)
strays = [
    ('ui/Unit1.cpp', '#include <process/UserEnvironment.h>',
     'ui/Unit1.cpp: includes the machinery (<process/UserEnvironment.h>)'),
    ('ui/Unit1.cpp', '#include <QtWebEngineWidgets/QWebEngineView>',
     'ui/Unit1.cpp: includes <QtWebEngineWidgets/QWebEngineView>'),
    ('platform/web/WebView.cpp', '#include <TWebBrowser.h>',
     'platform/web/WebView.cpp: the machinery includes a facade (<TWebBrowser.h>)'),
    ('platform/web/WebView.cpp', '#include "../TWebBrowser.h"',
     'platform/web/WebView.cpp: the machinery includes a facade ("../TWebBrowser.h")'),
    ('platform/window/Placement.cpp', '#include <widgets/FocusChain.h>',
     'platform/window/Placement.cpp: includes another folder of the machinery (<widgets/FocusChain.h>)'),
    ('platform/TWebBrowser.h', '#include "web/PageView.h"',
     'platform/TWebBrowser.h: a facade\'s header includes machinery it does not adapt ("web/PageView.h")'),
]


def run(tree):
    result = subprocess.run([sys.executable, str(check), str(tree)], capture_output=True, text=True)
    return result.returncode, result.stdout


failures = []
with tempfile.TemporaryDirectory() as work:
    for index, (file, line, said) in enumerate([(None, None, None)] + strays):
        tree = pathlib.Path(work) / str(index)
        for folder in ('app', 'ui', 'catalogue', 'platform'):
            shutil.copytree(root / folder, tree / folder)
        if file:
            path = tree / file
            path.write_text(line + '\n' + path.read_text(encoding='utf-8'), encoding='utf-8')
        code, output = run(tree)
        if not file:
            if code != 0:
                failures.append(f'the tree as it is fails:\n{output}')
        elif code == 0 or said not in output:
            failures.append(f'{line} in {file}: not reported as "{said}":\n{output}')
        else:
            print(f'reported: {said}')

for failure in failures:
    print('FAIL:', failure)
sys.exit(1 if failures else 0)
