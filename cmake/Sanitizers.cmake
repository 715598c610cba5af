# TOLVANI_SANITIZE builds every library, program, test and benchmark with a sanitizer:
#  - address (or ON; the "asan" preset): AddressSanitizer (leaks included) and
#    UndefinedBehaviorSanitizer. The first fault stops the process with a report, so a test that
#    touches freed memory or overflows an integer fails.
#  - thread (the "tsan" preset): ThreadSanitizer. A data race between two threads of our own
#    code (or a call that races with SDL's audio threads through memory we hand it) stops the
#    test with both stacks.
set(TOLVANI_SANITIZE OFF CACHE STRING "Build everything with a sanitizer: OFF, address (or ON), thread")
set_property(CACHE TOLVANI_SANITIZE PROPERTY STRINGS OFF ON address thread)
if(NOT TOLVANI_SANITIZE)
    return()
endif()
if(MSVC)
    message(FATAL_ERROR "TOLVANI_SANITIZE needs clang or gcc")
endif()

if(TOLVANI_SANITIZE STREQUAL "thread")
    set(sanitizers -fsanitize=thread)
else()
    set(sanitizers -fsanitize=address,undefined)
endif()
add_compile_options(${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(${sanitizers})

# The runtime options are built into every executable, so a test behaves the same under CTest,
# under a debugger or when the end-to-end script starts the program.
set(TOLVANI_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
set(TOLVANI_TSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/sanitizers/tsan.supp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizers/options.cpp.in
    ${CMAKE_BINARY_DIR}/sanitizer_options.cpp @ONLY)
add_library(tolvani_sanitizer_options OBJECT ${CMAKE_BINARY_DIR}/sanitizer_options.cpp)
set_target_properties(tolvani_sanitizer_options PROPERTIES AUTOMOC OFF)
link_libraries(tolvani_sanitizer_options)
