#!/usr/bin/env python3
"""Checks a Windows program as Explorer sees it: its subsystem (a window
program opens no console), its icon and its version information.
Usage: pe_check.py EXE gui|console VERSION DESCRIPTION
Exit status 1 with a message when anything differs.
"""
import struct
import sys

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
SUBSYSTEMS = {"gui": 2, "console": 3}


def fail(exe, text):
    print(f"pe_check: {exe}: {text}", file=sys.stderr)
    sys.exit(1)


def main():
    exe, kind, version, description = sys.argv[1:5]
    data = open(exe, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        fail(exe, "not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    opt = pe + 24
    if struct.unpack_from("<H", data, opt)[0] != 0x20B:
        fail(exe, "not a 64-bit program")
    subsystem = struct.unpack_from("<H", data, opt + 68)[0]
    if subsystem != SUBSYSTEMS[kind]:
        fail(exe, f"subsystem {subsystem}, expected {SUBSYSTEMS[kind]} ({kind})")
    rsrc_rva = struct.unpack_from("<I", data, opt + 112 + 2 * 8)[0]
    if rsrc_rva == 0:
        fail(exe, "no resource section")
    table = opt + optional_size
    spans = [struct.unpack_from("<8xIIII", data, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for size, start, raw_size, raw in spans:
            if start <= rva < start + max(size, raw_size):
                return raw + rva - start
        fail(exe, f"address {rva:#x} is in no section")

    base = offset(rsrc_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<12xHH", data, base + directory)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            yield name, target

    def leaf(target):
        while target & 0x80000000:
            target = next(entries(target & 0x7FFFFFFF))[1]
        rva, size = struct.unpack_from("<II", data, base + target)
        return data[offset(rva):offset(rva) + size]

    types = dict(entries(0))
    for needed, what in ((RT_ICON, "icon"), (RT_GROUP_ICON, "icon group"), (RT_VERSION, "version information")):
        if needed not in types:
            fail(exe, f"no {what} resource")
    info = leaf(types[RT_VERSION] & 0x7FFFFFFF | 0x80000000)
    for key, value in (("ProductName", "Kestrix"), ("ProductVersion", version), ("FileVersion", version),
                       ("FileDescription", description)):
        pair = key.encode("utf-16-le") + b"\0\0"
        at = info.find(pair)
        if at < 0:
            fail(exe, f"no {key} in the version information")
        rest = info[at + len(pair):]
        rest = rest[len(rest) - len(rest.lstrip(b"\0")) & ~1:]  # padding to the value
        found = rest.decode("utf-16-le", "replace").split("\0", 1)[0]
        if found != value:
            fail(exe, f"{key} is {found!r}, expected {value!r}")
    print(f"pe_check: {exe}: {kind} program with icon, Kestrix {version}, {description}")


if __name__ == "__main__":
    main()
