# cmake --install: the headers in include/marlowick, the libraries, MarlowickDragList.dll with
# its import library, and the package Marlowick (find_package(Marlowick CONFIG)), whose targets
# are Marlowick::Framework, ::DragListBox, ::DragListC and ::DragListDll.
include(CMakePackageConfigHelpers)
set(MARLOWICK_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Marlowick)

file(GLOB marlowick_headers ${PROJECT_SOURCE_DIR}/framework/*.h ${PROJECT_SOURCE_DIR}/controls/*.h)
install(FILES ${marlowick_headers} DESTINATION ${MARLOWICK_INSTALL_INCLUDEDIR})
install(TARGETS marlowick_framework marlowick_framework_entry marlowick_framework_app
                marlowick_controls marlowick_draglistbox marlowick_draglist_c marlowick_draglist_dll
        EXPORT MarlowickTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT MarlowickTargets NAMESPACE Marlowick:: DESTINATION ${MARLOWICK_INSTALL_CMAKEDIR})

# The GCC run-time DLLs a 32-bit clang program links to, where this package was built.
set(MARLOWICK_PACKAGE_RUNTIME_DIRS)
foreach(dll ${MARLOWICK_RUNTIME_DLLS})
    get_filename_component(dir ${dll} DIRECTORY)
    list(APPEND MARLOWICK_PACKAGE_RUNTIME_DIRS ${dir})
endforeach()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/MarlowickConfig.cmake.in
    ${PROJECT_BINARY_DIR}/package/MarlowickConfig.cmake
    INSTALL_DESTINATION ${MARLOWICK_INSTALL_CMAKEDIR})
# The libraries are of one architecture: the version check refuses a package of the other.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/MarlowickConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/MarlowickConfig.cmake
              ${PROJECT_BINARY_DIR}/package/MarlowickConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/MarlowickRuntime.cmake
        DESTINATION ${MARLOWICK_INSTALL_CMAKEDIR})
