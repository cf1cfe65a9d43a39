/* The stb implementations the engine uses, compiled into the browser build (the desktop links
   Debian's libstb, which holds the same ones). */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
