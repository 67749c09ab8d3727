# Sourced by scripts/setup.sh and scripts/checking_build.sh: what CI's builds from a cold cache add
# to the configuration of a build folder, printed on one line.
#  - Ninja, for a folder not configured yet (a folder keeps the generator it was made with): a
#    suite's sources compile while the libraries it links are still being archived, where make
#    waits for each library first, and two cores stay busy through the chain of levels.
#  - lld links: the suites are a hundred executables, each linking every level's archive with its
#    line tables, and the default linker spends seconds on each.
ci_build_options() {
  local folder="$1" options=()
  if [[ ! -f "$folder/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
    options+=(-G Ninja)
  fi
  if command -v ld.lld >/dev/null; then
    options+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
  fi
  echo "${options[*]}"
}
