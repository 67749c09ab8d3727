#!/usr/bin/env python3
"""Writes the reading texts of the large point families into tools/texts/.

Most reading texts are written one by one. One family is still the product of short lists: every
partner point against every point with the nodes, Lilith and the two angles (125 pairs, five
aspects each). Its sections are composed here from notes written once per point and per aspect. Every sentence takes something from both points
it speaks of, so no sentence stands in two sections, and each slot has several wordings, picked by
the pair, so the sections of a family do not open alike.

The composed files are ordinary text files of tools/texts/, read and checked like the others by
tools/make_reading_databases.py; run this script after editing a note, then that one.

usage: compose_reading_texts.py      write the composed files
"""
from pathlib import Path

from reading_notes import SYNASTRY_ASPECTS, SYNASTRY_POINTS

TEXTS = Path(__file__).resolve().parent / "texts"
PLANETS = ["sun", "moon", "mercury", "venus", "mars", "jupiter", "saturn", "uranus", "neptune", "pluto"]
EXTRAS = ["lilith", "ascendingnode", "descendingnode"]
ANGLES = ["midheaven", "ascendant"]
ASPECTS = ["conjunct", "sextile", "square", "trine", "opposite"]
ASPECT_WORDS = {"conjunct": "conjunct", "sextile": "sextile", "square": "square", "trine": "trine",
                "opposite": "opposite"}


def header_name(key):
    return {"ascendingnode": "ascending node", "descendingnode": "descending node"}.get(key, key)


def capital(text):
    return text[:1].upper() + text[1:]


def pick(choices, *indices):
    """One of the wordings, chosen by the points so that neighbours differ."""
    weights = (1, 5, 7, 11)
    return choices[sum(w * i for w, i in zip(weights, indices)) % len(choices)]


def fill(template, **phrases):
    text = template.format(**phrases)
    # A sentence may open with a phrase: its first letter is a capital.
    return ". ".join(capital(part) for part in text.split(". "))


def own(point, person):
    """The notes of a point, with the pronouns of one person ("you" or "they")."""
    words = {"you": {"p": "your", "s": "you", "o": "you", "r": "yourself"},
             "they": {"p": "their", "s": "they", "o": "them", "r": "themselves"}}[person]
    return {name: value.format(**words) if isinstance(value, str) else value for name, value in point.items()}


def section(key, title, sentences):
    body = " ".join(capital(s) for s in sentences)
    return f"### {key}\n<#title>{title}</#title>\n{body}\n"


# Synastry: your point (first) meets your partner's point (second).

def synastry_points():
    return PLANETS + EXTRAS + ANGLES


def pair_phrases(first, second, a, b):
    """The phrases of a synastry pair; two like points name what their likeness brings, so that
    a sentence does not list the same gift or risk twice."""
    same = first == second
    return dict(A=a["name"], B=b["name"], At=a["theme"], Bt=b["theme"], Ao=a["offer"], Bo=b["offer"],
                Af=a["felt"], Bf=b["felt"], Ag=a["gift"], Bg=b["gift2"] if same else b["gift"],
                Ar=a["risk"], Br=b["risk2"] if same else b["risk"], Aa=a["advice"], Ba=b["advice"])


def synastry_text(first, second, aspect):
    order = synastry_points()
    i, j, k = order.index(first), order.index(second), ASPECTS.index(aspect)
    a = own(SYNASTRY_POINTS[first], "you")
    b = own(SYNASTRY_POINTS[second], "they")
    slots = SYNASTRY_ASPECTS[aspect]
    phrases = pair_phrases(first, second, a, b)
    sentences = [fill(pick(slots[slot], i, j, k, n), **phrases)
                 for n, slot in enumerate(("open", "yours", "theirs", "balance", "advice"))]
    title = f"Your {a['name']} {ASPECT_WORDS[aspect]} your partner's {b['name']}"
    return section(f"synastry; {header_name(first)} @ {header_name(second)}; {aspect}", title, sentences)


def normalised(key):
    """A key as the readings compare it: no blanks, lower case, no leading "###"."""
    return "".join(key.split()).lower().removeprefix("###")


def written_by_hand(path):
    """The keys a hand-written file defines, aliases included."""
    return {normalised(line.partition(":=")[0]) for line in path.read_text(encoding="utf-8").splitlines()
            if line.startswith("###")}


def write(path, sections):
    path.write_text("".join(sections), encoding="utf-8")
    print(f"wrote {path.relative_to(TEXTS.parent.parent)} ({len(sections)} sections)")


def main():
    points = synastry_points()
    planets = set(PLANETS)
    # Contacts written by hand live in the files named here; the composer writes only the others.
    by_hand = set().union(*(written_by_hand(TEXTS / "synastry" / name) for name in (
        "17-contacts-with-lilith.txt", "18-contacts-with-the-midheaven.txt",
        "19-contacts-with-the-ascendant.txt", "22-contacts-with-the-nodes.txt")))
    write(TEXTS / "synastry" / "20-points-and-angles.txt",
          [synastry_text(a, b, k) for a in points for b in points if not (a in planets and b in planets)
           for k in ASPECTS
           if normalised(f"synastry; {header_name(a)} @ {header_name(b)}; {k}") not in by_hand])


if __name__ == "__main__":
    main()
