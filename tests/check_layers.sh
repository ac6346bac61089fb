#!/usr/bin/env bash
# Fails when a lower layer includes a higher one: storage must not include Qt or any other
# src/ folder; show logic must not include QtWidgets.
set -u
src="$1"
status=0
bad=$(grep -rnE '#include\s*[<"](Q|qt)|#include\s*"(data|entries|reference|catalog|ringreports|labels|communication|transfer|app)/' "$src/storage" || true)
if [ -n "$bad" ]; then echo "storage includes a higher layer:"; echo "$bad"; status=1; fi
for d in data entries reference catalog ringreports labels communication transfer; do
  [ -d "$src/$d" ] || continue
  # Screens live beside logic; their files end in _form / _screen / mainwindow / dialog.
  bad=$(grep -lE '#include\s*[<"](QtWidgets|QWidget|QMainWindow|QDialog|QPushButton|QLineEdit)' \
        $(find "$src/$d" -name '*.cpp' -o -name '*.h' | grep -vE '(form|screen|window|dialog|widget)[^/]*$') 2>/dev/null || true)
  if [ -n "$bad" ]; then echo "logic files include widgets:"; echo "$bad"; status=1; fi
done
[ $status -eq 0 ] && echo "layering ok"
exit $status
