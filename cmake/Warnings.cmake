# Strict warnings for the project's own code. They become errors only where a developer or CI
# asks for it: a user's build must never fail because a newer or different compiler warns.
option(DIZAZUZ_WERROR "Treat compiler warnings as errors (developer and CI builds)" OFF)

add_library(dizazuz_warnings INTERFACE)
target_compile_options(dizazuz_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wnull-dereference -Wimplicit-fallthrough)
if(DIZAZUZ_WERROR)
  target_compile_options(dizazuz_warnings INTERFACE -Werror)
endif()
