# One place for the language level, warnings and Qt definitions; every target links it
# instead of repeating flags.
add_library(stampwise_common INTERFACE)
target_compile_features(stampwise_common INTERFACE cxx_std_20)
target_compile_options(stampwise_common INTERFACE
  -Wall -Wextra -Wnon-virtual-dtor -Wold-style-cast)
target_compile_definitions(stampwise_common INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT
  STAMPWISE_VERSION="${PROJECT_VERSION}")
if(STAMPWISE_ASAN)
  target_compile_options(stampwise_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(stampwise_common INTERFACE -fsanitize=address,undefined)
endif()
