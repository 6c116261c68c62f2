# Every target of ours compiles warning-clean with these; third-party headers are
# included as system headers by their imported targets. Trigraphs no longer exist in
# C++20, and the firmware file masks are full of "??-".
function(kovrant_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wnon-virtual-dtor -Wconversion -Wno-sign-conversion -Wno-trigraphs)
endfunction()
