# Each folder of src/ is a library target that sees only the folders it may use.
#
#   verdalune_layer(<name> <folder> [USES <layers>...] [LIBS <libraries>...]
#                   [EXCLUDE <sub-folders>...])
#
# The target builds every .cpp under src/<folder> (found again whenever files are
# added; the excluded sub-folders are layers of their own) and publishes one
# include root: a directory of the build tree that holds a single symlink,
# <folder> -> src/<folder>. Including "<folder>/X.h" therefore works only for the
# target itself and for targets that use it; any other folder of src/ is simply
# not there ("No such file"). What a layer USES is passed on to its users (its
# headers include those layers); LIBS (SDL, ImGui) stay private to it.
# A folder with no sources yet, or with headers only, is an interface target, so
# empty layers build and a first source file turns them into a library.
#
# Layers are named here by their short names (model, engine_core); their CMake
# targets carry the prefix verdalune_ (verdalune_model), so that a project that
# adds this one as a subdirectory keeps its own target names free.

set(VERDALUNE_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layers)
set(VERDALUNE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

# The targets of the named layers, in `out`.
function(verdalune_layer_targets out)
  list(TRANSFORM ARGN PREPEND verdalune_ OUTPUT_VARIABLE targets)
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(verdalune_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 LAYER "" "" "USES;LIBS;EXCLUDE")
  set(target verdalune_${name})
  verdalune_layer_targets(LAYER_USES ${LAYER_USES})
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(sub IN LISTS LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()

  set(root ${VERDALUNE_LAYER_ROOTS}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)

  if(sources)
    add_library(${target} STATIC ${sources})
    # A unity build where asked (the sanitizer flavour), but for the folders and files
    # whose helpers share names with their neighbours' (VERDALUNE_UNITY_LAYERS_ALONE).
    if(VERDALUNE_UNITY_LAYERS AND NOT folder IN_LIST VERDALUNE_UNITY_LAYERS_ALONE)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
      foreach(source IN LISTS sources)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${source})
        if(relative IN_LIST VERDALUNE_UNITY_LAYERS_ALONE)
          set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
    if(VERDALUNE_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
      # A sanitized game spends its tests' time in the game's own code: optimised a little,
      # the checked tests run in about half the time, every line still checked (the tests'
      # own code, run once a case, stays unoptimised and quicker to compile).
      target_compile_options(${target} PRIVATE -O1)
    endif()
    target_include_directories(${target} PUBLIC ${root})
    # The headers are C++20 too: a project that uses a layer compiles them so.
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PUBLIC ${LAYER_USES} PRIVATE ${LAYER_LIBS})
    # Every object of the layer linked with only what it uses: built by the layering test.
    add_executable(${target}_links EXCLUDE_FROM_ALL ${VERDALUNE_CMAKE_DIR}/LinkProbe.cpp)
    target_link_libraries(${target}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
    set_property(GLOBAL APPEND PROPERTY VERDALUNE_LAYER_PROBES "${target}_links|LINKS|${target}")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_compile_features(${target} INTERFACE cxx_std_20)
    target_link_libraries(${target} INTERFACE ${LAYER_USES})
  endif()
  set_target_properties(${target} PROPERTIES
    VERDALUNE_LAYER_FOLDER ${folder} VERDALUNE_LAYER_USES "${LAYER_USES}" VERDALUNE_LAYER_LIBS "${LAYER_LIBS}")
  set_property(GLOBAL APPEND PROPERTY VERDALUNE_LAYERS ${target})
endfunction()

# A name for several layers at once (engine = all of engine/); more may be added
# with verdalune_layer_group_add.
function(verdalune_layer_group name)
  add_library(verdalune_${name} INTERFACE)
  verdalune_layer_group_add(${name} ${ARGN})
endfunction()

function(verdalune_layer_group_add name)
  verdalune_layer_targets(members ${ARGN})
  target_link_libraries(verdalune_${name} INTERFACE ${members})
  set_property(TARGET verdalune_${name} APPEND PROPERTY VERDALUNE_LAYER_USES ${members})
endfunction()

# The folders of src/ that code of <target> may include from: its own and those
# of every layer it uses, directly or through others.
function(verdalune_layer_visible target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_property(uses TARGET ${current} PROPERTY VERDALUNE_LAYER_USES)
    list(APPEND todo ${uses})
  endwhile()
  set(folders "")
  foreach(layer IN LISTS seen)
    get_property(folder TARGET ${layer} PROPERTY VERDALUNE_LAYER_FOLDER)
    if(folder)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes, for the include check, every layer's folder with the folders it may
# include from, and the folders of layers this build leaves out.
function(verdalune_write_layer_map file)
  get_property(layers GLOBAL PROPERTY VERDALUNE_LAYERS)
  get_property(left_out GLOBAL PROPERTY VERDALUNE_LAYERS_LEFT_OUT)
  set(text "set(LAYERS_LEFT_OUT \"${left_out}\")\n")
  foreach(layer IN LISTS layers)
    get_property(folder TARGET ${layer} PROPERTY VERDALUNE_LAYER_FOLDER)
    verdalune_layer_visible(${layer} visible)
    string(APPEND text "list(APPEND LAYER_FOLDERS \"${folder}\")\n")
    string(APPEND text "set(\"LAYER_SEES_${folder}\" \"${visible}\")\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()

# A probe is one source file that includes <header> as code of <layer> would; it
# is built only by the layering test, which expects it to build or, for a header
# the layer may not use, to fail on that very include.
#
#   verdalune_layer_probe(<layer> BUILDS|FAILS <header>)
function(verdalune_layer_probe layer expect header)
  string(MAKE_C_IDENTIFIER "verdalune_probe_${layer}_${header}" name)
  set(layer verdalune_${layer})
  set(source ${PROJECT_BINARY_DIR}/layer-probes/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include <${header}>\n")
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  # What the layer's own sources see: the layers it uses and its private libraries.
  get_property(libs TARGET ${layer} PROPERTY VERDALUNE_LAYER_LIBS)
  target_link_libraries(${name} PRIVATE ${layer} ${libs})
  set_property(GLOBAL APPEND PROPERTY VERDALUNE_LAYER_PROBES "${name}|${expect}|${header}")
endfunction()

# The test that builds every probe (one build at a time: they share the build
# tree); those that must build are gathered under one target.
function(verdalune_add_layer_test name)
  get_property(probes GLOBAL PROPERTY VERDALUNE_LAYER_PROBES)
  add_custom_target(verdalune_layer_probes)
  foreach(probe IN LISTS probes)
    if(NOT probe MATCHES "\\|FAILS\\|")
      string(REGEX REPLACE "\\|.*" "" probe_target "${probe}")
      add_dependencies(verdalune_layer_probes ${probe_target})
    endif()
  endforeach()
  # The probes are built through the whole build tree's own build tool, whoever's it is.
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCONFIG=$<CONFIG> "-DGENERATOR=${CMAKE_GENERATOR}"
            "-DPROBES=${probes}"
            -P ${VERDALUNE_CMAKE_DIR}/CheckLayerProbes.cmake)
endfunction()

# The test that reads every include of src/ against the layers: see CheckIncludes.cmake.
function(verdalune_add_include_test name)
  set(map ${PROJECT_BINARY_DIR}/layers/layer-map.cmake)
  verdalune_write_layer_map(${map})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DLAYER_MAP=${map}
            -P ${VERDALUNE_CMAKE_DIR}/CheckIncludes.cmake)
endfunction()
