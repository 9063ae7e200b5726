/*
 * Opens one font file as a FreeType face and hands out size objects for it, made on first request
 * and kept in a map by point size. A request first brings the face's character size and character
 * map in line with the context, then looks up the size. Live faces and their bytes are counted in
 * file-wide totals.
 */
#include "graphicsapi/core/FontFace.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/RomFile.h"
#include "graphicsapi/core/RomFileStream.h"
#include "module/OtLog.h"

namespace {
int32_t gLiveFaces = 0;
uint32_t gFaceBytes = 0;
}  // namespace

int32_t FontFace::liveCount() { return gLiveFaces; }

uint32_t FontFace::liveBytes() { return gFaceBytes; }

FontFace::FontFace(FT_Library library, int32_t fontIndex, FontManager* fallback)
    : mFallback(fallback), mFontIndex(fontIndex), mEncoding(kEncodingUnicode)
{
    // Counted before the file is opened, so that the destructor's subtraction also balances for a
    // face that failed to open.
    ++gLiveFaces;
    gFaceBytes += sizeof(FontFace);
    // An index outside the table opens entry 0, while mFontIndex keeps the number asked for.
    const FontFileEntry& entry = gFontFileTable[fontIndex >= 0 && fontIndex < kFontFileCount ? fontIndex : 0];
    mEncoding = entry.encoding;
    FT_Error error =
        library != nullptr ? romFileNewFace(library, entry.fileName, 0, &mFace) : FT_Err_Invalid_Library_Handle;
    if (error != 0) {
        mFace = nullptr;
        gOtLog << "FontFace: Could not properly open font file " << entry.fileName
               << ", error = " << static_cast<int>(error) << '\n';
        return;
    }
    setCharSize(mPointSize);
    selectCharmap(mEncoding);
}

FontFace::~FontFace()
{
    // The sizes and glyphs keep the FreeType face; they go first.
    mSizes.removeAll();
    if (mFace != nullptr)
        FT_Done_Face(mFace);
    --gLiveFaces;
    gFaceBytes -= sizeof(FontFace);
}

void FontFace::setCharSize(int32_t points)
{
    ++mSizeSets;
    // FreeType takes 26.6 fixed point, hence the 64: 12 points become 768, which at 96 dpi gives
    // 16 pixels per em.
    FT_Error error = FT_Set_Char_Size(mFace, 0, static_cast<FT_F26Dot6>(points) * 64, 96, 96);
    if (error != 0)
        gOtLog << "FontFace: Unable to set character size, error = " << static_cast<int>(error) << '\n';
}

void FontFace::selectCharmap(uint32_t encoding)
{
    FT_Error error = FT_Select_Charmap(mFace, static_cast<FT_Encoding>(encoding));
    if (error != 0)
        gOtLog << "FontFace: Unable to select character map, error = " << static_cast<int>(error) << '\n';
}

FontSize* FontFace::getSize(DeviceContext& context)
{
    int32_t points = context.getFontSize();
    if (mFace != nullptr) {
        if (points != mPointSize) {
            mPointSize = points;
            setCharSize(points);
        }
        if (context.getEncoding() != mEncoding) {
            mEncoding = context.getEncoding();
            selectCharmap(mEncoding);
        }
    } else {
        // Without a face the size is still remembered, so findCurrentSize looks under the size
        // last requested.
        mPointSize = points;
    }
    CountPtr<FontSize> size;
    if (!mSizes.find(points, size)) {
        size = new FontSize(mFace, mFallback);
        if (!size.isValid())
            return nullptr;
        mSizes.insert(points, size);
    }
    return &*size;
}

FontSize* FontFace::findCurrentSize() const
{
    CountPtr<FontSize> size;
    if (!mSizes.find(mPointSize, size))
        return nullptr;
    return &*size;
}
