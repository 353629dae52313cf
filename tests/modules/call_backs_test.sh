#!/usr/bin/env bash
# The seam between the program and its modules is written down: each module calls back exactly
# the program's functions and data that docs/architecture.md lists for it, one line a module:
#   - `vuelo-window.so`: `machine`, `options`, ...
# A module that starts using another program symbol, or stops using a listed one, fails here.
# Usage: call_backs_test.sh PROGRAM ARCHITECTURE_MD MODULE...
set -euo pipefail
program=$1 doc=$2
shift 2

# Bare names: no parameters, no ABI tags; none of the C library's versioned symbols nor a
# sanitizer's runtime (reserved names, __asan_init and the like).
names() {
    grep -v '@' | sed -E 's/^ *([0-9a-f]+ )?[A-Za-z] //; s/\(.*//; s/\[abi:[a-z0-9]+\]//g' |
        grep -v '^__' | sort -u
}
defined=$(nm -DC --defined-only "$program" | names)
faults=0
for module in "$@"; do
    name=$(basename "$module")
    used=$(nm -uC "$module" | names | comm -12 - <(echo "$defined"))
    line=$(grep -E "^- \`$name\`:" "$doc" || true)
    if [[ -z $line ]]; then
        echo "$doc lists no call-backs for $name"
        faults=$((faults + 1))
        continue
    fi
    listed=$(sed -E 's/^[^:]*://' <<<"$line" | grep -oE '`[^`]+`' | tr -d '`' | sort -u)
    while IFS= read -r symbol; do
        [[ -n $symbol ]] || continue
        echo "$name calls back $symbol, which $doc does not list"
        faults=$((faults + 1))
    done < <(comm -23 <(echo "$used") <(echo "$listed"))
    while IFS= read -r symbol; do
        [[ -n $symbol ]] || continue
        echo "$doc lists $symbol for $name, which it no longer calls"
        faults=$((faults + 1))
    done < <(comm -13 <(echo "$used") <(echo "$listed"))
done
((faults == 0)) || { echo "$faults fault(s) in the modules' call-backs"; exit 1; }
