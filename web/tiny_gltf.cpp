// The one translation unit of the browser build that compiles TinyGLTF.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
