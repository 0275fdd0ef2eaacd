#!/usr/bin/env bash
# Installs every Debian package that building and testing need.
# Safe to run again: it installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libicu-dev libssl-dev libacl1-dev
  python3 python3-pdfminer python3-fonttools libgs10-common
  libopenjp2-7-dev libopenjp2-tools
  libjbig2dec0-dev jbig2dec
  libjpeg62-turbo-dev libjpeg-turbo-progs python3-pil
  libpng-dev qpdf libtiff-tools poppler-utils
  libfreetype-dev
  # The installed-font catalogue lists the system's fonts through
  # fontconfig; fc-list is its test oracle.
  libfontconfig-dev fontconfig
  # Reports draw text their fonts lack with installed fonts, subset by
  # HarfBuzz: DejaVu for most scripts, Droid Sans Fallback for CJK.
  libharfbuzz-dev fonts-droid-fallback
  # Test oracles: an independent content-stream tokenizer, a PDF writer for
  # stroked fixtures.
  python3-pikepdf python3-reportlab
  # Test oracle: Ghostscript as a PostScript calculator for calculator
  # functions.
  ghostscript
  # A benchmark peer only: `mutool clean` is timed beside our save.
  mupdf-tools
  # A benchmark peer only: bitmap tracing beside the mask vectoriser.
  potrace
  # Benchmark peer only: PDFBox Preflight beside the main job, through a
  # driver compiled at bench time (the JDK, and the jars its validation
  # loads besides its own).
  libpdfbox2-java libactivation-java libjaxb-api-java openjdk-17-jdk-headless
  # Test oracles of the rasteriser: exact polygon areas and pixel sets
  # (shapely), and a model of the compositing formulas (numpy).
  python3-shapely python3-numpy
  # Test oracle and benchmark peer of the rough clipper and the offset engine.
  libpolyclipping-dev
  openssl
  fontforge-nox
  file fonts-urw-base35 fonts-dejavu-core groff-base tzdata unicode-data
  imagemagick
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 procps
  clang libclang-rt-14-dev
  # Real ICC profiles for the profile reader's tests; the colour layer's base
  # profiles (sRGB of icc-profiles-free, the PostScript interpreter's gray and
  # CMYK profiles of libgs-common).
  icc-profiles-free colord-data libgs-common
  # The shipped CMYK output condition is made at build time by ArgyllCMS's
  # colprof from the FOGRA39 characterization data of icc-profiles-free.
  argyll
  # The colour engine reads ICC profiles and converts through Little CMS; its
  # transicc is the oracle of the managed conversions.
  liblcms2-dev liblcms2-utils
  # The XMP toolkit and the XML reader of document metadata; the exempi tool
  # and xmllint are test oracles of the packets.
  libexempi-dev libxml2-dev exempi libxml2-utils
  # Test oracle of document information, XMP identification keys and dates.
  libimage-exiftool-perl
  # The internet kit of the network services works over libcurl; its tests
  # start an FTP server of their own on the loopback interface, and make a
  # second network namespace for the broadcast listener (ip).
  libcurl4-openssl-dev python3-pyftpdlib iproute2
  # The mail sender's tests send to an SMTP server of their own over aiosmtpd.
  python3-aiosmtpd
  # The engine's resource folder ships the CMaps of poppler-data; the font
  # layer reads the predefined CMaps and the CIDs' Unicode text from it.
  poppler-data
  # Producers of conforming PDF/A files for the PDF/A runs' tests: the
  # office suite's PDF/A export and OCR over a scanned page.
  libreoffice-writer-nogui ocrmypdf tesseract-ocr tesseract-ocr-eng
  # The main job writes its items' JSON listing with nlohmann's library;
  # the tool's test validates that listing against a JSON schema.
  nlohmann-json3-dev python3-jsonschema
  # The editor's network module runs its threads over Boost.Thread.
  libboost-thread-dev
  # The editor's base library matches typed durations with Boost.Regex.
  libboost-regex-dev
  # Typed quantities ("12 mm + 3 pt") are read by Spirit Classic grammars
  # (header only); the geometry kernel's exact integers are
  # Boost.Multiprecision's cpp_int (header only).
  libboost-dev
  # The spatial database's objects come from Loki's small-object allocator.
  libloki-dev
  # The SQL database layer's MySQL access runs over the MariaDB client
  # library and its PostgreSQL access over libpq; its tests start a MariaDB
  # and a PostgreSQL server of their own.
  libmariadb-dev mariadb-server libpq-dev postgresql
  # Test oracle of the geometry kernel's exact integers and rationals.
  libgmp-dev
  # Test oracle and benchmark peer of the geometry kernel's exact
  # predicates: CGAL's exact kernel (header only, over GMP and MPFR).
  libcgal-dev libmpfr-dev
  # The launcher hands documents, folders and URLs to the desktop's opener.
  xdg-utils
  # The picture sources read TIFF files through libtiff. Their tests read
  # the image test files of the Go sources (PngSuite, JPEGs, TIFFs) and
  # check PNG rows against pypng, and the Photoshop resources they write
  # against psd-tools.
  libtiff-dev golang-1.19-src golang-golang-x-image-dev python3-png python3-psd-tools
  # The Win32 user interface is a 64-bit Winelib program (wineg++ with Wine's
  # own headers and libraries). Its GUI tests run it under a virtual X
  # server inside a Wine desktop, drive it with xdotool, take screenshots
  # with xwd, read window trees with xwininfo, and reach Wine's clipboard
  # with xclip; the print tests print to a PDF printer of CUPS.
  wine64 wine64-tools libwine-dev wine fonts-wine
  xvfb xdotool x11-apps x11-utils xclip cups printer-driver-cups-pdf
  # Zero-configuration discovery loads the DNS Service Discovery library
  # (Avahi's compatibility library) at run time; its test starts an
  # avahi-daemon on a private D-Bus bus in a network namespace of its own and
  # publishes services with avahi-publish-service.
  libavahi-compat-libdnssd1 avahi-daemon avahi-utils dbus-daemon
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
# Fresh machines come without package lists; refresh them only when needed
# or when a first install attempt fails on stale lists.
if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e '^lock$' -e '^partial$' -e '^auxfiles$')" ]; then
  $SUDO apt-get update -qq
fi
if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
