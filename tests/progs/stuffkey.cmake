# STUFFKEY.EXE: puts keys in the BIOS keyboard buffer for the /cfg tests.
add_dos_program(stuffkey OUTPUT ${CMAKE_BINARY_DIR}/STUFFKEY.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/stuffkey.cpp ${PLATFORM_SHARED})
