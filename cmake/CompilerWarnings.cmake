# Warnings shared by every target of the project.
add_library(orbitrax_warnings INTERFACE)
target_compile_options(orbitrax_warnings INTERFACE
    -Wall         # the common set
    -Wextra       # unused parameters, sign comparisons and friends
    -Wpedantic    # no compiler extensions
    -Wshadow      # a local that hides a member or an outer local
    -Wconversion  # silent narrowing between integer and floating types
    -Wno-sign-conversion
)
