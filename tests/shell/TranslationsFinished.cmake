# Every parent's text in the sources has its translation: lupdate reads the sources into a copy of
# each .ts file, and lrelease must find no unfinished entry in it.
#   cmake -DLUPDATE=… -DLRELEASE=… -DSOURCE_DIR=… -DWORK=… -P TranslationsFinished.cmake
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
file(GLOB ts_files ${SOURCE_DIR}/translations/*.ts)
foreach(ts IN LISTS ts_files)
    get_filename_component(name ${ts} NAME)
    file(COPY ${ts} DESTINATION ${WORK})
    execute_process(COMMAND ${LUPDATE} -source-language zh_CN -no-obsolete -locations none -I ${SOURCE_DIR}/src
                            ${sources} -ts ${WORK}/${name}
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}")
    endif()
    execute_process(COMMAND ${LRELEASE} ${WORK}/${name} -qm ${WORK}/${name}.qm
                    RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
    if(NOT status EQUAL 0 OR NOT report MATCHES " 0 unfinished" OR report MATCHES "untranslated")
        message(FATAL_ERROR "${name} has unfinished translations (run the update_translations target and translate them):\n${report}")
    endif()
    message(STATUS "${name}: ${report}")
endforeach()
