# importslots: the import-slot check of the Windows programs (a Linux
# program; scripts/test runs it on every shipped program), its table tests
# under the sanitizers, and its run against programs linked here and now by
# the mingw toolchain (the way that left slots empty and the way that works).
set(TAVRIX_IMPORTSLOTS_SOURCES ${CMAKE_SOURCE_DIR}/tools/importslots/PeImage.cpp
    ${CMAKE_SOURCE_DIR}/tools/importslots/SlotMap.cpp ${CMAKE_SOURCE_DIR}/tools/importslots/SlotUses.cpp)
add_executable(importslots ${TAVRIX_IMPORTSLOTS_SOURCES} ${CMAKE_SOURCE_DIR}/tools/importslots/ImportSlotsMain.cpp)
target_compile_options(importslots PRIVATE -O2 -Wall -Wextra)
add_executable(test_importslots ${TAVRIX_IMPORTSLOTS_SOURCES}
               ${CMAKE_SOURCE_DIR}/tools/importslots/test/ImportSlotsTest.cpp)
target_include_directories(test_importslots PRIVATE ${CMAKE_SOURCE_DIR}/tools/importslots)
target_compile_options(test_importslots PRIVATE -g -O1 -Wall -Wextra ${TAVRIX_SANITIZE})
target_link_options(test_importslots PRIVATE ${TAVRIX_SANITIZE})
target_link_libraries(test_importslots PRIVATE gtest_main)
add_test(NAME importslots COMMAND test_importslots)
add_test(NAME importslots_toolchain
         COMMAND ${CMAKE_SOURCE_DIR}/tools/importslots/test/toolchain-test
                 ${CMAKE_BINARY_DIR}/importslots ${CMAKE_BINARY_DIR}/importslots-toolchain)
