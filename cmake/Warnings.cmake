# Every target of ours compiles warning-clean with these; third-party headers are
# included as system headers by their imported targets.
function(kovrant_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion)
endfunction()
