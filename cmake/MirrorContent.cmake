# Removes from the built content each content file whose source is gone, so that a deleted file does not linger
# and load. Only the kinds the sources are (.json, .jsonc) are looked at: what the bake and the pictures make stays.
# cmake -DSOURCE=<content> -DDESTINATION=<built content> -P MirrorContent.cmake
file(GLOB_RECURSE built RELATIVE ${DESTINATION} ${DESTINATION}/*.json ${DESTINATION}/*.jsonc)
foreach(file ${built})
    if(NOT file MATCHES "^CMakeFiles/" AND NOT EXISTS ${SOURCE}/${file})
        file(REMOVE ${DESTINATION}/${file})
    endif()
endforeach()
