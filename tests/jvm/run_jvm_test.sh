#!/usr/bin/env bash
# Compiles the stand-in host classes and runs the bridge test on the JVM.
#   run_jvm_test.sh LIBDIR ASSETROOT WORKDIR MODE(bb|nobb) SANITIZED(0|1)
set -euo pipefail
libdir=$1 assets=$2 work=$3 mode=$4 sanitized=$5
here=$(cd "$(dirname "$0")" && pwd)
variant=with_bb
[ "$mode" = bb ] || variant=without_bb
rm -rf "$work" && mkdir -p "$work/classes" "$work/data"
javac -d "$work/classes" "$here"/java/common/com/tovu/quarnel/zek/*.java "$here/java/$variant/com/tovu/quarnel/zek/Vorelund.java"
if [ "$sanitized" = 1 ]; then
  # The sanitizer runtimes must come first in a process the JVM started; the JVM uses
  # SIGSEGV itself and keeps memory the leak checker would report.
  export LD_PRELOAD="$(gcc -print-file-name=libasan.so):$(gcc -print-file-name=libubsan.so)"
  export ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:abort_on_error=1
fi
exec java -Xss8m -Djava.library.path="$libdir" -cp "$work/classes" com.tovu.quarnel.zek.BridgeTest "$assets" "$work/data" "$mode"
