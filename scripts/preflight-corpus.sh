#!/usr/bin/env bash
# The main job over every file of the corpus under ASan+UBSan, each run
# judged as the tool's test judges its sample (qpdf --check, pdftotext,
# pdftoppm, the report's links, the file left unchanged). Too long for CI;
# run it by hand after changes to the job or the report.
# Usage: scripts/preflight-corpus.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" asan >/dev/null
export OV_CORPUS_DIR="${OV_CORPUS_DIR:-$root/../shared/corpus/pdf}"
OV_PREFLIGHT_WHOLE_CORPUS=1 "$root/build/asan/tools/OvPreflight/OvPreflight_tests" \
  --gtest_filter=PreflightToolTest.CorpusFiles
