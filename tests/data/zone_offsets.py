#!/usr/bin/env python3
"""Prints tzdata's UTC offsets of civil moments, one line each: id,yyyy-mm-dd,hh:mm:ss,seconds.

For every zone id: fixed moments from 1900 to 2100 in winter and summer, and moments just before,
inside and just after a few of the zone's own transitions (skipped and doubled civil times take
the offset in force before the transition, as zoneinfo's fold=0 does). Moments before a zone's
first transition (local mean time) are left out.
"""
import datetime as dt
import zoneinfo

UTC = dt.timezone.utc
FIXED = [(y, m) for y in (1905, 1921, 1937, 1943, 1952, 1968, 1975, 1988, 1996, 2007, 2016, 2030, 2075, 2100)
         for m in (1, 7)]


def offset_at(zone, instant):
    return instant.astimezone(zone).utcoffset()


def transitions(zone, start, end, step=dt.timedelta(days=20)):
    found = []
    t, before = start, offset_at(zone, start)
    while t < end:
        nxt = t + step
        after = offset_at(zone, nxt)
        if after != before:
            lo, hi = t, nxt
            while hi - lo > dt.timedelta(seconds=1):
                mid = lo + (hi - lo) / 2
                if offset_at(zone, mid) == before:
                    lo = mid
                else:
                    hi = mid
            found.append((hi, before, offset_at(zone, hi)))
        t, before = nxt, after
    return found


def civil(zone, naive):
    moment = naive.replace(tzinfo=zone, fold=0)
    return moment.utcoffset()


def main():
    for zone_id in sorted(zoneinfo.available_timezones()):
        zone = zoneinfo.ZoneInfo(zone_id)
        changes = transitions(zone, dt.datetime(1850, 1, 1, tzinfo=UTC), dt.datetime(2101, 1, 1, tzinfo=UTC))
        first = changes[0][0].replace(tzinfo=None) + dt.timedelta(days=2) if changes else dt.datetime(1850, 1, 1)
        moments = [dt.datetime(y, m, 15, 12, 0, 0) for y, m in FIXED]
        picks = [c for c in changes if c[0].year < 1970][1:3] + [c for c in changes if c[0].year >= 1970][:2]
        for instant, before, after in picks:
            local = instant.replace(tzinfo=None)
            moments.append(local + before - dt.timedelta(minutes=30))
            moments.append(local + (before + after) / 2)
            moments.append(local + max(before, after) + dt.timedelta(minutes=30))
        for m in moments:
            if m < first or m.year > 2100:
                continue
            seconds = int(civil(zone, m).total_seconds())
            print(f"{zone_id},{m:%Y-%m-%d},{m:%H:%M:%S},{seconds}")


if __name__ == "__main__":
    main()
