# TOLVANI_SANITIZE=ON (the "asan" preset) builds every library, program, test and benchmark with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer. The first fault stops the
# process with a report, so a test that touches freed memory or overflows an integer fails.
option(TOLVANI_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NOT TOLVANI_SANITIZE)
    return()
endif()
if(MSVC)
    message(FATAL_ERROR "TOLVANI_SANITIZE needs clang or gcc")
endif()

set(sanitizers -fsanitize=address,undefined)
add_compile_options(${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(${sanitizers})

# The runtime options are built into every executable, so a test behaves the same under CTest,
# under a debugger or when the end-to-end script starts the program.
set(TOLVANI_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
configure_file(${CMAKE_CURRENT_LIST_DIR}/sanitizers/options.cpp.in
    ${CMAKE_BINARY_DIR}/sanitizer_options.cpp @ONLY)
add_library(tolvani_sanitizer_options OBJECT ${CMAKE_BINARY_DIR}/sanitizer_options.cpp)
set_target_properties(tolvani_sanitizer_options PROPERTIES AUTOMOC OFF)
link_libraries(tolvani_sanitizer_options)
