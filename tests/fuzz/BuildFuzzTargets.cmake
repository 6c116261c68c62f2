# cmake -P script: builds the fuzz project with CLANGXX into FUZZ_DIR/build and gathers each
# target's seeds in FUZZ_DIR/seeds/<name>: the descriptor seeds kept in the tree, the skin
# definitions and small pictures the build generated, and what SEEDS writes. Every target
# also gets FUZZ_DIR/corpus/<name>, kept from one run to the next.
function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "failed (${status}): ${ARGN}")
    endif()
endfunction()

set(launcher)
if(LAUNCHER)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${FUZZ_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CLANGXX} ${launcher})
run(${CMAKE_COMMAND} --build ${FUZZ_DIR}/build -j 2)

set(seeds ${FUZZ_DIR}/seeds)
file(REMOVE_RECURSE ${seeds})
run(${SEEDS} ${seeds})
file(COPY ${SOURCE_DIR}/seeds/HidReportDescriptor DESTINATION ${seeds})

# Generated skins: definitions (also INI files) and the pictures small enough to fuzz.
file(GLOB_RECURSE definitions RELATIVE ${SKINS_DIR} ${SKINS_DIR}/*.ini)
foreach(definition IN LISTS definitions)
    string(REPLACE "/" "-" flat ${definition})
    foreach(target SkinDefinition IniFile)
        configure_file(${SKINS_DIR}/${definition} ${seeds}/${target}/${flat} COPYONLY)
    endforeach()
endforeach()
file(GLOB_RECURSE pictures RELATIVE ${SKINS_DIR} ${SKINS_DIR}/*.bmp)
foreach(picture IN LISTS pictures)
    file(SIZE ${SKINS_DIR}/${picture} size)
    if(size LESS_EQUAL 16384)
        string(REPLACE "/" "-" flat ${picture})
        configure_file(${SKINS_DIR}/${picture} ${seeds}/WindowsBitmap/${flat} COPYONLY)
    endif()
endforeach()

foreach(name HidReportDescriptor SkinDefinition IniFile WindowsBitmap Jpeg ProfileRecord
             MacroRecord)
    file(MAKE_DIRECTORY ${FUZZ_DIR}/corpus/${name})
endforeach()
