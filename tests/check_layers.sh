#!/usr/bin/env bash
# Checks the folder order of src/: storage -> data -> output -> subsystem folders -> app.
# A folder may include only folders before it (subsystem folders never include a sibling);
# storage includes no Qt at all; logic files (not screens, by the rule in
# cmake/screen_files.cmake) include no QtWidgets or QtPrintSupport header.
set -u
src="$1"
status=0
# Keep in step with BW_SCREEN_FILE_REGEX in cmake/screen_files.cmake.
screen_re='_(form|dialog|window|widget)(_[a-z0-9]+)*$'
subsystems="entries reference catalog ringreports labels communication transfer tools"
allowed_for() {
  case "$1" in
    storage) echo "storage" ;;
    data) echo "storage data" ;;
    output) echo "storage data output" ;;
    app) echo "storage data output $subsystems app" ;;
    *) echo "storage data output $1" ;;
  esac
}
widget_headers='Q(Widget|MainWindow|Dialog|MessageBox|PushButton|LineEdit|Label|ComboBox|CheckBox|Application|Abstract(Button|ItemView|ScrollArea)|Action|Menu|MenuBar|ToolBar|StatusBar|Layout|[HV]BoxLayout|GridLayout|FormLayout|TabWidget|TableView|TreeView|ListWidget|ListView|TextEdit|PlainTextEdit|SpinBox|DateEdit|ProgressBar|Printer|PrintDialog|PrintPreviewDialog|PrintPreviewWidget|PageSetupDialog|FileDialog|InputDialog|Splitter|GroupBox|RadioButton|ScrollArea|Style|ToolButton|CalendarWidget|Frame|HeaderView|Shortcut|ButtonGroup|StackedWidget|Completer)'
for dir in "$src"/*/; do
  d=$(basename "$dir")
  allowed=$(allowed_for "$d")
  while IFS= read -r f; do
    [ -n "$f" ] || continue
    stem=$(basename "$f"); stem=${stem%%.*}
    while IFS= read -r inc; do
      [ -n "$inc" ] || continue
      target=${inc%%/*}
      [ -d "$src/$target" ] || continue
      case " $allowed " in
        *" $target "*) ;;
        *) echo "$f includes $inc: $d may use only: $allowed"; status=1 ;;
      esac
    done < <(sed -nE 's/^\s*#\s*include\s*"([^"]+)".*/\1/p' "$f")
    if [ "$d" = storage ] && grep -qE '^\s*#\s*include\s*<(Q|qt)' "$f"; then
      echo "$f: the table engine includes Qt"; status=1
    fi
    if [ "$d" != storage ] && [ "$d" != app ] && ! [[ "$stem" =~ $screen_re ]]; then
      if grep -qE "^\s*#\s*include\s*<(QtWidgets/|QtPrintSupport/|$widget_headers>)" "$f"; then
        echo "$f: a logic file includes a widget or printer header"; status=1
      fi
    fi
  done < <(find "$dir" -name '*.cpp' -o -name '*.h')
done
[ $status -eq 0 ] && echo "layering ok"
exit $status
