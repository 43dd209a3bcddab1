#!/usr/bin/env bash
# Run by ctest: the desktop entry and the AppStream metadata pass their validators.
# Usage: packaging/validate.sh DESKTOP_FILE METAINFO_FILE (exits 77, a skip, without them)
set -euo pipefail
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (scripts/deps.sh installs it)"; exit 77; }
done
desktop-file-validate "$1"
appstreamcli validate --no-net "$2"
