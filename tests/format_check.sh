#!/usr/bin/env bash
# The tree is formatted as .clang-format says: prints what differs and fails if anything does.
set -euo pipefail
cd "$1"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
echo "${#files[@]} files formatted"
