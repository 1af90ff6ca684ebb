#!/bin/sh
# Makes the demo's video clips with Debian's ffmpeg CLI (package ffmpeg). Run from demo/.
# MPEG-4 part 2 pictures with AAC sound in MP4: both decode with Debian's libavcodec.
set -e
# The loading screen's clip (built-in resource "MV"): 3 s, 72x128 (the loader is portrait).
ffmpeg -v error -y -f lavfi -i testsrc=size=72x128:rate=10 \
  -f lavfi -i sine=frequency=330:sample_rate=44100:duration=3 \
  -t 3 -c:v mpeg4 -q:v 8 -c:a aac -b:a 24k Resources/MV.mp4
# A clip for PlayVideo (AssetUtility.GetVideoPath("intro")): 2 s, 64x36, stored as bytes.
ffmpeg -v error -y -f lavfi -i testsrc=size=64x36:rate=10 \
  -f lavfi -i sine=frequency=660:sample_rate=44100:duration=2 \
  -t 2 -c:v mpeg4 -q:v 8 -c:a aac -b:a 24k -f mp4 Assets/Game/BuildResources/Videos/intro.bytes
