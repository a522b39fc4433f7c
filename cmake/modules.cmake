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
