# Run by ctest: configures the outer project of this folder, which adds Verdalune as a
# subdirectory, builds its own program over one of the game's layers, and runs it.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
                        -DCMAKE_CXX_COMPILER=${COMPILER} -DVERDALUNE_SOURCE_DIR=${SOURCE_DIR}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the outer project does not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target outer --parallel 2
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the outer project does not build:\n${out}")
endif()
execute_process(COMMAND ${BUILD_DIR}/outer RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT code EQUAL 0 OR NOT out STREQUAL "2.50 million\n")
  message(FATAL_ERROR "the outer program printed '${out}' (exit code ${code}), not '2.50 million'")
endif()
message(STATUS "the outer project builds with Verdalune inside it")
