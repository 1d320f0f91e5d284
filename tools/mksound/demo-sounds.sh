#!/usr/bin/env bash
# Writes the demo game's sound effects and music loops with mksound.
# Usage: tools/mksound/demo-sounds.sh MKSOUND OUTDIR   (OUTDIR gets sounds/ and music/)
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 MKSOUND OUTDIR" >&2
  exit 2
fi
mk=$1
out=$2
mkdir -p "$out/sounds" "$out/music"

s() { "$mk" "$out/sounds/$1.ogg" "${@:2}"; }
# Interface.
s click   --wave square   --hz 1200 --ms 40  --release 30 --amp 0.3
s hover   --wave sine     --hz 900  --ms 60  --release 40 --amp 0.2
s open    --wave triangle --hz 400  --to 800 --ms 180 --amp 0.4
s close   --wave triangle --hz 800  --to 400 --ms 180 --amp 0.4
# Search play: a found item is one of three (a "GROUP_found" family), a wrong click, a hint.
s found1  --wave sine     --hz 660  --to 990  --ms 220 --amp 0.5
s found2  --wave sine     --hz 740  --to 1110 --ms 220 --amp 0.5
s found3  --wave sine     --hz 830  --to 1245 --ms 220 --amp 0.5
s wrong   --wave square   --hz 180  --to 120  --ms 260 --amp 0.35
s hint    --wave triangle --hz 520  --to 1560 --ms 600 --release 300 --amp 0.4
s whoosh  --wave noise    --ms 350 --attack 80 --release 200 --amp 0.3
s win     --wave sine     --hz 523  --to 1046 --ms 900 --release 400 --amp 0.5
s lose    --wave sine     --hz 440  --to 220  --ms 900 --release 400 --amp 0.5
# Music loops: soft long tones (stand-ins until real music exists).
"$mk" "$out/music/menu.ogg" --wave sine     --hz 220 --to 330 --ms 8000 --attack 500 --release 1500 --amp 0.25 --quality 0.2
"$mk" "$out/music/map.ogg"  --wave triangle --hz 196 --to 262 --ms 8000 --attack 500 --release 1500 --amp 0.2  --quality 0.2
"$mk" "$out/music/search.ogg" --wave sine   --hz 262 --to 196 --ms 8000 --attack 500 --release 1500 --amp 0.2 --quality 0.2
