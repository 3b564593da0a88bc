# TOOLKIT.EXE: the screen toolkit and the configuration block on the real
# screen, for the DOSBox tests.
file(GLOB TOOLKIT_SOURCES CONFIGURE_DEPENDS
	${CMAKE_SOURCE_DIR}/screen/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.cpp)
add_dos_program(toolkit_exe OUTPUT ${CMAKE_BINARY_DIR}/TOOLKIT.EXE
	LDSCRIPT ${DOS_LDSCRIPT}
	SOURCES ${CMAKE_CURRENT_LIST_DIR}/toolkit.cpp ${TEST_PROGRAM_LIB} ${TOOLKIT_SOURCES}
		${CMAKE_SOURCE_DIR}/config/settings.cpp
	CHECKED)
