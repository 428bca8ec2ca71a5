#!/usr/bin/python3
"""Makes a docset (the format Zeal reads) of the recipe pages, so that Zeal
shows the same pages under the same titles: make_docset.py <pages folder>
<titles file, one a line> <docsets folder>. The entries keep the list's
order in the index (ids 1 to 200)."""
import os
import shutil
import sqlite3
import sys

pages, titles_file, docsets = sys.argv[1:4]
with open(titles_file, encoding='utf-8') as f:
    titles = f.read().split('\n')
assert len(titles) == 200, len(titles)

root = os.path.join(docsets, 'Morvellan.docset', 'Contents')
documents = os.path.join(root, 'Resources', 'Documents')
shutil.rmtree(os.path.join(docsets, 'Morvellan.docset'), ignore_errors=True)
shutil.copytree(pages, documents)
with open(os.path.join(root, 'Info.plist'), 'w', encoding='utf-8') as plist:
    plist.write('''<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>morvellan</string>
<key>CFBundleName</key><string>Morvellan</string>
<key>DocSetPlatformFamily</key><string>morvellan</string>
<key>isDashDocset</key><true/>
<key>isJavaScriptEnabled</key><true/>
<key>dashIndexFilePath</key><string>medic_wine1.html</string>
</dict></plist>
''')
index = sqlite3.connect(os.path.join(root, 'Resources', 'docSet.dsidx'))
index.execute('CREATE TABLE searchIndex(id INTEGER PRIMARY KEY, name TEXT, type TEXT, path TEXT)')
index.execute('CREATE UNIQUE INDEX anchor ON searchIndex (name, type, path)')
for number, title in enumerate(titles, start=1):
    index.execute('INSERT INTO searchIndex(id, name, type, path) VALUES (?, ?, ?, ?)',
                  (number, title, 'Entry', f'medic_wine{number}.html'))
index.commit()
index.close()
