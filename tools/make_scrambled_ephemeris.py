#!/usr/bin/env python3
"""Writes the scrambled ephemeris data files of res/ephe/ from Debian's swe-basic-data.

Each file is stored with the data-file cipher: byte i of the stored file is the plain byte i
XOR KEY[i % 21]. No header, no length field: the stored file is as long as the plain one.
The program unscrambles the files when the ephemeris library opens them.

usage: make_scrambled_ephemeris.py [SOURCE_FOLDER [TARGET_FOLDER]]
"""
import sys
from pathlib import Path

KEY = b"5203kfp81mzr406bvu317"
FILES = ("sepl_18.se1", "semo_18.se1", "seas_18.se1")
DEFAULT_SOURCE = Path("/usr/share/libswe/ephe")
DEFAULT_TARGET = Path(__file__).resolve().parent.parent / "res" / "ephe"


def scramble(data):
    key = KEY * (len(data) // len(KEY) + 1)
    return bytes(b ^ k for b, k in zip(data, key))


def main(source, target):
    target.mkdir(parents=True, exist_ok=True)
    for name in FILES:
        plain = (source / name).read_bytes()
        stored = scramble(plain)
        if scramble(stored) != plain:
            sys.exit(f"{name}: the cipher does not give the plain bytes back")
        (target / name).write_bytes(stored)
        print(f"wrote {target / name} ({len(stored)} bytes)")


if __name__ == "__main__":
    args = sys.argv[1:]
    main(Path(args[0]) if args else DEFAULT_SOURCE, Path(args[1]) if len(args) > 1 else DEFAULT_TARGET)
