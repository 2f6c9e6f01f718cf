#!/usr/bin/env bash
# Installs the Debian packages a build needs, only those that are missing.
# Usage: scripts/setup.sh [linux|test|bench|gui|win32|package|fuzz]...   (default: linux)
#   linux    what building and running the program needs: compilers, CMake, Ninja,
#            dpkg-buildflags (the hardening flags of the linux preset), Qt 6 Widgets, the
#            icon renderer, and the fonts the program needs (a Traditional Chinese one for
#            its label)
#   test     GoogleTest, clang-format, the desktop-entry and AppStream validators the
#            install test runs, and the ACL tools formconv's file test sets ACLs with
#   bench    what bench/ is built with: Google Benchmark, QUiLoader (qt6-tools-dev, and the
#            OpenGL widgets its CMake package asks for), Xlib with the damage and test
#            extensions for the start-up harness, time and python3 for formconv's memory
#            benchmark
#   gui      a real X display for end-to-end tests: Xvfb, openbox, xdotool, fonts, OCR; the
#            accessibility bus and its Python bindings; a headless Wayland compositor and
#            Qt's Wayland platform
#   win32    the mingw-w64 cross compiler and Wine (32-bit, through i386 multiarch) with its
#            fonts and a Chinese face with hinted outlines, which stays legible at the
#            label's 11 pixels where the Ming face blurs; a display and OCR for the
#            end-to-end test under Wine, and the locales it runs the program in
#   package  what makes and checks the packages: dpkg-shlibdeps, lintian, NSIS, and git,
#            whose last commit dates the packages' files
#   fuzz     Debian's clang with its libFuzzer and sanitizer run-times, for `make fuzz`
set -euo pipefail

want=()
need_i386=0
need_locales=()
for group in "${@:-linux}"; do
  case "$group" in
    linux) want+=(g++ cmake ninja-build make pkg-config dpkg-dev qt6-base-dev libxcb1-dev
                  libfontconfig-dev librsvg2-bin fontconfig fonts-dejavu-core fonts-arphic-uming) ;;
    test)  want+=(libgtest-dev googletest clang-format desktop-file-utils appstream acl) ;;
    bench) want+=(libbenchmark-dev qt6-tools-dev libqt6opengl6-dev libx11-dev libxdamage-dev
                  libxtst-dev time python3 valgrind) ;;
    gui)   want+=(xvfb openbox xdotool x11-utils imagemagick fontconfig fonts-dejavu-core
                  fonts-arphic-uming tesseract-ocr tesseract-ocr-chi-tra locales python3
                  dbus-daemon at-spi2-core python3-pyatspi weston qt6-wayland) ;;
    win32) want+=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
                  wine wine32:i386 fonts-wine fonts-wqy-microhei icoutils locales xvfb openbox
                  xdotool x11-utils imagemagick fonts-arphic-uming tesseract-ocr
                  tesseract-ocr-chi-tra python3)
           need_i386=1
           need_locales+=(zh_TW.UTF-8 en_US.UTF-8) ;;
    package) want+=(dpkg-dev lintian nsis git) ;;
    fuzz)    want+=(clang-14 libclang-rt-14-dev) ;;
    *) echo "setup.sh: unknown package group '$group' (expected linux, test, bench, gui, win32, package or fuzz)" >&2
       exit 2 ;;
  esac
done

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

# Generates each locale (NAME.UTF-8) that `locale -a` does not list yet, from the
# definitions the locales package installs.
ensure_locales() {
  local name listed
  for name in "$@"; do
    listed="${name%%.*}.utf8"
    if ! locale -a 2>/dev/null | grep -qix "$listed"; then
      echo "setup.sh: generating locale $name"
      "${sudo[@]}" localedef -i "${name%%.*}" -f UTF-8 "$name"
    fi
  done
}

missing=()
for pkg in "${want[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ $need_i386 -eq 1 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  echo "setup.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Another apt run (an unattended upgrade, a second build) holds the lock for a while:
  # wait for it instead of failing.
  wait_for_lock=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" apt-get "${wait_for_lock[@]}" update -q
  "${sudo[@]}" apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
fi

if [[ ${#need_locales[@]} -gt 0 ]]; then
  ensure_locales "${need_locales[@]}"
fi
