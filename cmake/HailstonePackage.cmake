# What the Debian package installs beside the executable, and how CPack builds it (`./dev package`):
# a menu entry, icons drawn from one SVG at the usual sizes, AppStream metadata, the manual page,
# the licence and the changelog. The package's dependencies are the shared libraries the
# executable links (found by dpkg-shlibdeps) and, listed by hand, what it opens or draws with at
# run time: libcurl (opened at the first network use), the fonts fontconfig finds.
set(HAILSTONE_APP_ID org.hailstone.Hailstone)
set(package_source ${PROJECT_SOURCE_DIR}/packaging)
set(package_build ${PROJECT_BINARY_DIR}/packaging)
set(package_doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/hailstone)
file(MAKE_DIRECTORY ${package_build})

# A game's executable lives in games/, as Debian keeps them; bin/hailstone leads to it, so the
# command is found on every PATH.
install(TARGETS hailstone RUNTIME DESTINATION games)
file(CREATE_LINK ../games/hailstone ${package_build}/hailstone SYMBOLIC)
install(FILES ${package_build}/hailstone DESTINATION ${CMAKE_INSTALL_BINDIR})

# Icons: the SVG as it is, and a PNG at each size desktops look for.
find_program(RSVG_CONVERT rsvg-convert)
set(icon_sizes 16 22 24 32 48 64 128 256 512)
set(icon_files)
if(RSVG_CONVERT)
    foreach(size IN LISTS icon_sizes)
        set(icon ${package_build}/icons/${size}x${size}/${HAILSTONE_APP_ID}.png)
        add_custom_command(OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${package_build}/icons/${size}x${size}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon} ${package_source}/hailstone.svg
            DEPENDS ${package_source}/hailstone.svg VERBATIM)
        list(APPEND icon_files ${icon})
        install(FILES ${icon}
                DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
else()
    message(WARNING "rsvg-convert (Debian: librsvg2-bin) not found: the package gets the SVG icon only")
endif()
install(FILES ${package_source}/hailstone.svg RENAME ${HAILSTONE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog, compressed as Debian keeps them (gzip -n: no name or time in
# the header, so the same sources give the same package).
configure_file(${package_source}/hailstone.6 ${package_build}/hailstone.6 @ONLY)
add_custom_command(OUTPUT ${package_build}/hailstone.6.gz
    COMMAND gzip -9nkf ${package_build}/hailstone.6
    DEPENDS ${package_source}/hailstone.6 VERBATIM)
add_custom_command(OUTPUT ${package_build}/changelog.gz
    COMMAND gzip -9nc ${package_source}/changelog > ${package_build}/changelog.gz
    DEPENDS ${package_source}/changelog)
add_custom_target(hailstone_package_files ALL
    DEPENDS ${icon_files} ${package_build}/hailstone.6.gz ${package_build}/changelog.gz)

install(FILES ${package_build}/hailstone.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${package_source}/${HAILSTONE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${package_source}/${HAILSTONE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${package_source}/copyright ${package_build}/changelog.gz
        DESTINATION ${package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hailstone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Hailstone developers")
set(CPACK_PACKAGE_CONTACT "The Hailstone developers <maintainers@hailstone.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle game of bouncing balls and numbered blocks")
# CPack puts the summary first and indents these lines below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A cannon at the bottom of a portrait field fires bouncing balls at numbered
blocks that descend in waves. Damage earns money, and money buys upgrades on
six tracks; levels, boss waves, laser blocks, quests and rewarded sponsor
breaks keep it going, and the game pays for the time you were away. The texts
come in English, Korean and Japanese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hailstone.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, fonts-dejavu-core, fonts-noto-cjk | fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnuplot-nox | gnuplot")
include(CPack)
