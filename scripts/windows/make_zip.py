#!/usr/bin/env python3
"""Writes the portable zip: every file under FOLDER, stored under FOLDER's name.

Python's zipfile marks every entry whose name is not ASCII as UTF-8 (flag bit
11), so Explorer's 全部解压 on Chinese Windows unpacks 商品词 as 商品词 and
not in code page 936. Entries are sorted and dated alike, so the same files
make the same zip.
Usage: make_zip.py ZIP FOLDER
"""
import os
import sys
import zipfile


def main():
    zip_path, folder = sys.argv[1], os.path.abspath(sys.argv[2])
    base = os.path.dirname(folder)
    names = []
    for root, dirs, files in os.walk(folder):
        dirs.sort()
        names.append(root)
        names.extend(os.path.join(root, f) for f in sorted(files))
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as out:
        for path in names:
            arcname = os.path.relpath(path, base).replace(os.sep, "/")
            info = zipfile.ZipInfo(arcname + ("/" if os.path.isdir(path) else ""), date_time=(2026, 1, 1, 0, 0, 0))
            if os.path.isdir(path):
                info.external_attr = (0o40755 << 16) | 0x10
                out.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    out.writestr(info, f.read())


if __name__ == "__main__":
    main()
