# Includes point one way. Each probe preprocesses one include with the include paths of a layer's own sources
# (<FLAGS>/<layer>.flags) and checks that the header is found, or, for a header of a layer above, that it is not.
foreach(var COMPILER FLAGS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "IncludeProbe: ${var} is not set")
    endif()
endforeach()

# layer, header, whether it is found.
set(probes
    engine engine/core/Clock.h yes
    engine framework/Framework.h no
    engine game/ai/AiTypes.h no
    engine tools/bake/Bake.h no
    engine tests/engine/audio/AudioTestClips.h no
    framework engine/core/Clock.h yes
    framework game/ai/AiTypes.h no
    game framework/Framework.h yes
    game tools/bake/Bake.h no
    game tests/engine/audio/AudioTestClips.h no
    bake_lib tools/bake/Bake.h yes
    bake_lib game/ai/AiTypes.h no)

set(failures "")
while(probes)
    list(POP_FRONT probes layer header found)
    string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
    set(probe ${FLAGS}/probes/${name}.cpp)
    file(WRITE ${probe} "#include \"${header}\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++20 -E @${FLAGS}/${layer}.flags ${probe} -o ${FLAGS}/probes/${name}.ii
        RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(found)
        if(NOT result EQUAL 0)
            string(APPEND failures "${layer} should find ${header} but does not:\n${errors}\n")
        endif()
    elseif(result EQUAL 0)
        string(APPEND failures "${layer} finds ${header} of a layer above it: an include of it would compile\n")
    elseif(NOT errors MATCHES "${header}: No such file or directory")
        string(APPEND failures "${layer}: ${header} fails for another reason than not being found:\n${errors}\n")
    endif()
endwhile()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
