# The Debian package, built from an installed tree by `cpack -G DEB` in the
# build folder (scripts/package.sh). Its version is the project's; its
# dependencies are those dpkg-shlibdeps finds for the installed programs and
# libraries, plus the fonts the windows and reports are drawn with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORVA_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Korva ERP")
set(CPACK_PACKAGE_CONTACT "VEN122 team <ven122@korva.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "load assembly report module (VEN122) of the Korva ERP")
# Lines of the long description are kept under 80 characters, as Debian's
# policy asks; CPack indents them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "The VEN122 module of the Korva ERP, Relatório de Montagem de Cargas, lists"
  "the outgoing invoices of each load manifest with their values, freight and"
  "weights, on screen, on paper or in a PDF file."
  ""
  "This package holds the module (libven122.so), the database engine it shares"
  "with its host (Oracle SQL on an embedded SQLite file or a PostgreSQL"
  "server), the host korva-host, which opens the report window the way the ERP"
  "does and builds demo databases, the SQL console korva-sql, a menu entry and"
  "the manual pages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The programs and libraries are stripped and their debug information goes
# to a package of its own, korva-ven122-dbgsym, as Debian ships it: files
# under /usr/lib/debug/.build-id/ that gdb and the crash tools find by the
# build ID. (CPack names it .ddeb; scripts/package.sh gives it Debian's .deb.)
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-liberation, fonts-dejavu-core")
# Printing goes through CUPS; without a server only printing to a file works.
# A workbook is opened in the desktop's spreadsheet application, else in
# LibreOffice Calc.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, libreoffice-calc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# After the staged install is stripped: the compiler's notes go too, as the
# Debian tools leave them out.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KorvaPackageStrip.cmake)
include(CPack)
