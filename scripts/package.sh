#!/usr/bin/env bash
# Builds the release artefacts into dist/ and checks them with Debian's own tools:
#
#   dist/orbitrax_<version>_<arch>.deb   the Debian package (CPack, dependencies by dpkg-shlibdeps)
#   dist/orbitrax.html                   the page in one file, to open from disk or put on a web space
#   dist/SHA256SUMS                      their SHA-256 sums (sha256sum -c SHA256SUMS)
#
# Reuses build/release and build/web where they exist. The package must pass lintian without an
# error, its menu entry desktop-file-validate and its metadata appstreamcli validate (without the
# network, which would fetch the screenshot); their output is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== package: the program"
cmake --preset release >/dev/null
cmake --build --preset release --target orbitrax orbitrax_docs
echo "== package: the page"
cmake --preset web >/dev/null
cmake --build --preset web --target orbitrax_page

echo "== package: the Debian package"
rm -rf build/release/package
(cd build/release && cpack -G DEB >/dev/null)
debs=(build/release/package/orbitrax_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "package: CPack made no single package: ${debs[*]}" >&2; exit 1; }

rm -rf dist
mkdir dist
cp "${debs[0]}" build/web/web/orbitrax.html dist/
deb=dist/$(basename "${debs[0]}")
(cd dist && sha256sum -- *.deb orbitrax.html >SHA256SUMS)

echo "== package: checks"
dpkg-deb --field "$deb"
# lintian's exit status is 1 on an error; warnings and notes are shown for the release notes.
lintian --display-info --pedantic "$deb"
work=$(mktemp -d "${TMPDIR:-/tmp}/orbitrax-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
desktop-file-validate "$work/usr/share/applications/orbitrax.desktop"
appstreamcli validate --no-net --pedantic --explain \
    "$work/usr/share/metainfo/org.orbitrax.orbitrax.metainfo.xml"
echo "package: dist/SHA256SUMS:"
cat dist/SHA256SUMS
