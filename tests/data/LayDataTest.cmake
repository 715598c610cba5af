# cmake -DLAY=<LayData.cmake> -DFROM=<data folder> -DTO=<scratch folder> -P LayDataTest.cmake
# Lays the shipped data into a fresh program directory, lets a parent change it, and lays again
# as every rebuild does.
function(lay)
    execute_process(COMMAND ${CMAKE_COMMAND} -DFROM=${FROM} -DTO=${TO} -P ${LAY} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "laying the data failed")
    endif()
endfunction()

file(REMOVE_RECURSE ${TO})
lay()
foreach(f Tolvani.dbf sound/中.wav sound/shengmu/zh1.wav sound/yunmu/ü1.wav sound/game/happy.wav sound/game/gentle.wav)
    if(NOT EXISTS ${TO}/${f})
        message(FATAL_ERROR "first start: ${f} was not laid")
    endif()
endforeach()

# The parent records 中 anew in the maintenance window (delete, add, record), deletes 土 with its
# recording, and saves; someone also deletes a prepared recording by mistake.
set(voice "the parent's own voice")
set(list " 20013 \r\n")
file(WRITE ${TO}/sound/中.wav "${voice}")
file(REMOVE ${TO}/sound/土.wav ${TO}/sound/yunmu/a1.wav ${TO}/sound/game/gentle.wav)
file(WRITE ${TO}/Tolvani.dbf "${list}")
lay()

file(READ ${TO}/Tolvani.dbf laid_list HEX)
if(NOT laid_list STREQUAL "203230303133200d0a")
    message(FATAL_ERROR "the parent's list was overwritten")
endif()
file(READ ${TO}/sound/中.wav laid_voice)
if(NOT laid_voice STREQUAL voice)
    message(FATAL_ERROR "the parent's recording was overwritten")
endif()
if(EXISTS ${TO}/sound/土.wav)
    message(FATAL_ERROR "a deleted character recording came back")
endif()
if(NOT EXISTS ${TO}/sound/yunmu/a1.wav OR NOT EXISTS ${TO}/sound/game/gentle.wav)
    message(FATAL_ERROR "a missing prepared recording was not laid again")
endif()
file(REMOVE_RECURSE ${TO})
