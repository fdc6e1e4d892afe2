#!/usr/bin/env bash
# The archive as a user gets it: made by CPack from the win32 build, unpacked into an
# empty folder, it holds exactly the files below, the same bytes as the build's DLL and
# the sources' text files (whose line ends are CRLF), and the DLL from it runs a scenario
# under Wine with each of its language files.
#
#   check_archive.sh BUILD ARCHIVE   BUILD the win32 build folder, ARCHIVE the file name
set -euo pipefail
build=$(cd "$1" && pwd)
archive=$2
top=$(cd "$(dirname "$0")/../.." && pwd)

# What the archive holds; folders end with a slash.
expected="Dorvik/
Dorvik/dorvik.dll
Dorvik/dorvikEng.hlf
Dorvik/dorvikEng.lng
Dorvik/dorvikRus.hlf
Dorvik/dorvikRus.lng
Dorvik/readme.txt
Dorvik/readme_ru.txt
dorvik.exe"
text_files="dorvikEng.hlf dorvikEng.lng dorvikRus.hlf dorvikRus.lng readme.txt readme_ru.txt"
scenario='example-shot-range'

scratch=$(mktemp -d "${TMPDIR:-/tmp}/dorvik-archive.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# The package target runs this same configuration after building everything.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; exit 1; }
[ -f "$scratch/out/$archive" ] || { fail "no $archive; CPack made: $(ls "$scratch/out")"; exit 1; }

mkdir "$scratch/unpacked"
(cd "$scratch/unpacked" && cmake -E tar xf "$scratch/out/$archive")
actual=$(cd "$scratch/unpacked" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \) |
         LC_ALL=C sort)
[ "$actual" = "$expected" ] || fail "the archive holds:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

folder=$scratch/unpacked/Dorvik
cmp -s "$build/dorvik.dll" "$folder/dorvik.dll" || fail "dorvik.dll is not the build's"
cmp -s "$build/console/dorvik.exe" "$scratch/unpacked/dorvik.exe" || fail "dorvik.exe is not the build's"
for name in $text_files; do
  [ -f "$folder/$name" ] || continue
  cmp -s "$top/lang/$name" "$folder/$name" || fail "$name differs from lang/$name"
  # Every line ends with CR LF, the last one included.
  last=$(tail -c 1 "$folder/$name" | od -An -tx1 | tr -d ' ')
  if LC_ALL=C grep -qv $'\r$' "$folder/$name" || [ "$last" != 0a ]; then
    fail "$name has a line that does not end with CR LF"
  fi
done

# The scenario runner takes a build folder: here one whose DLL is the archive's.
if [ -f "$folder/dorvik.dll" ]; then
  mkdir "$scratch/build"
  ln -s "$folder/dorvik.dll" "$scratch/build/dorvik.dll"
  ln -s "$build/testhost" "$scratch/build/testhost"
  for lang in dorvikEng.lng dorvikRus.lng; do
    if ! "$build/tests/scenarios/machine/run_scenarios" --side wine --build "$scratch/build" \
           --lang "$folder/$lang" --only "$scenario" >"$scratch/run.log" 2>&1; then
      fail "the scenario with $lang:"
      cat "$scratch/run.log"
    fi
  done
fi

[ $status = 0 ] &&
  echo "$archive: $(echo "$expected" | wc -l) entries as listed; the scenario passed in both languages"
exit $status
