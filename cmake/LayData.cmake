# cmake -DFROM=<data folder> -DTO=<program directory> -P LayData.cmake
# Copies every file and folder of FROM into TO, leaving each file that already exists untouched.
file(GLOB_RECURSE files RELATIVE ${FROM} LIST_DIRECTORIES true ${FROM}/*)
file(MAKE_DIRECTORY ${TO})
# The starter list comes with recordings of its characters (sound/<character>.wav). Once a list
# lies in TO the parent owns it: a character recording deleted there stays deleted, so that the
# character can be recorded again in the parent's voice.
set(list_laid FALSE)
if(EXISTS ${TO}/Tolvani.dbf)
    set(list_laid TRUE)
endif()
foreach(rel IN LISTS files)
    if(IS_DIRECTORY ${FROM}/${rel})
        file(MAKE_DIRECTORY ${TO}/${rel})
    elseif(list_laid AND rel MATCHES "^sound/[^/]+$")
        continue()
    elseif(NOT EXISTS ${TO}/${rel})
        get_filename_component(dir ${TO}/${rel} DIRECTORY)
        file(COPY ${FROM}/${rel} DESTINATION ${dir})
    endif()
endforeach()
