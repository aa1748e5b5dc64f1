# Installation and the Debian packages (./run package: cpack -G DEB in a Release build).
#   qorvant-common    /etc/qorvant/NUV.INI (example), /usr/share/qorvant and the in-house
#                     run-time library libInhouseRtl.so that every program of the process shares
#   qorvant-qor       /usr/bin/qor with its menu entry, icon and man page
#   qorvant-nuv       /usr/bin/nuv, the same
#   liboq77manifest   the visual-style library
# Both libraries lie in the private folder /usr/lib/<multiarch>/qorvant: the run-time
# library has no version of its own and serves only these programs. The programs and the
# visual-style library find it through their RUNPATH, relative to where they lie ($ORIGIN),
# so an unpacked tree runs as well as an installed one.
# The programs tell an installed layout (bin/ with share/qorvant beside it) from a
# build tree at run time (inhouse/persistence/ProgramPlaces.h), so the same files
# run from build/bin and from the package.
set(qor_pkg_dir ${CMAKE_SOURCE_DIR}/packaging)
set(qor_libdir lib)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(qor_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(qor_private_libdir ${qor_libdir}/qorvant)
# Installing only copies what is built: ./run package builds first, and the package
# test packs the tree it runs in without building anything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set_target_properties(qor nuv PROPERTIES INSTALL_RPATH "$ORIGIN/../${qor_private_libdir}")
set_target_properties(oQ77manifest PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS qor RUNTIME DESTINATION bin COMPONENT qor)
install(TARGETS nuv RUNTIME DESTINATION bin COMPONENT nuv)
install(TARGETS InhouseRtl LIBRARY DESTINATION ${qor_private_libdir} COMPONENT common)
install(TARGETS oQ77manifest LIBRARY DESTINATION ${qor_private_libdir} COMPONENT manifest NAMELINK_SKIP)

install(FILES ${qor_pkg_dir}/NUV.INI DESTINATION /etc/qorvant COMPONENT common)
install(FILES ${qor_pkg_dir}/languages.README DESTINATION share/qorvant/languages
  RENAME README COMPONENT common)

set(qor_verinf_qor settings/VERINF.txt)
set(qor_verinf_nuv shell/VERINF.txt)
set(qor_man_name_qor "Qorvant parameter administration tool")
set(qor_man_name_nuv "Welm healthcare client")
# Man pages from the programs' --help and --version.
find_program(QOR_HELP2MAN help2man)
foreach(prog qor nuv)
  install(FILES ${qor_pkg_dir}/qorvant-${prog}.desktop DESTINATION share/applications COMPONENT ${prog})
  install(FILES ${qor_pkg_dir}/qorvant-${prog}.svg DESTINATION share/icons/hicolor/scalable/apps
    COMPONENT ${prog})
  install(FILES ${CMAKE_SOURCE_DIR}/${prog}/${qor_verinf_${prog}} DESTINATION share/qorvant
    RENAME ${prog}.VERINF.txt COMPONENT ${prog})
  if(QOR_HELP2MAN)
    set(man ${CMAKE_BINARY_DIR}/man/${prog}.1)
    add_custom_command(OUTPUT ${man}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
        ${QOR_HELP2MAN} --no-info --no-discard-stderr --section=1 --locale=C.UTF-8
        "--name=${qor_man_name_${prog}}" --output=${man} $<TARGET_FILE:${prog}>
      COMMAND gzip -9nf ${man}
      DEPENDS ${prog}
      COMMENT "Man page ${prog}.1"
      VERBATIM)
    add_custom_target(${prog}_man ALL DEPENDS ${man}.gz)
    install(FILES ${man}.gz DESTINATION share/man/man1 COMPONENT ${prog})
  endif()
endforeach()
if(NOT QOR_HELP2MAN)
  message(STATUS "help2man not found: the packages are made without man pages")
endif()

# Debian's own files: copyright and change log in each package's doc folder.
set(qor_changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${qor_changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9nc '${qor_pkg_dir}/changelog' > '${qor_changelog_gz}'"
  DEPENDS ${qor_pkg_dir}/changelog
  VERBATIM)
add_custom_target(qor_changelog ALL DEPENDS ${qor_changelog_gz})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/conffiles "/etc/qorvant/NUV.INI\n")

set(qor_components common qor nuv manifest)
set(qor_package_common qorvant-common)
set(qor_package_qor qorvant-qor)
set(qor_package_nuv qorvant-nuv)
set(qor_package_manifest liboq77manifest)
foreach(comp IN LISTS qor_components)
  install(FILES ${qor_pkg_dir}/copyright ${qor_changelog_gz}
    DESTINATION share/doc/${qor_package_${comp}} COMPONENT ${comp})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorvant)
set(CPACK_PACKAGE_VENDOR Qorvant)
set(CPACK_PACKAGE_VERSION ${QOR_VERSION_TEXT})
set(CPACK_PACKAGE_CONTACT "Qorvant <qorvant@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL ${qor_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the private run-time library in the build tree; the dependency
# on the package that holds it is declared below.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/lib)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(qor_same "(= ${QOR_VERSION_TEXT})")
# The SQL drivers and the platform plugins are loaded at run time, so dpkg-shlibdeps
# cannot see them; Qt's own Slovenian texts come from qt6-translations-l10n.
set(qor_runtime "qorvant-common ${qor_same}, libqt6sql6-sqlite, libqt6sql6-psql, qt6-qpa-plugins")
foreach(prog qor nuv)
  string(TOUPPER ${prog} P)
  set(CPACK_DEBIAN_${P}_PACKAGE_NAME ${qor_package_${prog}})
  set(CPACK_DEBIAN_${P}_PACKAGE_DEPENDS "${qor_runtime}")
  set(CPACK_DEBIAN_${P}_PACKAGE_RECOMMENDS qt6-translations-l10n)
endforeach()
set(CPACK_DEBIAN_COMMON_PACKAGE_NAME ${qor_package_common})
set(CPACK_DEBIAN_COMMON_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_MANIFEST_PACKAGE_NAME ${qor_package_manifest})
set(CPACK_DEBIAN_MANIFEST_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_MANIFEST_PACKAGE_DEPENDS "qorvant-common ${qor_same}")

set(CPACK_COMPONENT_COMMON_DESCRIPTION "Qorvant: common files of qor and nuv
The example connection file /etc/qorvant/NUV.INI that both programs read, the
folder /usr/share/qorvant with their language files and the in-house run-time
library that the programs and the visual-style library share.")
set(CPACK_COMPONENT_QOR_DESCRIPTION "Qorvant parameter administration tool (qor)
Browse, filter, sort, create, edit and delete the configuration parameters of
the information system, see which value applies in an environment, trace and
compare environments, and check the parameter tables for inconsistencies
(qor --check). Works on SQLite and PostgreSQL.")
set(CPACK_COMPONENT_NUV_DESCRIPTION "Welm healthcare client (nuv)
The client shell of the healthcare information system: start-up, login, main
window and the statistics reports with print preview and PDF. Works on SQLite
and PostgreSQL.")
set(CPACK_COMPONENT_MANIFEST_DESCRIPTION "Qorvant visual-style library
A small shared library that a host loads at run time (dlopen of
/usr/lib/<multiarch>/qorvant/liboQ77manifest.so.17) to switch the look of
the whole running application between themed and classic drawing.")

include(CPack)

# Packs what is built, installs it into a temporary root and runs the installed programs.
if(QOR_BUILD_TESTS)
  add_test(NAME Package.InstalledProgramsRun
    COMMAND bash ${qor_pkg_dir}/tests/package_test.sh ${CMAKE_BINARY_DIR} ${qor_private_libdir})
  set_tests_properties(Package.InstalledProgramsRun PROPERTIES
    LABELS package SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
