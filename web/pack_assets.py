#!/usr/bin/env python3
"""The game's assets in one file, fetched by the page in one request.

    pack_assets.py ASSETS_DIR OUT

OUT is an index, one "SIZE NAME" line a file (NAME relative to ASSETS_DIR, sorted),
ended by an empty line, then the files' bytes in the index's order. Made by the
web build (web/web_targets.cmake); read by web/page_loader.js and web/test/page_test.mjs.
"""
import os
import sys

LEFT_OUT = {"README.md"}


def main():
    assets, out = sys.argv[1], sys.argv[2]
    names = sorted(
        os.path.relpath(os.path.join(folder, name), assets).replace(os.sep, "/")
        for folder, _, files in os.walk(assets)
        for name in files
        if name not in LEFT_OUT)
    blobs = []
    for name in names:
        with open(os.path.join(assets, name), "rb") as source:
            blobs.append(source.read())
    index = "".join(f"{len(blob)} {name}\n" for name, blob in zip(names, blobs)) + "\n"
    with open(out, "wb") as packed:
        packed.write(index.encode("utf-8"))
        for blob in blobs:
            packed.write(blob)


if __name__ == "__main__":
    main()
