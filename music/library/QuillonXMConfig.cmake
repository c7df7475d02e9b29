# QuillonXMConfig.cmake: find_package(QuillonXM) for programs built against
# libquillon-xm. It gives
#   QuillonXM::xm         the library to link: the shared one, or the static
#                         one when QuillonXM_USE_STATIC_LIBS is true before
#                         find_package
#   QuillonXM::xm_shared  libquillon-xm.so
#   QuillonXM::xm_static  libquillon-xm.a, with the C++ run time and threads
#                         it needs, so a C program links it as it is
# and QuillonXM_VERSION. Each carries the include folder of quillon/xm.h.
include(CMakeFindDependencyMacro)
find_dependency(Threads)
include("${CMAKE_CURRENT_LIST_DIR}/QuillonXMSharedTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/QuillonXMStaticTargets.cmake")

if(NOT TARGET QuillonXM::xm)
  add_library(QuillonXM::xm INTERFACE IMPORTED)
  if(QuillonXM_USE_STATIC_LIBS)
    set_property(TARGET QuillonXM::xm PROPERTY INTERFACE_LINK_LIBRARIES QuillonXM::xm_static)
  else()
    set_property(TARGET QuillonXM::xm PROPERTY INTERFACE_LINK_LIBRARIES QuillonXM::xm_shared)
  endif()
endif()
