#!/usr/bin/env python3
"""Writes report layouts with large pictures, the seed inputs of fuzz/corpus/fuzz_reportfile.

Each is a layout of that corpus whose stored pictures (a marker, then PNG) are swapped for
another PNG: one that only says it is large (its pixel data missing, as a hostile file's
could be), or a whole one of one colour. A reader has to refuse or bound each before it
decodes it. Run by hand:  tools/make_large_picture_reports.py fuzz/corpus/fuzz_reportfile
"""
import struct
import sys
import zlib
from pathlib import Path


def chunk(kind, content):
    return struct.pack('>I', len(content)) + kind + content + struct.pack('>I', zlib.crc32(kind + content) & 0xffffffff)


def png_header_only(width, height):
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', b'') + chunk(b'IEND', b'')


def png_whole(side):
    row = b'\x00' + b'\xc8' * side
    data = zlib.compress(row * side, 9)
    header = struct.pack('>IIBBBBB', side, side, 8, 0, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', data) + chunk(b'IEND', b'')


def pictures(data):
    """The spans of the PNG pictures stored in a layout, each up to the end of its IEND chunk."""
    spans = []
    at = data.find(b'\x89PNG\r\n\x1a\n')
    while at >= 0:
        end = data.find(b'IEND', at) + 8
        spans.append((at, end))
        at = data.find(b'\x89PNG\r\n\x1a\n', end)
    return spans


def swapped(data, replacement, which=None):
    out = bytearray()
    last = 0
    for index, (start, end) in enumerate(pictures(data)):
        out += data[last:start]
        out += replacement if which is None or index in which else data[start:end]
        last = end
    out += data[last:]
    return bytes(out)


def main():
    corpus = Path(sys.argv[1])
    compact = (corpus / 'compact_265').read_bytes()
    every = (corpus / 'every_item_265').read_bytes()
    cases = {
        'large_pictures_8192_every_item': swapped(every, png_header_only(8192, 8192)),
        'large_picture_8192_second_stored': swapped(compact, png_header_only(8192, 8192), {1}),
        'large_picture_8192_first_stored': swapped(compact, png_header_only(8192, 8192), {0}),
        'large_picture_20000': swapped(compact, png_header_only(20000, 20000)),
        'large_picture_one_pixel_tall': swapped(compact, png_header_only(65535, 1)),
        'large_picture_2600_whole_second_stored': swapped(compact, png_whole(2600), {1}),
    }
    for name, data in cases.items():
        (corpus / name).write_bytes(data)


if __name__ == '__main__':
    main()
