#!/usr/bin/env python3
"""Prints tzdata's UTC offsets of civil moments, read with Python's zoneinfo, for every zone id
the program accepts (the zones and links of tzdata.zi). One block per zone:

  Z <id>
  G <seconds>*<count> ...   the 1st and 15th of every month at 12:00, 1800-01-01 to 2100-12-15,
                            in order, as runs of equal offsets
  T <yyyymmddhhmmss>=<seconds> ...
                            around every offset change from 1800 to 2100: an hour before the
                            doubled or skipped civil times, their last second before, one moment
                            inside, their first second after, and an hour after

Civil times that are doubled or skipped take fold=0: the earlier instant of a doubled time, the
offset before the change for a skipped one.
"""
import datetime as dt
import os
import sys
import zoneinfo
from zoneinfo import _zoneinfo

UTC = dt.timezone.utc
FIRST_YEAR, LAST_YEAR = 1800, 2100
START = dt.datetime(FIRST_YEAR, 1, 1, tzinfo=UTC)
END = dt.datetime(LAST_YEAR + 1, 1, 1, tzinfo=UTC)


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


def offset_at(zone, instant):
    return instant.astimezone(zone).utcoffset()


def changes(zone_id, zone):
    """Instants (UTC) at which the offset changes, with the offsets before and after."""
    reader = _zoneinfo.ZoneInfo.no_cache(zone_id)
    instants = [dt.datetime.fromtimestamp(t, UTC) for t in reader._trans_utc]
    # After the last recorded change the zone's closing POSIX rule holds (zoneinfo's reading).
    rule = reader._tz_after
    if isinstance(rule, _zoneinfo._TZStr):
        first = max([FIRST_YEAR] + [t.year for t in instants])
        for year in range(first, LAST_YEAR + 1):
            start, end = rule.transitions(year)
            for seconds in (start - rule.std.utcoff.total_seconds(), end - rule.dst.utcoff.total_seconds()):
                instant = dt.datetime.fromtimestamp(seconds, UTC)
                if offset_at(zone, instant - dt.timedelta(seconds=1)) == offset_at(zone, instant):
                    sys.exit(f"{zone_id}: no change at {instant} of the zone's rule")
                instants.append(instant)
    found = []
    for instant in sorted(set(t for t in instants if START < t < END)):
        before = offset_at(zone, instant - dt.timedelta(seconds=1))
        after = offset_at(zone, instant)
        if before != after:
            found.append((instant, before, after))
    return found


def civil_offset(zone, naive):
    # A naive date-time has fold=0.
    return int(zone.utcoffset(naive).total_seconds())


def grid(zone):
    runs = []
    offset_of, moment = zone.utcoffset, dt.datetime
    previous, count = None, 0
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        for month in range(1, 13):
            for day in (1, 15):
                offset = offset_of(moment(year, month, day, 12))
                if offset == previous:
                    count += 1
                    continue
                if count:
                    runs.append(f"{int(previous.total_seconds())}*{count}")
                previous, count = offset, 1
    runs.append(f"{int(previous.total_seconds())}*{count}")
    return " ".join(runs)


def around_changes(zone_id, zone):
    moments = []
    hour, second = dt.timedelta(hours=1), dt.timedelta(seconds=1)
    for instant, before, after in changes(zone_id, zone):
        local = instant.replace(tzinfo=None)
        low, high = local + min(before, after), local + max(before, after)
        for m in (low - hour, low - second, low + (high - low) / 2, high, high + hour):
            m = m.replace(microsecond=0)
            if FIRST_YEAR <= m.year <= LAST_YEAR:
                moments.append(f"{m:%Y%m%d%H%M%S}={civil_offset(zone, m)}")
    return " ".join(moments)


def main():
    folder = os.environ.get("TZDIR") or "/usr/share/zoneinfo"
    out = sys.stdout
    for zone_id in zone_ids(folder):
        zone = zoneinfo.ZoneInfo(zone_id)
        out.write(f"Z {zone_id}\nG {grid(zone)}\nT {around_changes(zone_id, zone)}\n")


if __name__ == "__main__":
    main()
