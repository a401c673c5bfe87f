#pragma once
// The browser build's stand-in for libepoxy: WebGL 2 is GLES 3.0, whose calls the GL device already keeps to.
#include <GLES3/gl3.h>

// Never desktop GL here: the shaders keep their "#version 300 es".
inline int epoxy_is_desktop_gl() { return 0; }
