# Native Linux flavour: the platform-free text rules of src/ built with the
# host's clang under AddressSanitizer and UndefinedBehaviorSanitizer, their
# table tests, and one libFuzzer target per reader (tests/fuzz).
#
# A file counts as platform-free when it includes none of the Windows or
# Windows-runtime headers; such files are the text rules by convention.
set(TAVRIX_PLATFORM_INCLUDE
    "#include[ \t]*[<\"](windows\\.h|util/platform\\.h|util/wide\\.h|shlobj\\.h|io\\.h|process\\.h|direct\\.h|TestSupport\\.h|FakeJvm\\.h|gmock/gmock\\.h)")

# True (in result) when file or anything it includes from src/ pulls in a
# Windows header. Answers are remembered per file.
function(tavrix_uses_platform file result)
  string(MAKE_C_IDENTIFIER "${file}" key)
  get_property(known GLOBAL PROPERTY TAVRIX_PLATFORM_${key} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY TAVRIX_PLATFORM_${key})
    set(${result} ${answer} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY TAVRIX_PLATFORM_${key} FALSE) # cycles end here
  file(READ ${file} content)
  set(answer FALSE)
  if(content MATCHES "${TAVRIX_PLATFORM_INCLUDE}")
    set(answer TRUE)
  else()
    string(REGEX MATCHALL "#include[ \t]*\"[^\"]+\"" includes "${content}")
    foreach(line ${includes})
      string(REGEX REPLACE "#include[ \t]*\"([^\"]+)\"" "\\1" name "${line}")
      get_filename_component(here ${file} DIRECTORY)
      foreach(candidate ${CMAKE_SOURCE_DIR}/src/${name} ${here}/${name})
        if(EXISTS ${candidate} AND NOT answer)
          tavrix_uses_platform(${candidate} nested)
          if(nested)
            set(answer TRUE)
          endif()
        endif()
      endforeach()
    endforeach()
  endif()
  set_property(GLOBAL PROPERTY TAVRIX_PLATFORM_${key} ${answer})
  set(${result} ${answer} PARENT_SCOPE)
endfunction()

function(tavrix_platform_free out)
  set(result)
  foreach(f ${ARGN})
    tavrix_uses_platform(${f} platform)
    if(NOT platform)
      list(APPEND result ${f})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(TAVRIX_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

file(GLOB_RECURSE TAVRIX_ALL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
# program entries are not rules
list(FILTER TAVRIX_ALL_SOURCES EXCLUDE REGEX "/src/check/tool/")
# the Linux side of tavrix-pack (folders, files, makensis) is its program alone
list(FILTER TAVRIX_ALL_SOURCES EXCLUDE REGEX "/src/pack/tool/")
tavrix_platform_free(TAVRIX_RULE_SOURCES ${TAVRIX_ALL_SOURCES})

add_library(tavrix_rules STATIC ${TAVRIX_RULE_SOURCES})
target_include_directories(tavrix_rules PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tavrix_rules PRIVATE -g -O1 -fno-exceptions -fno-rtti ${TAVRIX_SANITIZE})
# install.jar is read with libzip (Debian's libzip-dev): check/posix/JarArchiveLibzip.cpp
target_link_libraries(tavrix_rules PUBLIC zip)

enable_testing()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE ${TAVRIX_SANITIZE})
target_compile_options(gtest_main PRIVATE ${TAVRIX_SANITIZE})

# The table tests of the rules: every test file that needs no Windows.
file(GLOB TAVRIX_ALL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*.cpp)
list(FILTER TAVRIX_ALL_TESTS EXCLUDE REGEX "/tests/(support|fixtures|fuzz|e2e)/")
tavrix_platform_free(TAVRIX_RULE_TESTS ${TAVRIX_ALL_TESTS})
if(TAVRIX_RULE_TESTS)
  add_executable(test_native_rules ${TAVRIX_RULE_TESTS})
  target_compile_options(test_native_rules PRIVATE -g -O1 ${TAVRIX_SANITIZE})
  target_compile_definitions(test_native_rules PRIVATE TAVRIX_NO_POISON)
  target_link_options(test_native_rules PRIVATE ${TAVRIX_SANITIZE})
  target_link_libraries(test_native_rules PRIVATE tavrix_rules gtest_main)
  add_test(NAME native_rules COMMAND test_native_rules)
endif()

# Fuzz targets: tests/fuzz/<name>.cpp defines LLVMFuzzerTestOneInput;
# tests/fuzz/corpus/<name>/ holds its seeds and every saved finding.
add_library(tavrix_rules_fuzz STATIC ${TAVRIX_RULE_SOURCES})
target_include_directories(tavrix_rules_fuzz PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tavrix_rules_fuzz PRIVATE -g -O1 -fno-exceptions -fno-rtti
    -fsanitize=fuzzer-no-link ${TAVRIX_SANITIZE})
target_link_libraries(tavrix_rules_fuzz PUBLIC zip)
file(GLOB TAVRIX_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(src ${TAVRIX_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(fuzz_${name} ${src})
  target_compile_options(fuzz_${name} PRIVATE -g -O1 -fsanitize=fuzzer ${TAVRIX_SANITIZE})
  target_compile_definitions(fuzz_${name} PRIVATE TAVRIX_NO_POISON)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${TAVRIX_SANITIZE})
  target_link_libraries(fuzz_${name} PRIVATE tavrix_rules_fuzz)
  # replay: every seed and every saved finding once, no fuzzing
  add_test(NAME replay_${name}
           COMMAND fuzz_${name} -runs=0 ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
endforeach()

# qivcheck, the package checker, as a Linux program: the same rules,
# optimised and without sanitizers, into dist/linux. A copy under the
# sanitizers serves the tests that run the program.
add_library(tavrix_rules_plain STATIC ${TAVRIX_RULE_SOURCES})
target_include_directories(tavrix_rules_plain PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tavrix_rules_plain PRIVATE -O2 -fno-exceptions -fno-rtti -Wall -Wextra -Wno-unused-parameter)
target_link_libraries(tavrix_rules_plain PUBLIC zip)
add_executable(qivcheck ${CMAKE_SOURCE_DIR}/src/check/tool/CheckMain.cpp)
target_compile_options(qivcheck PRIVATE -O2 -fno-exceptions -fno-rtti -Wall -Wextra -Wno-unused-parameter)
target_link_options(qivcheck PRIVATE -s)
target_link_libraries(qivcheck PRIVATE tavrix_rules_plain)
set_target_properties(qivcheck PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_SOURCE_DIR}/dist/linux)
add_executable(qivcheck_sanitized ${CMAKE_SOURCE_DIR}/src/check/tool/CheckMain.cpp)
target_compile_options(qivcheck_sanitized PRIVATE -g -O1 ${TAVRIX_SANITIZE})
target_link_options(qivcheck_sanitized PRIVATE ${TAVRIX_SANITIZE})
target_link_libraries(qivcheck_sanitized PRIVATE tavrix_rules)
if(TARGET test_native_rules)
  add_dependencies(test_native_rules qivcheck qivcheck_sanitized)
  target_compile_definitions(test_native_rules PRIVATE
      TAVRIX_QIVCHECK_PROGRAM="${CMAKE_BINARY_DIR}/qivcheck_sanitized"
      TAVRIX_QIVCHECK_SHIPPED="${CMAKE_SOURCE_DIR}/dist/linux/qivcheck"
      TAVRIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# tavrix-pack, the Linux program that builds a package's setup program with
# makensis: its Linux side on the same rules (src/pack, the control-file
# reader, the package checker), optimised and without sanitizers.
file(GLOB TAVRIX_PACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/pack/tool/*.cpp)
add_executable(tavrix-pack ${TAVRIX_PACK_SOURCES})
target_compile_options(tavrix-pack PRIVATE -O2 -Wall -Wextra -Wno-unused-parameter)
target_link_options(tavrix-pack PRIVATE -s)
target_link_libraries(tavrix-pack PRIVATE tavrix_rules_plain)
set_target_properties(tavrix-pack PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_SOURCE_DIR}/dist/linux)
if(TARGET test_native_rules)
  # the tool's own tests run the built program
  add_dependencies(test_native_rules tavrix-pack)
  target_compile_definitions(test_native_rules PRIVATE
      TAVRIX_PACK_PROGRAM="${CMAKE_SOURCE_DIR}/dist/linux/tavrix-pack")
endif()

# scripts/install into a temporary prefix, and the tools run from there as a
# shell finds them (needs the Windows programs of scripts/build in dist/)
add_test(NAME install_tools COMMAND bash ${CMAKE_SOURCE_DIR}/tests/installtools/install-tools.sh)

# the Maven plugin (scripts/build-maven) on the sample project, offline
add_test(NAME maven_plugin COMMAND bash ${CMAKE_SOURCE_DIR}/tests/maven-sample/check-plugin.sh)

include(${CMAKE_SOURCE_DIR}/tools/importslots/importslots.cmake)
