# cmake -P script: builds the fuzz project with CLANGXX and fuzzes for SECONDS, starting
# from the checked-in seeds. New inputs go to a corpus in the build tree, so later runs
# start where this one stopped.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "failed (${status}): ${ARGN}")
    endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run(${CMAKE_COMMAND} --build ${BINARY_DIR} -j 2)
file(MAKE_DIRECTORY ${BINARY_DIR}/corpus)
# -timeout flags any single input that takes a second: the parser must stay linear.
run(${BINARY_DIR}/hid_report_descriptor_fuzz -max_total_time=${SECONDS} -timeout=1
    -max_len=4096 -print_final_stats=1 -artifact_prefix=${BINARY_DIR}/
    ${BINARY_DIR}/corpus ${SOURCE_DIR}/corpus)
