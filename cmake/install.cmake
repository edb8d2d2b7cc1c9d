# What `cmake --install` puts where, and the Debian package made from it.
#
# The layout is fixed relative to the prefix, not taken from GNUInstallDirs: the installed game
# finds its sounds as ../share/pelmar/Muzik from the folder that holds its executable, so bin/
# and share/ must stay side by side for any prefix and for a moved tree.
set(PELMAR_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
set(PELMAR_APP_ID org.example.pelmar)

# The menu icons: the built-in 32 px icon as drawn and its pixels repeated for the larger sizes.
set(PELMAR_ICON_SIZES 32 48 64 128 256)
set(icon_dir ${PROJECT_BINARY_DIR}/desktop/icons)
set(icon_files "")
foreach(size IN LISTS PELMAR_ICON_SIZES)
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/pelmar.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND iconpng ${icon_dir} ${PELMAR_ICON_SIZES}
  DEPENDS iconpng
  COMMENT "Writing the menu icons"
  VERBATIM)
add_custom_target(pelmar_icons ALL DEPENDS ${icon_files})

install(TARGETS pelmar RUNTIME DESTINATION bin)
install(FILES ${PELMAR_SOUND_DIR}/hod.wav ${PELMAR_SOUND_DIR}/sunduk.wav
              ${PELMAR_SOUND_DIR}/newur.wav DESTINATION share/pelmar/Muzik)
install(FILES ${PELMAR_DESKTOP_DIR}/pelmar.desktop DESTINATION share/applications)
install(FILES ${PELMAR_DESKTOP_DIR}/${PELMAR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS PELMAR_ICON_SIZES)
  install(FILES ${icon_dir}/${size}x${size}/apps/pelmar.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PELMAR_DESKTOP_DIR}/pelmar.6 DESTINATION share/man/man6)
# The repository holds no licence yet, so none is installed beside the README.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/pelmar)

# The Debian package (scripts/package). dpkg-shlibdeps reads the libraries the binary links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmar)
set(CPACK_PACKAGE_VENDOR "Pelmar team")
set(CPACK_PACKAGE_CONTACT "Pelmar team <team@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen box-pushing puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "You steer a keeper around a walled board and push the chests onto the keys.
Six levels, played in order. The game remembers the level you were on.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelmar team <team@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/pelmar)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
