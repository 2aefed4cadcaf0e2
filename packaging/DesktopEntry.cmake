# Writes the desktop entry at install time, when the final prefix is known
# (`cmake --install --prefix`, or /usr when CPack builds the package), so
# that its command line names the installed player and demo game.
#
# Set by the install rule: MORVITH_DESKTOP_TEMPLATE, MORVITH_DESKTOP_OUT,
# MORVITH_APP_ID, MORVITH_BINDIR, MORVITH_DATADIR (relative or absolute).

function(morvith_full_path dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# One argument of an Exec line: quoted, with the characters that quoting
# reserves escaped, then the string escapes of the file format applied (a
# backslash doubles again) and a literal % doubled.
function(morvith_exec_argument value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "`" "\\`" value "${value}")
  string(REPLACE "$" "\\$" value "${value}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "%" "%%" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

morvith_full_path("${MORVITH_BINDIR}" bindir)
morvith_full_path("${MORVITH_DATADIR}" datadir)
morvith_exec_argument("${bindir}/morvith" MORVITH_EXEC)
morvith_exec_argument("${datadir}/morvith/demo" MORVITH_DEMO_ARG)
configure_file("${MORVITH_DESKTOP_TEMPLATE}" "${MORVITH_DESKTOP_OUT}" @ONLY)
