# tolvani_add_qtest(<name> SOURCES <files…> LIBRARIES <targets…> [ENVIRONMENT <VAR=value…>]
#                   [LABELS <labels…>] [TIMEOUT <seconds>])
# Builds one Qt Test program and registers it with CTest. Every test runs on the offscreen
# platform with SDL's dummy audio driver unless it asks for another environment. The label
# "sound" marks the tests of the sound device, which the ThreadSanitizer preset runs.
function(tolvani_add_qtest name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBRARIES;ENVIRONMENT;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBRARIES})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        LABELS "${T_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;LANGUAGE=zh_CN;${T_ENVIRONMENT}")
endfunction()
