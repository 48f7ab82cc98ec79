#!/usr/bin/env bash
# Checks the Debian package that `make package` built: installs it with dpkg
# into a scratch root, as any user may (no root, no container), checking its
# dependencies against the packages installed on this machine, then runs the
# programs from there: kelvane-convert --version, a conversion (the same
# bytes as the build's converter), a PNG of the stereonet (its drawing module
# loaded from the package's place), and checks the manual pages and the
# desktop file. Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)

shopt -s nullglob
packages=("$build"/kelvane_*.deb)
if [ ${#packages[@]} -ne 1 ]; then
  echo "expected one package in $build, found ${#packages[@]}" >&2
  exit 1
fi
deb=${packages[0]}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# A dpkg database that knows the packages installed here (without their files),
# so that dpkg refuses the package if a dependency is missing.
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
cp /var/lib/dpkg/status "$admin/status"
touch "$admin/available"
dpkg-query -W -f '${binary:Package}\n' | while read -r package; do : > "$admin/info/$package.list"; done
dpkg --root="$root" --admindir="$admin" --log=/dev/null --force-not-root --force-script-chrootless -i "$deb"
[ "$(dpkg-query --admindir="$admin" -W -f '${Status}' kelvane)" = "install ok installed" ]

installed=$root/usr/bin/kelvane-convert
expected="kelvane-convert $(dpkg-deb -f "$deb" Version)"
version=$("$installed" --version)
if [ "$version" != "$expected" ]; then
  echo "kelvane-convert --version printed '$version', not '$expected'" >&2
  exit 1
fi
echo "$version"

work=$root/work
mkdir "$work"
"$installed" -o "$work/installed.txt" "$source/docs/sample.txt"
"$build/src/cli/kelvane-convert" -o "$work/built.txt" "$source/docs/sample.txt"
cmp "$work/installed.txt" "$work/built.txt"
"$installed" --plot "$work/net.png" "$source/docs/sample.txt"
[ "$(head -c 8 "$work/net.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ]

if ldd "$root/usr/bin/kelvane" "$installed" | grep "not found"; then
  echo "a library the programs link is missing" >&2
  exit 1
fi
for page in kelvane kelvane-convert; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "man $page: $warnings" >&2
    exit 1
  fi
done
desktop-file-validate "$root/usr/share/applications/kelvane.desktop"
[ -s "$root/usr/share/icons/hicolor/scalable/apps/kelvane.svg" ]
echo "Package $(basename "$deb"): installs, runs and carries its manual pages, desktop file and icon."
