#!/usr/bin/env bash
# Fails when a file of a layer includes a header of a higher layer or of a sibling (or climbs
# out of its folder with "../").
#   check-layers.sh SRC_DIR LEVEL...   the levels lowest first, as CMakeLists.txt lists them;
#                                       a level of siblings is one argument, the names joined
#                                       by commas ("screens,board,popups,services")
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 SRC_DIR LEVEL..." >&2
    exit 2
fi
root=$1
shift
declare -A rank
layers=()
i=0
for level in "$@"; do
    IFS=, read -r -a names <<<"$level"
    for layer in "${names[@]}"; do
        rank[$layer]=$i
        layers+=("$layer")
    done
    i=$((i + 1))
done

status=0
for dir in "$root"/*/; do
    name=$(basename "$dir")
    if [ -z "${rank[$name]+set}" ]; then
        echo "$name/ is not a layer: add it to the layers in CMakeLists.txt"
        status=1
    fi
done

for layer in "${layers[@]}"; do
    [ -d "$root/$layer" ] || continue
    while IFS= read -r -d '' file; do
        rel=${file#"$root"/}
        while IFS=: read -r line included; do
            if [[ $included == *../* ]]; then
                echo "$rel:$line: includes $included: name the header from its layer instead"
                status=1
                continue
            fi
            target=${included%%/*}
            if [ "$target" = "$included" ] || [ -z "${rank[$target]+set}" ] ||
                [ "$target" = "$layer" ]; then
                continue
            fi
            if [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
                echo "$rel:$line: includes $included, but $target is above $layer"
                status=1
            elif [ "${rank[$target]}" -eq "${rank[$layer]}" ]; then
                echo "$rel:$line: includes $included, but $target is a sibling of $layer:" \
                    "reach it through an interface of the layer below"
                status=1
            fi
        done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/;T;=;p' "$file" |
            paste -d: - -)
    done < <(find "$root/$layer" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
exit $status
