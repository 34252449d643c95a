# Installs the build into a new prefix and checks that the installed game runs from there: it finds its content
# (asked for a scene that does not exist, it says so, rather than that it has no content), and its desktop entry
# starts the installed program and has its icon beside it.
set(prefix "${BUILD}/install-test")
file(REMOVE_RECURSE "${prefix}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

execute_process(COMMAND "${prefix}/bin/tervansk" --scene NoSuchScene --data-dir "${prefix}/data"
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(rc EQUAL 0 OR NOT err MATCHES "there is no scene named 'NoSuchScene'")
    message(FATAL_ERROR "the installed game did not find its content (exit ${rc}): ${err}")
endif()

file(STRINGS "${prefix}/share/applications/tervansk.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${prefix}/bin/tervansk")
    message(FATAL_ERROR "the desktop entry starts '${exec}', not the installed program")
endif()
if(NOT EXISTS "${prefix}/share/icons/hicolor/256x256/apps/tervansk.png")
    message(FATAL_ERROR "no icon installed")
endif()
if(EXISTS "${prefix}/share/tervansk/content/CMakeFiles")
    message(FATAL_ERROR "the build's own files were installed with the content")
endif()
file(REMOVE_RECURSE "${prefix}")
