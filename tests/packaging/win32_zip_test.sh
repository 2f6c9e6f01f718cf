#!/usr/bin/env bash
# The zip of the Windows program: one folder named after the package, holding the program
# as the installer installs it and the licence beside it.
#
#   tests/packaging/win32_zip_test.sh PACKAGE.zip
#
# Prints PASS/FAIL lines; exits non-zero if any check failed.
set -uo pipefail
export LC_ALL=C

if [[ $# -ne 1 ]]; then
  echo "usage: $0 PACKAGE.zip" >&2
  exit 2
fi
zip=$1
license="$(cd "$(dirname "$0")" && pwd)/../../LICENSE"

python3 - "$zip" "$license" <<'PYEOF'
import os, sys, zipfile
zip_path, license_path = sys.argv[1:]
folder = os.path.basename(zip_path)[:-len(".zip")]
failures = 0
def check(ok, message):
    global failures
    print(("PASS: " if ok else "FAIL: ") + message)
    failures += not ok
try:
    archive = zipfile.ZipFile(zip_path)
except (OSError, zipfile.BadZipFile) as error:
    sys.exit("FAIL: %s: %s" % (zip_path, error))
names = archive.namelist()
check(all(name.startswith(folder + "/") for name in names),
      "everything is in the folder %s/ (%d entries)" % (folder, len(names)))
program = folder + "/bin/big5_caption_demo.exe"
check(program in names, "it holds %s" % program)
licence = folder + "/LICENSE.txt"
check(licence in names and archive.read(licence) == open(license_path, "rb").read(),
      "it holds %s, the text of LICENSE" % licence)
print("FAIL: %d check(s) failed" % failures if failures else "PASS: all checks")
sys.exit(1 if failures else 0)
PYEOF
