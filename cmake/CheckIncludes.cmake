# Run by ctest: the include roots of the layers hold only where every include
# goes through them. So no source of src/ climbs out of its folder with "../",
# and outside src/engine nothing names SDL or Dear ImGui, in any spelling
# (<SDL2/SDL.h> would reach the system's copy past the private include paths).
file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(failures "")
foreach(file IN LISTS sources)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*[<\"]\\.\\./")
      list(APPEND failures "${relative}: ${line} (include by the layer's path)")
    endif()
    if(NOT relative MATCHES "^src/engine/" AND line MATCHES "include[ \t]*[<\"](SDL|imgui)")
      list(APPEND failures "${relative}: ${line} (SDL and ImGui are the engine's)")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files include only through the layers")
