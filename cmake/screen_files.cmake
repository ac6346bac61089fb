# The one rule that tells a screen file from a logic file; tests/check_layers.sh uses the same
# pattern. A file is a screen when its name (before the extension) ends in _form, _dialog,
# _window or _widget, or has one of them followed by a further word (main_window_menus.cpp).
set(BW_SCREEN_FILE_REGEX "_(form|dialog|window|widget)(_[a-z0-9]+)*$")

function(bw_is_screen_file path out)
  get_filename_component(stem ${path} NAME_WE)
  if(stem MATCHES "${BW_SCREEN_FILE_REGEX}")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
