# The Debian package, made by CPack from the install rules (`cpack -G DEB` in the build directory;
# scripts/package.sh does it with the rest of the release): orbitrax_<version>_<arch>.deb, its
# dependencies found by dpkg-shlibdeps in the program's own libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbitrax)
set(CPACK_PACKAGE_VENDOR "Vývojový tým Orbitrax")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ORBITRAX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated schematic model of the solar system")
# The extended description, which Debian shows below the summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Orbitrax shows an animated, schematic 3-D picture of the Sun, nine planets and
fifteen moons moving on tilted circular orbits, for the classroom. The motion
can be paused, sped up and reversed; the picture turned, zoomed and panned with
the mouse or the keys; a planet kept in the middle of the window, with its
facts. In the date mode every body stands where it really is on the day shown.
The program's texts are in Czech.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ORBITRAX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The release build keeps its debugging symbols; the package does not, nor the compiler's notes.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripPackage.cmake)
# Directories as Debian has them, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
