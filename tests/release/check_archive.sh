#!/usr/bin/env bash
# The archive as a user gets it: made by CPack from the win32 build, unpacked into an
# empty folder, it holds exactly the files below, the same bytes as the build's DLL and
# the sources' text files (whose line ends are CRLF), the console program's manual beside
# it (for users, with no word of the tests), both readmes name that program and its
# manual, its --help ends by naming the manual,
# and the DLL from it runs a scenario under Wine with each of its language files.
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
dorvik.exe
dorvik.txt"
text_files="dorvikEng.hlf dorvikEng.lng dorvikRus.hlf dorvikRus.lng readme.txt readme_ru.txt"
scenario='example-shot-range'

scratch=$(mktemp -d "${TMPDIR:-/tmp}/dorvik-archive.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
# Every line of a text file ends with CR LF, the last one included.
crlf_only() {
  local last
  last=$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')
  ! LC_ALL=C grep -qv $'\r$' "$1" && [ "$last" = 0a ]
}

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
  crlf_only "$folder/$name" || fail "$name has a line that does not end with CR LF"
done

# The manual beside dorvik.exe: docs/console.md with CR LF line ends, for its users: no
# word of the tests, their machines or their hooks, which docs/console_tests.md keeps.
manual=$scratch/unpacked/dorvik.txt
if [ -f "$manual" ]; then
  crlf_only "$manual" || fail "dorvik.txt has a line that does not end with CR LF"
  cmp -s <(tr -d '\r' <"$manual") "$top/docs/console.md" || fail "dorvik.txt is not docs/console.md"
  testing=$(LC_ALL=C grep -niE '\btest|DORVIK_(TEST|POSIX)|\bwine\b|linux|preset|build/|console_tests' "$manual" || true)
  [ -z "$testing" ] || fail "dorvik.txt speaks of the tests:"$'\n'"$testing"
fi

# Each readme names the program and its manual (the Russian one in code page 866, whose
# letters these names do not need).
for name in readme.txt readme_ru.txt; do
  for mention in dorvik.exe dorvik.txt "dorvik --help"; do
    LC_ALL=C grep -qF "$mention" "$folder/$name" || fail "$name does not name $mention"
  done
done

# The archive's program says where to read more, last.
if [ -f "$scratch/unpacked/dorvik.exe" ]; then
  help_end=$("$top/scripts/wine-run" "$scratch/unpacked/dorvik.exe" --help </dev/null | tail -n 1 | tr -d '\r')
  case $help_end in
    *dorvik.txt*) ;;
    *) fail "dorvik --help ends with \"$help_end\", not where to read more" ;;
  esac
fi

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
