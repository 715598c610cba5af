# cmake -DFROM=<data folder> -DTO=<program directory> -P LayData.cmake
# Copies every file and folder of FROM into TO, leaving each file that already exists untouched.
file(GLOB_RECURSE files RELATIVE ${FROM} LIST_DIRECTORIES true ${FROM}/*)
file(MAKE_DIRECTORY ${TO})
foreach(rel IN LISTS files)
    if(IS_DIRECTORY ${FROM}/${rel})
        file(MAKE_DIRECTORY ${TO}/${rel})
    elseif(NOT EXISTS ${TO}/${rel})
        get_filename_component(dir ${TO}/${rel} DIRECTORY)
        file(COPY ${FROM}/${rel} DESTINATION ${dir})
    endif()
endforeach()
