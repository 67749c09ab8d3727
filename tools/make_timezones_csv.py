#!/usr/bin/env python3
"""Writes res/timezones.csv from the system tzdata (Python's zoneinfo), the tzdata the program reads.

One row per zone id of tzdata.zi: id, the zone's offset on 1 January 2026 as "UTC+hh:mm", and an
offset in hours. The program reads the third field only when the zone's offset lies beyond +-13
hours, so for zones that ever go that far (from 1800 to 2100, local mean time included) it holds
that offset, to the second; the script checks that every such zone has a single one. For all other
zones it is the 2026 offset.
"""
import datetime as dt
import os
import sys
import zoneinfo
from pathlib import Path
from zoneinfo import _zoneinfo

EXTREME_SECONDS = 13 * 3600
UTC = dt.timezone.utc
START = dt.datetime(1800, 1, 1, tzinfo=UTC)
END = dt.datetime(2101, 1, 1, tzinfo=UTC)
REFERENCE = dt.datetime(2026, 1, 1, 12, tzinfo=UTC)


def zone_ids(folder):
    ids = set()
    with open(os.path.join(folder, "tzdata.zi"), encoding="utf-8") as lines:
        for line in lines:
            fields = line.split()
            if fields and fields[0] == "Z":
                ids.add(fields[1])
            elif fields and fields[0] == "L":
                ids.add(fields[2])
    return sorted(ids)


def offsets_from_1800(zone_id, zone):
    """Every offset (seconds) the zone takes from 1800 to 2100: the one in force in 1800, the one
    after each recorded change in that span, and both offsets of the closing rule, which holds
    every year after the last recorded change."""
    seconds = lambda instant: int(instant.astimezone(zone).utcoffset().total_seconds())
    reader = _zoneinfo.ZoneInfo.no_cache(zone_id)
    seen = {seconds(START)}
    for t in reader._trans_utc:
        instant = dt.datetime.fromtimestamp(t, UTC)
        if START < instant < END:
            seen.add(seconds(instant))
    rule = reader._tz_after
    if isinstance(rule, _zoneinfo._TZStr):
        seen.update(int(info.utcoff.total_seconds()) for info in (rule.std, rule.dst))
    else:
        seen.add(int(rule.utcoff.total_seconds()))
    return seen


def label(seconds):
    sign = "+" if seconds >= 0 else "-"
    minutes = round(abs(seconds) / 60)
    return f"UTC{sign}{minutes // 60:02d}:{minutes % 60:02d}"


def main(target):
    rows = []
    for zone_id in zone_ids(os.environ.get("TZDIR") or "/usr/share/zoneinfo"):
        zone = zoneinfo.ZoneInfo(zone_id)
        reference = int(REFERENCE.astimezone(zone).utcoffset().total_seconds())
        extreme = {s for s in offsets_from_1800(zone_id, zone) if abs(s) > EXTREME_SECONDS}
        if len(extreme) > 1:
            sys.exit(f"{zone_id} has several offsets beyond 13 h: {sorted(extreme)}")
        seconds = extreme.pop() if extreme else reference
        # Ten significant digits keep the second through the program's float.
        rows.append(f"{zone_id},{label(reference)},{seconds / 3600:.10g}\n")
    Path(target).write_text("".join(rows), encoding="utf-8")
    print(f"wrote {len(rows)} zones to {target}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parent.parent / "res" / "timezones.csv"))
