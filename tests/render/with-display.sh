#!/bin/sh
# Runs a command on the current display, or on a private Xvfb server when there is none (of the screen size in
# PAWBEAT_XVFB_SCREEN, 1280x1024x24 unless set: windows larger than the screen are not drawn past its edge).
if [ -n "$DISPLAY" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 ${PAWBEAT_XVFB_SCREEN:-1280x1024x24}" "$@"
