# Run by cmake --install: writes the desktop entry with the path the program is installed at, which is known
# only now, since the prefix may be given at install time.
set(program "${CMAKE_INSTALL_PREFIX}/${TERVANSK_BINDIR}/tervansk")
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TERVANSK_DATADIR}/applications/tervansk.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${TERVANSK_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
