# The Debian package (script/package runs cpack). Its dependencies come from
# dpkg-shlibdeps over the installed programs, never from a hand-kept list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZELKO_MAINTAINER}")
# English, as Debian's control file holds a package's description: a
# binary package has one Description field and no translated ones (Debian
# publishes translations apart, in its archive's Translation-LANG indexes).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file splitter and joiner")
# CPack puts the summary first and marks the empty line between paragraphs;
# no other line may begin with a dot, which Debian reads as a control line.
set(CPACK_PACKAGE_DESCRIPTION
    "Zelko splits a large file into numbered pieces of the size you choose
and joins them back into the original file, from any one of them. It also
joins Hacha's sets (.0), the numbered sets (.001) of HJSplit, 7-Zip and
Total Commander (with their .crc file), GNU split's sets (xaa, x00) and
7-Zip's volumes (.7z.001).

Before writing anything it checks that every piece is there, with its size.
If there is a checksum file beside the pieces (a .sha256, .md5, .sfv
or .crc file), it checks each piece with it; when splitting it can also
write a .sha256 file with each piece's checksum.

The package brings the window (zelko) and the terminal tool (zelko-cli),
with their manual pages and bash completion; the window speaks Spanish and
English. The file managers' menus offer to split a file and to join a set
with Zelko: Caja through caja-actions, while Nemo, Dolphin and PCManFM-Qt
read them themselves.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not libraries, so no shlibdeps: the toolkit's Spanish dialogs and the fonts
# the classic design is drawn with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation")
# Caja shows the file-manager actions (share/file-manager/actions) only
# through this extension; Nemo's actions and Dolphin's service menus need
# nothing besides the file manager itself.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "caja-actions")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
