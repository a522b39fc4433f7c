# pawbolt_sources(OUT root mod...) collects the .cpp files of each module folder, so that a new file
# in a module needs no edit here.
function(pawbolt_sources out root)
  set(all)
  foreach(mod IN LISTS ARGN)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${root}/${mod}/*.cpp)
    list(APPEND all ${files})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# pawbolt_include_root(OUT path...) makes a folder in the build tree that holds only the given
# source paths (as links), and returns it. A target that is given that folder, and not the source
# root, can include only those paths: an include of a module it does not link stops the build.
function(pawbolt_include_root out name)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${name})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${path})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# pawbolt_whole(OUT lib...) wraps libraries for linking whole: components register themselves from
# static initialisers that nothing else refers to. Every link of a module goes through this, since
# CMake refuses one library linked both whole and plain.
function(pawbolt_whole out)
  set(libs)
  foreach(lib IN LISTS ARGN)
    list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# pawbolt_module(name DIR engine/x [DEPS mod...]) is one engine module: a static library of the
# folder's .cpp files that sees its own headers and those of the modules it links. SOURCES and
# HEADERS name single files instead of a folder; EXCLUDE is a pattern of sources left out. OWN_PCH
# is for a module built with definitions that the shared precompiled header must not see; UNITY
# compiles its files several to a unit; FUZZED gives the module libFuzzer's coverage hooks where
# the build has them (PAWBOLT_FUZZ_HOOKS) and its own precompiled header built with them.
function(pawbolt_module name)
  cmake_parse_arguments(PARSE_ARGV 1 M "OWN_PCH;UNITY;FUZZED" "DIR;EXCLUDE" "SOURCES;HEADERS;DEPS")
  set(sources ${M_SOURCES})
  if(M_DIR)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${M_DIR}/*.cpp)
  endif()
  if(M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  pawbolt_include_root(root ${name} ${M_DIR} ${M_HEADERS})
  add_library(pawbolt_${name} STATIC ${sources})
  if(M_UNITY)
    set_target_properties(pawbolt_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PAWBOLT_UNITY_BATCH})
  endif()
  if(M_FUZZED AND PAWBOLT_FUZZ_HOOKS)
    target_compile_options(pawbolt_${name} PRIVATE -fsanitize=fuzzer-no-link)
    set(M_OWN_PCH ON)
  endif()
  if(M_OWN_PCH)
    target_precompile_headers(pawbolt_${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/library.h)
  else()
    target_precompile_headers(pawbolt_${name} REUSE_FROM pawbolt_pch_library)
  endif()
  target_include_directories(pawbolt_${name} PUBLIC ${root})
  set(deps)
  foreach(dep IN LISTS M_DEPS)
    list(APPEND deps pawbolt_${dep})
  endforeach()
  pawbolt_whole(whole ${deps})
  target_link_libraries(pawbolt_${name} PUBLIC ${whole})
endfunction()
