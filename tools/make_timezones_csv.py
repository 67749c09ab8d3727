#!/usr/bin/env python3
"""Writes res/timezones.csv from the system tzdata (Python's zoneinfo).

One row per zone id: id, the zone's offset on 1 January 2026 as "UTC+hh:mm", and an offset in
hours. The program reads the third field only when the zone's offset lies beyond +-13 hours, so
for zones that ever go that far (from 1900 to 2100) it holds that extreme offset; the script
checks that every such zone has a single one. For all other zones it is the 2026 offset.
"""
import datetime as dt
import sys
import zoneinfo
from pathlib import Path

EXTREME_HOURS = 13
REFERENCE = dt.datetime(2026, 1, 1, 12, tzinfo=dt.timezone.utc)


def offsets_since_1900(zone):
    """Every offset the zone takes between 1900 and 2100, sampled every 6 hours around transitions."""
    seen = set()
    moment = dt.datetime(1900, 1, 1, tzinfo=dt.timezone.utc)
    end = dt.datetime(2100, 12, 31, tzinfo=dt.timezone.utc)
    step = dt.timedelta(hours=6)
    while moment < end:
        seen.add(moment.astimezone(zone).utcoffset().total_seconds() / 3600)
        moment += step
    return seen


def label(hours):
    sign = "+" if hours >= 0 else "-"
    minutes = round(abs(hours) * 60)
    return f"UTC{sign}{minutes // 60:02d}:{minutes % 60:02d}"


def main(target):
    rows = []
    for zone_id in sorted(zoneinfo.available_timezones()):
        zone = zoneinfo.ZoneInfo(zone_id)
        reference = REFERENCE.astimezone(zone).utcoffset().total_seconds() / 3600
        extreme = {h for h in offsets_since_1900(zone) if abs(h) > EXTREME_HOURS}
        if len(extreme) > 1:
            sys.exit(f"{zone_id} has several offsets beyond {EXTREME_HOURS} h: {sorted(extreme)}")
        hours = extreme.pop() if extreme else reference
        rows.append(f"{zone_id},{label(reference)},{hours:g}\n")
    Path(target).write_text("".join(rows), encoding="utf-8")
    print(f"wrote {len(rows)} zones to {target}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parent.parent / "res" / "timezones.csv"))
