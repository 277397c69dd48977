#!/bin/bash
# Installs the Debian packages the build and the tests need, when missing.
set -e
PACKAGES="g++ cmake pkg-config libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev libhpdf-dev \
libtinyxml-dev libglpk-dev libgd-dev libpng-dev zlib1g-dev poppler-utils python3 valgrind"
export DEBIAN_FRONTEND=noninteractive
# Without root or network the update fails; the check below still tells
# whether anything is missing, so only then does the setup stop.
apt-get update -q >/dev/null 2>&1 || echo "apt-get update failed; checking the installed packages" >&2
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  apt-get install -y -q $missing >/dev/null
fi
