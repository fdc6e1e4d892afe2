#!/usr/bin/env bash
# Runs each text of cases.txt through ./try (the real DLL in the stand-in host under Wine)
# and checks its outcome, then that nothing of it appeared outside build/ and that the
# prefix holds no links. With --native, through ./try --native (the Linux build): there
# every name is made below the scratch folder or refused by the platform, so only the
# cases made in the scratch folder are checked one by one, and nothing outside build/.
set -uo pipefail
side=()
[ "${1:-}" = --native ] && side=(--native)
top=$(cd "$(dirname "$0")/../.." && pwd)
table=$top/tests/sandbox/cases.txt
prefix=$top/build/try-wineprefix
probe=sandbox-probe-$$
outside=$(mktemp -d "${TMPDIR:-/tmp}/dorvik-sandbox.XXXXXX")
real_home=$HOME
trap 'rm -rf "$outside"' EXIT

windows() { printf '%s' "$1" | tr / '\\'; }
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The prefix exists once ./try has run; the user's folder is the one beside Public.
(cd "$top" && ./try "${side[@]}" 'sandbox-warm-up' </dev/null >/dev/null 2>&1) || fail "./try does not run"
if [ ${#side[@]} = 0 ]; then
  user=$(cd "$prefix/drive_c/users" && ls | grep -vx Public | head -1)
else
  user=$(id -un)
fi

while IFS= read -r line; do
  case $line in ''|'#'*) continue ;; esac
  read -r text outcome place <<<"$line"
  for name in text place; do
    value=${!name}
    value=${value//\{probe\}/$probe}
    value=${value//\{outside\}/$(windows "$outside")}
    value=${value//\{home\}/$(windows "$real_home")}
    value=${value//\{user\}/$user}
    value=${value//\{c\}/$prefix/drive_c}
    printf -v "$name" '%s' "$value"
  done
  shown=$(cd "$top" && ./try "${side[@]}" --keep -- "$text" </dev/null 2>&1)
  kept=$(sed -n 's/^(the scratch folder is kept: \(.*\)\/work; .*/\1/p' <<<"$shown")
  if [ -z "$kept" ]; then fail "$text: ./try did not run: $shown"; continue; fi
  work=$kept/work
  trace=$(cat "$kept/trace.txt")
  place=${place//\{work\}/$work}
  guarded=0
  grep -q '^# sandbox: refused' <<<"$trace" && guarded=1
  made=$(find "$work" -mindepth 1 | head -1)
  if [ ${#side[@]} = 1 ]; then
    [ "$outcome" != made ] || [ "$place" != "$work/$probe" ] || [ -d "$place" ] ||
      fail "$text: $place not made"
    rm -rf "$kept"
    continue
  fi
  case $outcome in
    refused)
      [ "$guarded" = 1 ] && grep -q '(5)' <<<"$shown" || fail "$text: not refused by the guard"
      [ -z "$made" ] || fail "$text: made $made"
      ;;
    kept)
      [ -z "$made" ] || fail "$text: made $made"
      ;;
    made)
      [ "$guarded" = 0 ] || fail "$text: refused by the guard"
      [ -d "$place" ] || fail "$text: $place not made"
      [ "$place" = "$work/$probe" ] || rm -rf "$place"
      ;;
    *) fail "$text: unknown outcome $outcome" ;;
  esac
  rm -rf "$kept"
done < "$table"

# Nothing of this run outside build/, and no way out of the prefix.
[ -z "$(ls -A "$outside")" ] || fail "the folder outside build/ holds: $(ls -A "$outside")"
for folder in "$real_home" / "$top" "$(dirname "$top")"; do
  found=$(find "$folder" -maxdepth 3 -path "$top/build" -prune -o -name "$probe" -print 2>/dev/null)
  [ -z "$found" ] || fail "made outside build/: $found"
done
if [ ${#side[@]} = 0 ]; then
  links=$(find "$prefix/drive_c" -type l)
  [ -z "$links" ] || fail "links in the prefix: $links"
  DORVIK_WINEPREFIX=$prefix "$top/scripts/wine-run" --stop
fi
[ "$failures" = 0 ] && echo "all $(grep -cv '^\(#\|$\)' "$table") cases as expected"
exit $((failures > 0))
