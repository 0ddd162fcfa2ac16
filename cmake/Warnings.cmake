add_library(dizazuz_warnings INTERFACE)
target_compile_options(dizazuz_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wnull-dereference -Wimplicit-fallthrough)
