# Writes the game's desktop entry (freedesktop Desktop Entry 1.4) into the
# game folder: it starts the launcher of that folder, in that folder, with the
# folder's icon. Used by AssembleGame.cmake, or alone with
# cmake -DOUT=<game folder> -P DesktopEntry.cmake. OUT must be absolute.
# With EXEC (the installed command's absolute path) and ENTRY (the file to
# write) it writes the installed entry instead, for share/applications/: it
# starts EXEC and names the icon by its theme name.
set(_entry "${OUT}/dorsaquell.desktop")
set(_icon "${OUT}/dorsaquell.png")
if(EXEC)
  set(_entry "${ENTRY}")
endif()

if("${OUT}${EXEC}" MATCHES "[\n\r\t]")
  message(WARNING "no desktop entry: the game folder's name holds a line break or a tab")
  return()
endif()

# A string value: a backslash is written as two.
function(_desktop_string out value)
  string(REPLACE [[\]] [[\\]] value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# One argument of the Exec key: quoted, with '"', '`', '$' and '\' escaped
# by a backslash and '%' doubled, then escaped once more as a string value.
function(_desktop_exec_arg out value)
  string(REPLACE [[\]] [[\\]] value "${value}")
  string(REPLACE [["]] [[\"]] value "${value}")
  string(REPLACE [[`]] [[\`]] value "${value}")
  string(REPLACE [[$]] [[\$]] value "${value}")
  string(REPLACE [[%]] [[%%]] value "${value}")
  _desktop_string(value "\"${value}\"")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(EXEC)
  _desktop_exec_arg(_exec "${EXEC}")
  set(_place "Icon=dorsaquell\n")
else()
  _desktop_exec_arg(_exec "${OUT}/launcher")
  _desktop_string(_path "${OUT}")
  _desktop_string(_icon_value "${_icon}")
  set(_place "Path=${_path}\nIcon=${_icon_value}\n")
endif()
file(WRITE "${_entry}"
"[Desktop Entry]
Type=Application
Version=1.4
Name=DorsaQuell
GenericName=Hidden-object adventure
Comment=Find the hidden objects and follow the story
Exec=${_exec}
${_place}Terminal=false
Categories=Game;AdventureGame;
")
