// Every file that calls OpenGL includes this header first: GLEW must be seen before any header
// that pulls in gl.h (wx's glcanvas.h does).
#pragma once

#include <GL/glew.h>
#include <GL/glu.h>
