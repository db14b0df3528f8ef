#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) on the C++ files changed since BASE, with the
# compile commands of the asan build (configure it first: cmake --preset asan). Fails when a
# check finds something or a file does not compile.
#   [TIDY_JOBS=N] [TIDY_BUILD=DIR] scripts/tidy.sh [BASE]
# BASE is any commit git understands; by default the merge-base of HEAD with the last tag
# before it, else HEAD~1, else (a clone of one commit) every file. Changes not yet committed
# count too. A changed header of src/ is
# checked through its own tiny source of the header check (build/asan/header-check/);
# another changed header through the sources that include it. Files that no build of the
# asan preset compiles (the fuzz targets, built only by clang) are left out, with a note.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TIDY_BUILD:-build/asan}
jobs=${TIDY_JOBS:-$(nproc)}
db="$build/compile_commands.json"
if [ ! -f "$db" ]; then
    echo "tidy.sh: $db is missing: configure the asan preset first (cmake --preset asan)" >&2
    exit 2
fi
tidy=$(command -v clang-tidy || command -v clang-tidy-14 || true)
if [ -z "$tidy" ]; then
    echo "tidy.sh: clang-tidy is missing: scripts/setup.sh installs it" >&2
    exit 2
fi

if [ $# -ge 1 ]; then
    base=$1
elif tag=$(git describe --tags --abbrev=0 HEAD 2>/dev/null); then
    base=$(git merge-base HEAD "$tag")
elif git rev-parse -q --verify HEAD~1 >/dev/null; then
    base=HEAD~1
else
    # A clone of one commit without tags: nothing to compare with, so every file is checked.
    base=""
fi
if [ -n "$base" ] && ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
    echo "tidy.sh: $base is not a commit" >&2
    exit 2
fi

# The sources the compile database holds, as absolute paths.
mapfile -t known < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    print(entry["file"])
' "$db" | sort -u)
declare -A inDb
for file in "${known[@]}"; do
    inDb[$file]=1
done

root=$PWD
targets=()
skipped=()
while IFS= read -r -d '' rel; do
    [ -f "$rel" ] || continue
    abs="$root/$rel"
    case "$rel" in
    *.cpp)
        if [ -n "${inDb[$abs]+set}" ]; then
            targets+=("$abs")
        else
            skipped+=("$rel")
        fi
        ;;
    src/*.h)
        check="$root/$build/header-check/${rel#src/}.cpp"
        if [ -n "${inDb[$check]+set}" ]; then
            targets+=("$check")
        else
            skipped+=("$rel")
        fi
        ;;
    *.h)
        name=$(basename "$rel")
        found=0
        for file in "${known[@]}"; do
            if grep -qE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*/)?$name\"" "$file" 2>/dev/null; then
                targets+=("$file")
                found=1
            fi
        done
        [ $found -eq 1 ] || skipped+=("$rel")
        ;;
    esac
done < <(if [ -n "$base" ]; then
    git diff -z --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h'
else
    git ls-files -z -- '*.cpp' '*.h'
fi)

for rel in "${skipped[@]}"; do
    echo "tidy.sh: $rel is not compiled by $build: not checked"
done
since="since $(git rev-parse --short "${base:-HEAD}")"
[ -n "$base" ] || since="(no earlier commit to compare with: all of them)"
if [ ${#targets[@]} -eq 0 ]; then
    echo "tidy.sh: no changed C++ file to check $since"
    exit 0
fi
mapfile -t targets < <(printf '%s\n' "${targets[@]}" | sort -u)
echo "tidy.sh: checking ${#targets[@]} file(s) $since"
# Each file's findings are printed together; any finding or compile error fails the run.
# The build's -Werror would make clang's own warnings errors that no check list can leave
# out: the build's compiler judges those.
# The count of warnings in headers outside the project that clang-tidy prints for every file
# is left out.
tidy_one() {
    local out status=0
    out=$("$TIDY" --quiet -p "$BUILD" --extra-arg=-Wno-error "$1" 2>&1) || status=$?
    printf '%s\n' "$out" | grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' || true
    return $status
}
export -f tidy_one
export TIDY="$tidy" BUILD="$build"
printf '%s\0' "${targets[@]}" | xargs -0 -n 1 -P "$jobs" bash -c 'tidy_one "$1"' _
echo "tidy.sh: no findings"
