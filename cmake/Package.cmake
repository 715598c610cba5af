# `cpack -G DEB` in a Release build folder makes tolvani_<version>_<arch>.deb of what
# `cmake --install` puts under /usr. The package's dependencies come from the libraries the
# executable links (dpkg-shlibdeps), plus what it loads at run time: the shared libraries for sound, which
# it opens at the first sound rather than links (named as their shlibs files name them on
# Debian 12), the Qt platform plugins, the toolkit's own translations and the Song-style CJK face.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvani)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tolvani developers <tolvani@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese character cards for young children and their parents")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A parent types a new Chinese character and records its pronunciation in
their own voice; the child browses the characters as big cards, clicks one
and sees it large while it is spoken three times. A pinyin section plays the
initials and finals. Twenty first characters and their recordings come with
the program. Each user's list and recordings live in ~/.local/share/Tolvani.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TOLVANI_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.26.5+dfsg), libsndfile1 (>= 1.2.0), \
libebur128-1 (>= 1.2.6), libespeak-ng1 (>= 1.51+dfsg), libarchive13 (>= 3.6.2), fonts-noto-cjk, fonts-noto-color-emoji, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
