#pragma once
// Opens a FreeType face from an embedded font file, reading it through the romFile layer.

#include <ft2build.h>
#include FT_FREETYPE_H

// Works like FT_New_Face with the name of an embedded file. The file stays open in its slot
// until FT_Done_Face; a name that is not embedded fails with FT_Err_Cannot_Open_Resource.
FT_Error romFileNewFace(FT_Library library, const char* name, FT_Long faceIndex, FT_Face* face);
