# Run by ctest in the build tree BUILD_DIR: builds the layering probes (PROBES,
# each name|expectation|header or layer) and checks that compiler and linker
# agree with the layers:
#   BUILDS  a header the layer may use compiles from inside it;
#   FAILS   a header it may not use is not found, and the build stops there;
#   LINKS   the whole layer links with nothing but the layers it uses.
cmake_minimum_required(VERSION 3.25)
set(good "")
set(bad "")
foreach(probe IN LISTS PROBES)
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 name)
  list(GET fields 1 expect)
  if(expect STREQUAL "FAILS")
    list(APPEND bad "${probe}")
  else()
    list(APPEND good "${name}")
  endif()
endforeach()

function(build_probes result output)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --config ${CONFIG} --parallel 2 --target ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
# What must build is built in one go (verdalune_layer_probes); only when that
# fails is each one tried alone, to name it.
build_probes(result output verdalune_layer_probes)
if(result EQUAL 0)
  list(LENGTH good count)
  message(STATUS "${count} probes build and link, as they may")
else()
  foreach(name IN LISTS good)
    build_probes(result output ${name})
    if(NOT result EQUAL 0)
      list(APPEND failures "${name} must build but does not:\n${output}")
    endif()
  endforeach()
endif()

# A probe that must fail needs nothing else built first (Makefiles: <target>/fast).
set(alone "")
if(GENERATOR MATCHES "Makefiles")
  set(alone "/fast")
endif()
foreach(probe IN LISTS bad)
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 name)
  list(GET fields 2 header)
  build_probes(result output ${name}${alone})
  string(REPLACE "." "\\." pattern "${header}")
  if(result EQUAL 0)
    list(APPEND failures "${name} includes <${header}>, which its layer may not use, and builds")
  elseif(output MATCHES "${pattern}(: No such file or directory|' file not found)")
    message(STATUS "${name}: <${header}> is out of reach, as it must be")
  else()
    list(APPEND failures "${name} fails for another reason than <${header}> being out of reach:\n${output}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n\n" text)
  message(FATAL_ERROR "${text}")
endif()
