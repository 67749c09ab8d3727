#!/usr/bin/env python3
"""Checks the reading texts of tools/texts/ and writes the four scrambled reading databases of res/.

The texts are kept as readable UTF-8 files, one per planet or group, in the database format the
program reads: a header line "### key" opens a section, the lines up to the next header are its
paragraphs, and a header "### name := ### target" makes name an alias of the section target. A
database is a byte-order mark followed by its files, in name order, exactly as they stand; it is
stored with the data-file cipher (byte i XOR KEY[i % 21]).

Checks, each an error that stops the run before anything is written:
- every key is one the readings ask for (a typo would leave a section that is never shown);
- no key twice in a database group, no alias chain, every alias target a real section, no body
  under an alias header (it would never be shown);
- every section has text once "<br>" and empty lines are dropped, 60 to 150 words of it besides
  the title line, and only the markup the readings understand;
- no paragraph appears in two sections;
- every transit aspect section carries "{period}" (where the dates go) and no other section does;
  every compatibility section opens with a title line (the reading puts the two signs there).

usage: make_reading_databases.py            check, then write res/*.aen
       make_reading_databases.py --check    check, and check that res/*.aen hold exactly the texts
       make_reading_databases.py --plain DIR  check, then write the unscrambled databases into DIR
       make_reading_databases.py --stats    check, then print sections and words per group
"""
import re
import sys
from pathlib import Path

KEY = b"5203kfp81mzr406bvu317"
BOM = "\ufeff"
ROOT = Path(__file__).resolve().parent.parent
TEXTS = ROOT / "tools" / "texts"
TARGET = ROOT / "res"

# Database file -> folder of its texts. Databases of one group are read by one parser, joined.
DATABASES = {
    "KelmarithReadings.aen": "natal",
    "KelmarithTransits.aen": "transits",
    "AspectsHarmAdv.aen": "harmadv",
    "Synastry.aen": "synastry",
}
GROUPS = {
    "KelmarithReadings.aen": "natal",
    "KelmarithTransits.aen": "forecast",
    "AspectsHarmAdv.aen": "forecast",
    "Synastry.aen": "synastry",
}

PLANETS = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "pluto"]
POINTS = PLANETS + ["ascendingnode", "lilith", "descendingnode", "ascendant", "midheaven"]
SIGNS = ["aries", "taurus", "gemini", "cancer", "leo", "virgo",
         "libra", "scorpio", "sagittarius", "capricorn", "aquarius", "pisces"]
MAJOR_ASPECTS = ["conjunct", "sextile", "square", "trine", "opposite"]
ALL_ASPECTS = MAJOR_ASPECTS + ["semi-square", "sesqui-quadrate", "semi-sextile", "quincunx",
                               "quintile", "septile", "biquintile"]
MOTIONS = ["retrograde", "direct"]


def alternatives(words):
    return "(?:" + "|".join(re.escape(w) for w in words) + ")"


P, S, A, M = alternatives(POINTS), alternatives(SIGNS), alternatives(ALL_ASPECTS), alternatives(MOTIONS)
N = "(?:[1-9]|1[0-2])"
KEY_PATTERNS = {
    "natal": [rf"###birthdate;{P};(?:sign|house)", rf"###birthdate;{P}@{S}", rf"###birthdate;{P};{N}house"],
    "forecast": [rf"###transits;{P}(?:;{M})?", rf"###transits;{P};{N}house(?:;{M})?",
                 rf"###transits;{P}@{P}(?:;{M})?", rf"###transits;{P}@{P};{A}(?:;{M})?",
                 rf"###nataltransits;{P}@{P};(?:adv|harm)"],
    "synastry": [rf"###synastry;{P}", rf"###synastry;{P}@{P};(?:{A}|header)",
                 rf"###compatibility;{S}", rf"###compatibility;{S}@{S}"],
}
TRANSIT_ASPECT = re.compile(rf"###transits;{P}@{P};{A}(?:;{M})?")
COMPATIBILITY_PAIR = re.compile(rf"###compatibility;{S}@{S}")
MARKUP = re.compile(r"</?#title1?>|</?[bi]>|<br>|\{period\}")
TITLE = re.compile(r"^<#title>[^<]+</#title>(\{period\})?$")
MIN_WORDS, MAX_WORDS = 60, 150


class TextError(Exception):
    pass


def normalised(header):
    """The section key of a header line, as the readings form it: no white space, lower case."""
    return "".join(header.split()).lower()


def alias_parts(key):
    """(name, target) of an alias key: the name is the text before "=" less one character."""
    before, _, target = key.partition("=")
    return before[:-1], before[-1:], target


def valid_key(key, group):
    return any(re.fullmatch(pattern, key) for pattern in KEY_PATTERNS[group])


def cleaned(body):
    """A section body as the readings join it: "<br>" dropped, then empty lines dropped."""
    return [line.replace("<br>", "") for line in body if line.replace("<br>", "").strip()]


def words(lines):
    return sum(len(MARKUP.sub(" ", line).split()) for line in lines)


class Section:
    def __init__(self, key, where):
        self.key = key
        self.where = where
        self.body = []


def read_sections(path, group):
    text = path.read_bytes().decode("utf-8")
    where = path.relative_to(ROOT)
    if text.startswith(BOM) or "\r" in text:
        raise TextError(f"{where}: write the texts without a byte-order mark and with plain line ends")
    if text and not text.endswith("\n"):
        raise TextError(f"{where}: the file must end with a line end")
    lines = text.split("\n")[:-1]
    if not lines or not lines[0].startswith("###"):
        raise TextError(f"{where}: the file must start with a header line (text before it is lost)")
    sections = []
    for number, line in enumerate(lines, 1):
        if line.startswith("###"):
            section = Section(normalised(line), f"{where}:{number}")
            sections.append(section)
        else:
            section.body.append(line)
    return sections


def check_section(section, group):
    key, where = section.key, section.where
    if "=" in key:
        name, separator, target = alias_parts(key)
        if separator != ":" or not valid_key(name, group) or not valid_key(target, group):
            raise TextError(f"{where}: alias must read '### name := ### target' with keys the readings use: {key}")
        if cleaned(section.body):
            raise TextError(f"{where}: text under an alias header is never shown: {key}")
        return
    if not valid_key(key, group):
        raise TextError(f"{where}: not a key the readings ask for: {key}")
    body = cleaned(section.body)
    if not body:
        raise TextError(f"{where}: empty section: {key}")
    for line in body:
        rest = MARKUP.sub("", line)
        if "<" in rest or ">" in rest or "{" in rest or "}" in rest:
            raise TextError(f"{where}: markup the readings do not know in: {line}")
        if line.count("<#title>") != line.count("</#title>") or line.count("<b>") != line.count("</b>"):
            raise TextError(f"{where}: unbalanced markup in: {line}")
    titles = [line for line in body if "<#title" in line]
    if len(titles) > 1 or (titles and not TITLE.match(body[0])):
        raise TextError(f"{where}: a section has at most one title line, its first: {key}")
    count = words(body[1:] if titles else body)
    if not MIN_WORDS <= count <= MAX_WORDS:
        raise TextError(f"{where}: {count} words, not {MIN_WORDS} to {MAX_WORDS}: {key}")
    periods = sum(line.count("{period}") for line in body)
    if TRANSIT_ASPECT.fullmatch(key):
        if periods != 1:
            raise TextError(f"{where}: a transit aspect text carries '{{period}}' once: {key}")
    elif periods:
        raise TextError(f"{where}: '{{period}}' belongs only in transit aspect texts: {key}")
    if COMPATIBILITY_PAIR.fullmatch(key) and not titles:
        raise TextError(f"{where}: a compatibility text opens with its title line: {key}")


def check_group(sections):
    """Duplicate keys and the alias rules across the databases that one parser reads together."""
    seen = {}
    real = set()
    for section in sections:
        name = alias_parts(section.key)[0] if "=" in section.key else section.key
        if name in seen:
            raise TextError(f"{section.where}: key {name} already at {seen[name]}")
        seen[name] = section.where
        if "=" not in section.key:
            real.add(section.key)
    for section in sections:
        if "=" in section.key:
            target = alias_parts(section.key)[2]
            if target not in real:
                what = "another alias (no chains)" if target in seen else "no section"
                raise TextError(f"{section.where}: alias target {target} is {what}")


def check_paragraphs(sections):
    first = {}
    for section in sections:
        for line in cleaned(section.body):
            if line in first:
                raise TextError(f"{section.where}: paragraph already in {first[line]}: {line[:60]}...")
            first[line] = section.where


def build():
    """Checks every text; returns database file name -> (plain bytes, sections)."""
    result = {}
    by_group = {}
    everything = []
    errors = []
    for database, folder in DATABASES.items():
        group = GROUPS[database]
        files = sorted((TEXTS / folder).glob("*.txt")) if (TEXTS / folder).is_dir() else []
        sections = []
        for path in files:
            sections += read_sections(path, group)
        for section in sections:
            try:
                check_section(section, group)
            except TextError as error:
                errors.append(str(error))
        by_group.setdefault(group, []).extend(sections)
        everything += sections
        plain = BOM + "".join(path.read_bytes().decode("utf-8") for path in files)
        result[database] = (plain.encode("utf-8"), sections)
    if errors:
        raise TextError("\nerror: ".join(errors))
    for sections in by_group.values():
        check_group(sections)
    check_paragraphs(everything)
    return result


def scrambled(data):
    key = KEY * (len(data) // len(KEY) + 1)
    return bytes(b ^ k for b, k in zip(data, key))


def print_stats(result):
    total = 0
    for database, (_, sections) in result.items():
        real = [s for s in sections if "=" not in s.key]
        count = sum(words(cleaned(s.body)) for s in real)
        total += count
        print(f"{database}: {len(real)} sections, {len(sections) - len(real)} aliases, {count} words")
    print(f"all: {total} words")


def main(arguments):
    try:
        result = build()
    except TextError as error:
        sys.exit(f"error: {error}")
    if arguments[:1] == ["--stats"]:
        print_stats(result)
    elif arguments[:1] == ["--check"]:
        stale = [name for name, (plain, _) in result.items()
                 if not (TARGET / name).is_file() or (TARGET / name).read_bytes() != scrambled(plain)]
        if stale:
            sys.exit("not made from the current texts: " + ", ".join(stale)
                     + " (run tools/make_reading_databases.py)")
    elif arguments[:1] == ["--plain"] and len(arguments) == 2:
        folder = Path(arguments[1])
        folder.mkdir(parents=True, exist_ok=True)
        for name, (plain, _) in result.items():
            (folder / name).write_bytes(plain)
    elif not arguments:
        for name, (plain, sections) in result.items():
            stored = scrambled(plain)
            if scrambled(stored) != plain:
                sys.exit(f"{name}: the cipher does not give the plain bytes back")
            (TARGET / name).write_bytes(stored)
            print(f"wrote {TARGET / name} ({len(sections)} sections, {len(stored)} bytes)")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
