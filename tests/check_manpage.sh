#!/usr/bin/env bash
# Every command benchwick-cli lists in its --help has an entry in its manual page, so the page
# does not fall behind the program. Usage: check_manpage.sh BENCHWICK-CLI MANPAGE
set -u
cli="$1"
page="$2"
status=0
commands=$("$cli" --help | sed -n '/^commands:/,/^$/p' | sed -nE 's/^  ([a-z][a-z0-9-]*) .*/\1/p')
if [ -z "$commands" ]; then
  echo "no commands found in: $cli --help"
  exit 1
fi
for c in $commands; do
  # An entry is a .TP tag line that starts with the command's name in bold.
  if ! grep -qE "^\.B(I|R)? \\\\?\"?$c( |\\\\|\"|$)" "$page"; then
    echo "$page has no entry for the command \"$c\""
    status=1
  fi
done
[ $status -eq 0 ] && echo "manual page lists every command"
exit $status
