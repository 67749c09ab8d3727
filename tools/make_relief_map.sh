#!/bin/sh
# Writes res/maps/world_map4.jpg and world_map4_mini.jpg, the "Relief" background of the
# astro-cartography map: NASA's Blue Marble (public domain) as Debian's marble-qt-data ships it,
# a plate carrée of the whole Earth from longitude -180 at its left edge, 2700 x 1350. The large
# picture is the file itself; the small one, shown until the first calculation, is 675 wide.
# usage: tools/make_relief_map.sh BUILD_FOLDER   (the folder holding bin/make_relief_map)
set -eu
build=${1:?usage: $0 BUILD_FOLDER}
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && apt-get download marble-qt-data >/dev/null)
dpkg -x "$scratch"/marble-qt-data_*.deb "$scratch/x"
source="$scratch/x/usr/share/marble/data/maps/earth/bluemarble/bluemarble.jpg"
mkdir -p "$root/res/maps"
cp "$source" "$root/res/maps/world_map4.jpg"
"$build/bin/make_relief_map" "$source" "$root/res/maps/world_map4_mini.jpg" 675
ls -l "$root/res/maps/world_map4.jpg" "$root/res/maps/world_map4_mini.jpg"
