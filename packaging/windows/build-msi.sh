#!/usr/bin/env bash
# Builds the Windows Installer package from a package folder:
#   packaging/windows/build-msi.sh STAGE VERSION OUT.msi
# STAGE is the folder the zip is made from (build-windows/Lumora), VERSION three numbers (1.3.0).
# lumora.wxs holds the product and lumora.exe; every other file of STAGE goes into a fragment that wixl-heat writes
# here, so that a DLL or plugin more or less in the package needs no change to the package's source.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stage=$(cd "$1" && pwd)
version=$2
out=$3

if [[ ! $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "build-msi: the version must be three numbers, not \"$version\"" >&2
    exit 64
fi
[[ -f "$stage/lumora.exe" ]] || { echo "build-msi: $stage/lumora.exe is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wixl-heat takes the files on its input; its --exclude leaves them in, so lumora.exe (in lumora.wxs) is filtered out
# here. The ids of components and files are made from the paths below STAGE and stay the same from build to build;
# those of folders are random, and wixl-heat opens a folder "." (the parent itself) once for every run of files
# directly in STAGE. Both are rewritten: the files of "." go straight into their parent, every other folder is
# named after its path.
(cd "$stage" && find . -type f ! -path ./lumora.exe | LC_ALL=C sort) |
    wixl-heat -p ./ --directory-ref INSTALLDIR --component-group PackageFiles --var var.SourceDir --win64 |
    awk '
        /<Directory Id="[^"]*" Name="[^"]*">/ {
            name = $0
            sub(/.*Name="/, "", name)
            sub(/".*/, "", name)
            depth++
            if (name == ".") {
                dropped[depth] = 1
                next
            }
            dropped[depth] = 0
            path[depth] = name
            id = "dir"
            for (i = 1; i <= depth; i++) {
                if (!dropped[i]) id = id "_" path[i]
            }
            gsub(/[^A-Za-z0-9_.]/, "_", id)
            sub(/Id="[^"]*"/, "Id=\"" id "\"")
            print
            next
        }
        /<\/Directory>/ {
            if (dropped[depth--]) next
        }
        /^<!--/ { next }
        { print }
    ' >"$work/files.wxs"

# The cabinet is embedded: one file to hand to the software distribution.
# wixl takes the files' paths relative to the folder it runs in.
(cd "$stage" && wixl -a x64 -D Version="$version" -D NextPatchVersion="${version%.*}.$((${version##*.} + 1))" \
    -D SourceDir=. -D Win64=yes -o "$work/package.msi" \
    "$here/lumora.wxs" "$work/files.wxs")
mv "$work/package.msi" "$out"
