# ASan + UBSan (LeakSanitizer comes with ASan on Linux), switched on by ORBITRAX_SANITIZE.
add_library(orbitrax_sanitizers INTERFACE)
if(ORBITRAX_SANITIZE)
    set(_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(orbitrax_sanitizers INTERFACE ${_flags})
    target_link_options(orbitrax_sanitizers INTERFACE ${_flags})
endif()
