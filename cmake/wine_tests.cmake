# The Windows suites run under wine, headless, in a wine prefix of this build folder made once
# by the first test run (the fixture wine_prefix), never at build time.
set(ZANTO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(ZANTO_WINE_ENVIRONMENT
  "WINEPREFIX=${ZANTO_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=winemenubuilder.exe=d;DISPLAY=")
add_test(NAME wine_prefix
  COMMAND ${CMAKE_COMMAND} -DPREFIX=${ZANTO_WINE_PREFIX} -P ${PROJECT_SOURCE_DIR}/cmake/make_wine_prefix.cmake)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix)
