#!/usr/bin/env bash
# Zips the parts in this folder into ../sheets.xlsx, the workbook fixture.
set -euo pipefail
cd "$(dirname "$0")"
python3 - <<'PYTHON'
import os, zipfile
with zipfile.ZipFile('../sheets.xlsx', 'w', zipfile.ZIP_DEFLATED) as workbook:
    for root, _, files in sorted(os.walk('.')):
        for name in sorted(files):
            path = os.path.join(root, name)[2:]
            if path != 'make-sheets.sh':
                workbook.write(path, path)
PYTHON
