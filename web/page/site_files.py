#!/usr/bin/env python3
"""The site's service worker, with the list of the build's files and their hashes.

    site_files.py SITE TEMPLATE

Writes SITE/sw.js: TEMPLATE (web/page/site/service_worker.js) with every other file of
SITE listed by name and SHA-256, and a version made from that list, which names the
cache with the worker's scope: a build whose files differ in any byte replaces the
cache of the last one at the same address. Every file the page and its manifest name
(its scripts, style, icons) must be among them, or the site would be offline without
it: one missing stops the build with its name.
"""
import hashlib
import json
import os
import re
import sys

WORKER = "sw.js"
FILES_LINE = "const kFiles = /* the build's files */ [];"
VERSION_LINE = "const kVersion = /* the list's own hash */ '';"
VERSION_DIGITS = 16
PAGE = "index.html"
MANIFEST = "manifest.webmanifest"
# A file of the site named by the page: an address without a scheme, a fragment or a query.
NAMED = re.compile(r'\b(?:href|src)="([^":?#]+)"')


def named_files(site):
    """The files the page and its manifest name, relative to the site."""
    with open(os.path.join(site, PAGE), encoding="utf-8") as page:
        names = set(NAMED.findall(page.read()))
    with open(os.path.join(site, MANIFEST), encoding="utf-8") as manifest:
        names.update(icon["src"] for icon in json.load(manifest).get("icons", []))
    return sorted(names)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: site_files.py SITE TEMPLATE")
    site, template = sys.argv[1:]
    files = []
    for folder, _, names in os.walk(site):
        for name in names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, site).replace(os.sep, "/")
            if relative == WORKER:
                continue
            with open(path, "rb") as source:
                files.append([relative, hashlib.sha256(source.read()).hexdigest()])
    files.sort()
    listed_names = {name for name, _ in files}
    for name in named_files(site):
        if name not in listed_names:
            sys.exit(f"site_files.py: the page or its manifest names {name}, which {site} lacks")
    listed = json.dumps(files)
    version = hashlib.sha256(listed.encode("utf-8")).hexdigest()[:VERSION_DIGITS]
    with open(template, encoding="utf-8") as source:
        worker = source.read()
    for line in (FILES_LINE, VERSION_LINE):
        if worker.count(line) != 1:
            sys.exit(f"site_files.py: {template} lacks the line {line}")
    worker = worker.replace(FILES_LINE, f"const kFiles = {listed};")
    worker = worker.replace(VERSION_LINE, f"const kVersion = '{version}';")
    with open(os.path.join(site, WORKER), "w", encoding="utf-8") as out:
        out.write(worker)


if __name__ == "__main__":
    main()
