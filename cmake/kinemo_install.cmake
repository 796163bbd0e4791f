# The library as a package for other projects: `cmake --install` puts the headers, the static
# libraries, the C interface's shared library libkinemo_c.so.0, a CMake package (kinemoConfig.cmake
# with its version file) and kinemo.pc, kinemo-gfx.pc and kinemo-c.pc under the prefix. A consumer
# writes find_package(kinemo 0.1 REQUIRED) and links kinemo::kinemo, which needs no OpenGL; one
# that draws asks for COMPONENTS gfx and links kinemo::gfx, which brings libepoxy and EGL; a C
# program links kinemo::c, or uses pkg-config kinemo-c.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Headers keep their paths below include/kinemo, so that "physics/kinemo.h" still finds
# "physics/core/..." and "platform/...". The C interface's own headers besides kinemo_c.h
# (kinemo_c_args.h, kinemo_c_handles.h, kinemo_c_macros.h) are the inside of libkinemo_c.so and
# stay behind; flat_macros.h and flat_table.h go along, since flat.h makes the C++ functions
# from them.
set(KINEMO_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/kinemo)
set(KINEMO_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/kinemo)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/physics ${PROJECT_SOURCE_DIR}/platform
        DESTINATION ${KINEMO_INSTALL_INCLUDEDIR} COMPONENT kinemo
        FILES_MATCHING PATTERN "*.h" PATTERN "kinemo_c_*.h" EXCLUDE)

target_include_directories(kinemo_platform INTERFACE $<INSTALL_INTERFACE:${KINEMO_INSTALL_INCLUDEDIR}>)
target_compile_features(kinemo_platform INTERFACE cxx_std_20)
set_target_properties(kinemo_platform PROPERTIES EXPORT_NAME platform)

# A sanitized build leaves calls into the sanitizer runtimes in the archives, so whoever links
# them needs the runtimes too.
set(KINEMO_SANITIZER_LINK_FLAGS "")
if(KINEMO_SANITIZE)
  set(KINEMO_SANITIZER_LINK_FLAGS -fsanitize=address,undefined)
  target_link_options(kinemo_platform INTERFACE $<INSTALL_INTERFACE:${KINEMO_SANITIZER_LINK_FLAGS}>)
endif()

set_target_properties(kinemo_gfx PROPERTIES EXPORT_NAME gfx)

# The drawing library is an export set of its own, read only by a consumer that asks for it, so
# that the others need not find libepoxy and EGL.
install(TARGETS kinemo kinemo_platform EXPORT kinemoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kinemo)
install(TARGETS kinemo_gfx EXPORT kinemoGfxTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kinemo)
# The C interface, libkinemo_c.so.0 with its development link, is an export set of its own too
# (kinemo::c): a C program or another language's binding needs neither C++20 nor libpng from it.
target_include_directories(kinemo_c INTERFACE $<INSTALL_INTERFACE:${KINEMO_INSTALL_INCLUDEDIR}>)
if(KINEMO_SANITIZE)
  target_link_options(kinemo_c INTERFACE $<INSTALL_INTERFACE:${KINEMO_SANITIZER_LINK_FLAGS}>)
endif()
install(TARGETS kinemo_c EXPORT kinemoCTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kinemo NAMELINK_COMPONENT kinemo)
install(EXPORT kinemoTargets NAMESPACE kinemo:: DESTINATION ${KINEMO_INSTALL_CMAKEDIR} COMPONENT kinemo)
install(EXPORT kinemoCTargets NAMESPACE kinemo:: DESTINATION ${KINEMO_INSTALL_CMAKEDIR} COMPONENT kinemo)
install(EXPORT kinemoGfxTargets NAMESPACE kinemo:: DESTINATION ${KINEMO_INSTALL_CMAKEDIR} COMPONENT kinemo)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kinemoConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/kinemoConfig.cmake
                              INSTALL_DESTINATION ${KINEMO_INSTALL_CMAKEDIR})
# Before 1.0 a new minor version may change the interface, so 0.1 accepts 0.1.x only; from 1.0 on
# the major version decides.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(kinemo_compatibility SameMinorVersion)
else()
  set(kinemo_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/kinemoConfigVersion.cmake
                                 COMPATIBILITY ${kinemo_compatibility})
install(FILES ${PROJECT_BINARY_DIR}/package/kinemoConfig.cmake
              ${PROJECT_BINARY_DIR}/package/kinemoConfigVersion.cmake
        DESTINATION ${KINEMO_INSTALL_CMAKEDIR} COMPONENT kinemo)

# pkg-config finds everything relative to the .pc file, so the install prefix can move.
file(RELATIVE_PATH KINEMO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" KINEMO_PC_TO_PREFIX ${KINEMO_PC_TO_PREFIX})
list(JOIN KINEMO_SANITIZER_LINK_FLAGS " " KINEMO_PC_LINK_FLAGS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kinemo.pc.in ${PROJECT_BINARY_DIR}/package/kinemo.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kinemo-gfx.pc.in ${PROJECT_BINARY_DIR}/package/kinemo-gfx.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kinemo-c.pc.in ${PROJECT_BINARY_DIR}/package/kinemo-c.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/kinemo.pc ${PROJECT_BINARY_DIR}/package/kinemo-gfx.pc
              ${PROJECT_BINARY_DIR}/package/kinemo-c.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT kinemo)
