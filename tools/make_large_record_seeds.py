#!/usr/bin/env python3
"""Writes the record files beyond the readers' entry bounds, seed inputs of three fuzz corpora.

Each is the small form of a hostile file: an array that states a huge size and holds more
entries than its reader keeps, yet stays small enough to be a seed. The largest seed sets
libFuzzer's longest input, and an input costs what its reader takes apart and writes back: a
target ran a tenth as many inputs with seeds of 50 kB. So each holds only what its bound needs:
  fuzz_userdata/partners_stated_100000        a user-data file whose partner array states
      100,000 partners and holds 1,001 (its first three as written, the others a name only):
      one more than the reader's 1,000, so the file is set aside whole;
  fuzz_recentdata/entries_stated_100000       a recent-data list stating 100,000 entries and
      holding 100: ten whole ones, as written, which are kept, and beyond them a person's
      array size only, which the reader cuts off unread;
  fuzz_settingsstore/colour_array_stated_1000000  a settings store whose first point colour
      set states 1,000,000 colours and holds 200 (most at indexes beyond the points the
      program knows): the size is removed with every entry.
Each is made from a seed of the same corpus that the program wrote. Run by hand:
  tools/make_large_record_seeds.py fuzz/corpus
"""
import sys
from pathlib import Path

# No seed is let grow beyond this.
SEED_LIMIT = 64 * 1024


def sections(text):
    """The file's sections in order: (header line, its key lines), the lines before any header first."""
    parts = [('', [])]
    for line in text.splitlines():
        if line.startswith('['):
            parts.append((line, []))
        elif line:
            parts[-1][1].append(line)
    return parts


def joined(parts):
    blocks = []
    for header, lines in parts:
        if header or lines:
            blocks.append('\n'.join(([header] if header else []) + lines) + '\n')
    return '\n'.join(blocks).encode()


def entry_lines(lines, prefix):
    """The lines of an array's entry ("3\\" for the third), the prefix taken off."""
    return [line[len(prefix):] for line in lines if line.startswith(prefix)]


def user_data_seed(corpus):
    parts = sections((corpus / 'fuzz_userdata' / 'user_data').read_text())
    for index, (header, lines) in enumerate(parts):
        if header == '[partnersData]':
            written = [line for line in lines if not line.startswith('size=')]
            count = max(int(line.split('\\', 1)[0]) for line in written)
            grown = written + [f'{n}\\name="Partner {n}"' for n in range(count + 1, 1002)]
            parts[index] = (header, grown + ['size=100000'])
    return joined(parts)


def recent_data_seed(corpus):
    parts = sections((corpus / 'fuzz_recentdata' / 'two_entries').read_text())
    header, lines = next(part for part in parts if part[0] == '[report]')
    entry = entry_lines(lines, '1\\')
    kept = [f'{n}\\{line}' for n in range(1, 11) for line in entry]
    beyond = [f'{n}\\personalData\\size=1' for n in range(11, 101)]
    return joined([(header, kept + beyond + ['size=100000'])])


def settings_store_seed(corpus):
    parts = sections((corpus / 'fuzz_settingsstore' / 'store').read_text())
    colours = ['0\\size=1000000']
    for n in range(1, 201):
        colours += [f'0\\{n}\\color=#{(n * 40503) & 0xffffff:06x}', f'0\\{n}\\key={n - 1}']
    # Where the program's writer puts the section: its sections in the order of their names' bytes.
    at = next(i for i, (header, _) in enumerate(parts) if header > '[colorsPlanets]')
    parts.insert(at, ('[colorsPlanets]', colours))
    return joined(parts)


def main():
    corpus = Path(sys.argv[1])
    seeds = {
        corpus / 'fuzz_userdata' / 'partners_stated_100000': user_data_seed(corpus),
        corpus / 'fuzz_recentdata' / 'entries_stated_100000': recent_data_seed(corpus),
        corpus / 'fuzz_settingsstore' / 'colour_array_stated_1000000': settings_store_seed(corpus),
    }
    for path, data in seeds.items():
        if len(data) > SEED_LIMIT:
            sys.exit(f'{path}: {len(data)} bytes, more than a seed may hold')
        path.write_bytes(data)


if __name__ == '__main__':
    main()
