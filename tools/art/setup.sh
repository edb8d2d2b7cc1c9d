#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs what tools/art/make_all needs: Debian's Python imaging library and the two fonts
# the lettering and the title are drawn from. The build needs none of it: the pictures are
# committed in assets/.
set -e
missing=""
for pkg in python3-pil fonts-open-sans; do
  dpkg -s "$pkg" >/dev/null 2>&1 || missing="$missing $pkg"
done
if [ -n "$missing" ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
fi
