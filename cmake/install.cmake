# SPDX-License-Identifier: MIT
# What `cmake --install` puts where, and the Debian package made from it.
#
# The layout is fixed relative to the prefix, not taken from GNUInstallDirs: the installed game
# finds its sounds as ../share/pelmar/Muzik from the folder that holds its executable, so bin/
# (games/ in the Debian package) and share/ must stay side by side for any prefix and for a
# moved tree.
option(PELMAR_DEBIAN_LAYOUT
       "Install as the Debian package lays it out: the game in games/, the man page and the changelog gzipped"
       OFF)
set(PELMAR_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
set(PELMAR_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(PELMAR_APP_ID org.example.pelmar)
set(PELMAR_PACKAGE_PREFIX /usr)
if(PELMAR_DEBIAN_LAYOUT)
  set(PELMAR_COMMAND_DIR games)
  # Where a package puts the game is known, and a menu's PATH may lack /usr/games.
  set(PELMAR_COMMAND ${PELMAR_PACKAGE_PREFIX}/games/pelmar)
else()
  # Found through PATH, so that the tree may be installed under any prefix and moved.
  set(PELMAR_COMMAND_DIR bin)
  set(PELMAR_COMMAND pelmar)
endif()
configure_file(${PELMAR_DESKTOP_DIR}/pelmar.desktop.in ${PROJECT_BINARY_DIR}/desktop/pelmar.desktop
               @ONLY)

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

install(TARGETS pelmar RUNTIME DESTINATION ${PELMAR_COMMAND_DIR})
# Stripped as Debian strips a program (dh_strip), when stripping is asked for (`cmake --install
# --strip`, the package): the .comment and .note sections go too, which plain strip keeps.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PELMAR_COMMAND_DIR}/pelmar\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PELMAR_SOUND_DIR}/hod.wav ${PELMAR_SOUND_DIR}/sunduk.wav
              ${PELMAR_SOUND_DIR}/newur.wav DESTINATION share/pelmar/Muzik)
install(FILES ${PROJECT_BINARY_DIR}/desktop/pelmar.desktop DESTINATION share/applications)
install(FILES ${PELMAR_DESKTOP_DIR}/${PELMAR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size IN LISTS PELMAR_ICON_SIZES)
  install(FILES ${icon_dir}/${size}x${size}/apps/pelmar.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PELMAR_PACKAGING_DIR}/copyright
        DESTINATION share/doc/pelmar)
if(PELMAR_DEBIAN_LAYOUT)
  # Debian's form: gzip at its best compression, no name or time stored in the header, so the
  # package comes out the same byte for byte.
  set(gzipped ${PROJECT_BINARY_DIR}/packaging)
  foreach(file ${PELMAR_DESKTOP_DIR}/pelmar.6 ${PELMAR_PACKAGING_DIR}/changelog)
    get_filename_component(name ${file} NAME)
    add_custom_command(
      OUTPUT ${gzipped}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gzipped}
      COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" sh ${file} ${gzipped}/${name}.gz
      DEPENDS ${file}
      VERBATIM)
  endforeach()
  add_custom_target(pelmar_gzipped ALL DEPENDS ${gzipped}/pelmar.6.gz ${gzipped}/changelog.gz)
  install(FILES ${gzipped}/pelmar.6.gz DESTINATION share/man/man6)
  install(FILES ${gzipped}/changelog.gz DESTINATION share/doc/pelmar)
else()
  install(FILES ${PELMAR_DESKTOP_DIR}/pelmar.6 DESTINATION share/man/man6)
endif()

# The Debian package (scripts/package). dpkg-shlibdeps reads the libraries the binary links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmar)
set(CPACK_PACKAGE_VENDOR "Pelmar team")
set(CPACK_PACKAGE_CONTACT "Pelmar team <team@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen box-pushing puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "You steer a keeper around a walled board and push the chests onto the keys.
Six levels, played in order. The game remembers the level you were on.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${PELMAR_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelmar team <team@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/pelmar)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
