#!/usr/bin/env python3
"""The game's assets in one file, fetched by the page in one request.

    pack_assets.py ASSETS_DIR HEADER... OUT

Only the files the asset manifest names go in: src/shell/asset_manifest.h's, and the
clock's hands in src/screens/screen_registry.h, the HEADERs given. OUT is:

    HOLLOW ORCHARD ASSETS 1          the first line: what the file is, and its layout
    SIZE CRC32 NAME                  one line a file (CRC32 in 8 hex digits, NAME
    ...                              relative to ASSETS_DIR, sorted)
                                     an empty line ends the index
    the files' bytes, in the index's order
    END COUNT DATA_SIZE              the end marker: files and bytes it closes

Made by the web build (web/web_targets.cmake); read by web/page/page_loader.js and
web/test/pack.mjs, which check every part of it.
"""
import os
import re
import sys
import zlib

MAGIC = "HOLLOW ORCHARD ASSETS 1"
# The manifest's rows: fontFile("..."), imageFile("..."), soundFile("...", use).
MANIFEST_ROW = re.compile(r'\b(?:font|image|sound)File\(\s*"([^"]+)"')


def manifest_names(headers):
    names = set()
    for header in headers:
        with open(header, encoding="utf-8") as source:
            named = MANIFEST_ROW.findall(source.read())
        if not named:
            sys.exit(f"pack_assets.py: {header} names no asset file")
        names.update(named)
    return sorted(names)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: pack_assets.py ASSETS_DIR HEADER... OUT")
    assets, headers, out = sys.argv[1], sys.argv[2:-1], sys.argv[-1]
    names = manifest_names(headers)
    blobs = []
    for name in names:
        path = os.path.join(assets, name)
        if not os.path.isfile(path):
            sys.exit(f"pack_assets.py: {path} is named by {' '.join(headers)} but does not exist")
        with open(path, "rb") as source:
            blobs.append(source.read())
    index = MAGIC + "\n"
    index += "".join(f"{len(blob)} {zlib.crc32(blob):08x} {name}\n" for name, blob in zip(names, blobs))
    index += "\n"
    end = f"END {len(names)} {sum(len(blob) for blob in blobs)}\n"
    with open(out, "wb") as packed:
        packed.write(index.encode("utf-8"))
        for blob in blobs:
            packed.write(blob)
        packed.write(end.encode("utf-8"))


if __name__ == "__main__":
    main()
