# The protections Debian builds its programs with: a stack canary in every function with an array or a
# local whose address is taken, checked variants of the string and memory functions where the compiler
# knows the buffer sizes, position-independent programs and a relocation table that is read-only once
# the program runs. A package of ours gets the same as the system's own programs.
option(EXAMORA_HARDENING "Build with the usual Debian hardening" ON)
if(EXAMORA_HARDENING AND NOT EXAMORA_FUZZ AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong)
    # The checked functions need the optimiser's knowledge of object sizes; without it glibc only warns.
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE> $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
