# The Debian package (script/package runs cpack). Its dependencies come from
# dpkg-shlibdeps over the installed programs, never from a hand-kept list.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelko)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "El equipo de Zelko <equipo@zelko.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "divisor de ficheros en partes")
# CPack puts the summary first and marks the empty line between paragraphs.
set(CPACK_PACKAGE_DESCRIPTION
    "Zelko divide un fichero grande en partes numeradas del tamaño que se elija
y las vuelve a juntar en el fichero original, desde cualquiera de ellas.
También junta los juegos de Hacha (.0), los numerados .001 de HJSplit,
7-Zip y Total Commander (con su .crc), los de GNU split (xaa, x00) y los
volúmenes de 7-Zip (.7z.001).

Antes de escribir comprueba que están todas las partes, con su tamaño. Si
junto a ellas hay un fichero de sumas (.sha256, .md5, .sfv o .crc), comprueba
cada parte con él; al dividir puede escribir un .sha256 con la suma de cada
parte.

El paquete trae la ventana (zelko) y la herramienta de terminal (zelko-cli),
con sus páginas de manual y el completado de bash.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelko.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not libraries, so no shlibdeps: the toolkit's Spanish dialogs and the fonts
# the classic design is drawn with.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
