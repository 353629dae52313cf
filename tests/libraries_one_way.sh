#!/usr/bin/env bash
# The static libraries link one way: no library uses, directly or through others, a symbol of a
# library that uses one of its own. A library uses another when it leaves undefined a symbol the
# other defines strongly (inline and template code, defined weakly in many, counts for none).
# Fails naming the libraries of each circle.
# Usage: libraries_one_way.sh LIBRARY.a...
set -euo pipefail
symbols=$(mktemp -d)
trap 'rm -rf "$symbols"' EXIT

for library in "$@"; do
    name=$(basename "$library" .a)
    name=${name#lib}
    nm -g --defined-only "$library" | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' |
        sort -u >"$symbols/$name.defined"
    nm -g --undefined-only "$library" | awk '{ print $NF }' | sort -u >"$symbols/$name.undefined"
done

edges=()
for user in "$symbols"/*.undefined; do
    for used in "$symbols"/*.defined; do
        from=$(basename "$user" .undefined) to=$(basename "$used" .defined)
        if [[ $from != "$to" && -n $(comm -12 "$user" "$used") ]]; then
            edges+=("$from $to")
        fi
    done
done

# tsort names the members of each circle it meets on standard error.
circles=$(printf '%s\n' "${edges[@]}" | tsort 2>&1 >/dev/null || true)
if [[ -n $circles ]]; then
    echo "the libraries link in a circle:"
    sed -n 's/^tsort: //p' <<<"$circles" | grep -v 'input contains a loop'
    exit 1
fi
