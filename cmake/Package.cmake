# The Debian package, built by CPack from what `cmake --install` puts under /usr
# (scripts/package.sh). Its dependencies are worked out from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanto)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvanto team")
set(CPACK_PACKAGE_CONTACT "The Orvanto team <orvanto@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contest logger for amateur-radio VHF and HF contests")
set(CPACK_PACKAGE_DESCRIPTION
    "Orvanto logs amateur-radio contests: an entry line with duplicate and
partial-call checks while typing, scoring, EDI, ADIF and Cabrillo files,
rig control, CW and voice keyers, a DX-cluster client with a band map and a
network between the stations of a team. orvanto-cli works on the same logs
from the shell.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvanto.github.io/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The country file and the super-check-partial file that the imports read by default.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hamradio-files, xplanet-images")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
