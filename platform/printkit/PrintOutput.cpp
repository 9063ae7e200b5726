// The document files: a PDF of letter pages drawn with cairo, and a PNG of each page.
#include "platform/printkit/PrintOutput.h"

#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"
#include "platform/process/BrokenPipes.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace apdk {

namespace {

// The fonts of a line, in the order a character is looked for: the first sets the cell grid;
// the others hold what it lacks (WenQuanYi the Chinese and Japanese characters).
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};
constexpr int32_t kFontCount = static_cast<int32_t>(sizeof kFontFiles / sizeof kFontFiles[0]);
constexpr double kPaperWidth = 612.0;  // points: 8.5 x 11 inches
constexpr double kPaperHeight = 792.0;
constexpr double kLeftMargin = 18.0;
constexpr int32_t kLineCharacters = 80;
constexpr int32_t kSpoolerWaitMs = 10000;

LogHook gLogHook = nullptr;

void logLine(const char* a, const char* b = "", const char* c = "")
{
    if (gLogHook == nullptr)
        return;
    char line[4400];
    std::snprintf(line, sizeof line, "%s%s%s", a, b, c);
    gLogHook(line);
}

// cairo writes through these, so that a planted FIFO or device is refused rather than waited on.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                    : CAIRO_STATUS_WRITE_ERROR;
}

// A black and white picture (cairo's one bit a dot, set for white) as a one-bit grey PNG, packed
// for speed: a page of text is then a fraction of the time of a colour page.
bool writeMonochromePng(cairo_surface_t* image, std::FILE* file)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int height = cairo_image_surface_get_height(image);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(cairo_image_surface_get_width(image)),
                 static_cast<png_uint_32>(height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A compressor of under 128 KiB comes from the heap's warm memory; a larger one is mapped
    // afresh for every page (the program's mapping threshold) and touched anew. A text page's rows
    // repeat within a few rows, so the smaller window packs them as well.
    png_set_compression_level(png, 1);
    png_set_compression_window_bits(png, 13);
    png_set_compression_mem_level(png, 7);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    png_set_packswap(png);  // cairo's first dot is a word's lowest bit
#endif
    for (int y = 0; y < height; ++y)
        png_write_row(png, data + static_cast<std::size_t>(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::FILE* openOutput(const char* path)
{
    bool notRegular = false;
    std::FILE* file = platform::openRegularFile(path, "wb", &notRegular);
    if (file == nullptr && notRegular)
        logLine("Not a regular file: ", path);
    return file;
}
char gSpooler[128] = {};
char gLastDocument[4224] = {};

struct Face {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

// The fonts that could be loaded; the first is the one every line needs.
const Face* faces()
{
    static FT_Library library = nullptr;
    static Face loaded[kFontCount];
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&library) == 0) {
            for (int32_t i = 0; i < kFontCount; ++i) {
                FT_Face ft = nullptr;
                if (FT_New_Face(library, kFontFiles[i], 0, &ft) == 0) {
                    loaded[i].ft = ft;
                    loaded[i].cairo = cairo_ft_font_face_create_for_ft_face(ft, 0);
                }
            }
        }
    }
    return loaded;
}

cairo_font_face_t* fontFace() { return faces()[0].cairo; }

// A character's advance in its font, in parts of the font size.
double advanceOf(FT_Face face, FT_UInt glyph)
{
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0 || face->units_per_EM == 0)
        return 0.0;
    return static_cast<double>(advance) / face->units_per_EM;
}

// The next character of UTF-8 text from at (which moves past it); U+FFFD for a byte that starts
// no character or a sequence that is cut or too long.
uint32_t nextCharacter(const unsigned char* text, int32_t length, int32_t& at)
{
    const unsigned char lead = text[at++];
    if (lead < 0x80)
        return lead;
    int32_t more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (more < 0 || lead > 0xF4)
        return 0xFFFD;
    uint32_t c = lead & (0x3F >> more);
    for (; more > 0; --more) {
        if (at >= length || (text[at] & 0xC0) != 0x80)
            return 0xFFFD;
        c = c << 6 | (text[at++] & 0x3F);
    }
    const bool overlong = c < 0x80 || (c < 0x800 && (lead & 0xE0) == 0xE0) || (c < 0x10000 && (lead & 0xF0) == 0xF0);
    return overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
}

void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A piece of a line in one font: a run of the first font's characters, one cell each, or one
// character of another font, one or two cells.
struct Piece {
    int32_t face = 0;
    int32_t cell = 0;
    int32_t cells = 0;
    double advance = 0.0;  // the character's own, for one of another font
    std::string text;
};

// The printable characters of a line as pieces on the cell grid; the cells of the line.
int32_t setOnCells(const char* text, int32_t length, std::vector<Piece>& pieces)
{
    const Face* fonts = faces();
    const double cell = advanceOf(fonts[0].ft, FT_Get_Char_Index(fonts[0].ft, '0'));
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int32_t cells = 0;
    for (int32_t at = 0; at < length;) {
        const uint32_t c = nextCharacter(bytes, length, at);
        if (c < 32 || (c >= 127 && c < 160))
            continue;
        int32_t face = 0;
        FT_UInt glyph = FT_Get_Char_Index(fonts[0].ft, c);
        for (int32_t i = 1; glyph == 0 && i < kFontCount; ++i) {
            if (fonts[i].ft != nullptr && (glyph = FT_Get_Char_Index(fonts[i].ft, c)) != 0)
                face = i;
        }
        if (face == 0 && !pieces.empty() && pieces.back().face == 0) {
            appendUtf8(pieces.back().text, c);
            ++pieces.back().cells;
            ++cells;
            continue;
        }
        Piece piece;
        piece.face = face;
        piece.cell = cells;
        piece.advance = advanceOf(fonts[face].ft, glyph);
        // A character as wide as two of the grid's (a Chinese or Japanese one) takes two cells.
        piece.cells = face != 0 && cell > 0.0 && piece.advance > 1.4 * cell ? 2 : 1;
        appendUtf8(piece.text, c);
        cells += piece.cells;
        pieces.push_back(piece);
    }
    return cells;
}

uint32_t monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

bool printFolder(char* out, std::size_t size)
{
    const char* env = std::getenv("TARVO_PRINT");
    std::size_t used = 0;
    if (env != nullptr && env[0] != '\0') {
        if (!platform::absolutePath(env, out, size, used))
            return false;
    } else if (!platform::unitFolder(out, size) || !platform::appendFileName(out, size, "print")) {
        return false;
    }
    return platform::makeFolders(out);
}

// The number after the highest "job-NNNN.pdf" of the folder.
int32_t nextJobNumber(const char* folder)
{
    int32_t highest = 0;
    if (DIR* dir = opendir(folder)) {
        while (dirent* entry = readdir(dir)) {
            int32_t n = 0;
            char tail[8] = {};
            if (std::sscanf(entry->d_name, "job-%9d.pd%1s", &n, tail) == 2 && std::strcmp(tail, "f") == 0 &&
                n > highest)
                highest = n;
        }
        closedir(dir);
    }
    return highest + 1;
}

// The finished PDF to the lp destination: no shell, waited for at most 10 s.
void spool(SystemServices* services, const char* pdf)
{
    if (gSpooler[0] == 0)
        return;
    char dest[128];
    std::strcpy(dest, gSpooler);
    char lp[] = "lp";
    char d[] = "-d";
    char dashes[] = "--";
    char path[4224];
    std::snprintf(path, sizeof path, "%s", pdf);
    char* argv[] = {lp, d, dest, dashes, path, nullptr};
    pid_t pid = 0;
    posix_spawnattr_t attributes;
    const bool defaults = platform::spawnDefaults(attributes);
    const int spawned = posix_spawnp(&pid, "lp", nullptr, defaults ? &attributes : nullptr, argv, environ);
    if (defaults)
        posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        logLine("Spooler: unable to start lp for ", dest);
        return;
    }
    const uint32_t start = monotonicMs();
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && monotonicMs() - start < kSpoolerWaitMs)
        services->busyWait(10);
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        logLine("Spooler: lp did not finish within 10 s for ", dest);
        return;
    }
    char code[16];
    std::snprintf(code, sizeof code, "%d", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    logLine("Spooler: lp -d ", dest, WIFEXITED(status) && WEXITSTATUS(status) == 0 ? " - OK" : " failed, status ");
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        logLine("Spooler status = ", code);
}

struct Document {
    SystemServices* services = nullptr;
    cairo_surface_t* pdf = nullptr;
    std::FILE* file = nullptr;
    char base[4096] = {};  // the folder and "job-NNNN", without the extension
    int32_t pages = 0;
    bool failed = false;

    bool open(SystemServices* owner)
    {
        services = owner;
        char folder[4000];
        if (!printFolder(folder, sizeof folder)) {
            logLine("Unable to make the print folder");
            return false;
        }
        std::snprintf(base, sizeof base, "%s/job-%04d", folder, nextJobNumber(folder));
        char path[4200];
        std::snprintf(path, sizeof path, "%s.pdf", base);
        file = openOutput(path);
        if (file == nullptr) {
            logLine("Unable to write ", path);
            return false;
        }
        pdf = cairo_pdf_surface_create_for_stream(writeToFile, file, kPaperWidth, kPaperHeight);
        if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
            logLine("Unable to write ", path);
            cairo_surface_destroy(pdf);
            pdf = nullptr;
            std::fclose(file);
            file = nullptr;
            return false;
        }
        std::snprintf(gLastDocument, sizeof gLastDocument, "%s", path);
        return true;
    }

    void close()
    {
        if (pdf == nullptr)
            return;
        cairo_surface_finish(pdf);
        bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS && !failed;
        cairo_surface_destroy(pdf);
        pdf = nullptr;
        ok = std::fclose(file) == 0 && ok;
        file = nullptr;
        if (!ok) {
            logLine("Unable to write ", gLastDocument);
            return;
        }
        if (pages > 0)
            spool(services, gLastDocument);
    }
};

Document* gOpenDocument = nullptr;
bool gDocumentWanted = false;

// The black and white picture of the last text page, kept for the next one: a page's picture is a
// megabyte that the C library maps afresh each time, and touching it anew costs more than drawing
// the page's text.
cairo_surface_t* gSparePicture = nullptr;

cairo_surface_t* textPicture()
{
    cairo_surface_t* picture = gSparePicture;
    gSparePicture = nullptr;
    return picture != nullptr ? picture : cairo_image_surface_create(CAIRO_FORMAT_A1, kPageDotsX, kPageDotsY);
}

void releasePicture(cairo_surface_t* picture, bool text)
{
    if (text && gSparePicture == nullptr && cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS)
        gSparePicture = picture;
    else
        cairo_surface_destroy(picture);
}

}  // namespace

struct PageOutput::Impl {
    Document* document = nullptr;
    bool ownsDocument = false;
    cairo_t* pdf = nullptr;
    cairo_surface_t* image = nullptr;
    cairo_t* picture = nullptr;
    bool raster = false;
};

void kitLog(const char* a, const char* b, const char* c) { logLine(a, b, c); }

bool fontAvailable() { return fontFace() != nullptr; }

PageOutput* PageOutput::start(SystemServices* services)
{
    Document* document = gOpenDocument;
    bool own = false;
    if (document == nullptr) {
        document = new Document;
        own = true;
        if (!document->open(services)) {
            delete document;
            return nullptr;
        }
        if (gDocumentWanted)
            gOpenDocument = document, own = false;
    } else if (document->pdf == nullptr) {
        return nullptr;
    }
    auto* page = new PageOutput;
    page->mImpl = new Impl;
    Impl& p = *page->mImpl;
    p.document = document;
    p.ownsDocument = own;
    p.pdf = cairo_create(document->pdf);
    // A text page's picture is black and white, as the printer takes text: one bit a dot, set for
    // white (the PNG's grey), so that its file is written in a fraction of a colour page's time.
    p.image = textPicture();
    p.picture = cairo_create(p.image);
    cairo_set_operator(p.picture, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(p.picture, 0, 0, 0, 1);
    cairo_paint(p.picture);
    cairo_set_operator(p.picture, CAIRO_OPERATOR_CLEAR);
    cairo_set_antialias(p.picture, CAIRO_ANTIALIAS_NONE);
    ++document->pages;
    return page;
}

PageOutput::~PageOutput()
{
    Impl& p = *mImpl;
    Document& document = *p.document;
    if (p.raster) {
        cairo_surface_flush(p.image);
        cairo_save(p.pdf);
        cairo_translate(p.pdf, kLeftMargin, 0);
        cairo_scale(p.pdf, 72.0 / 300.0, 72.0 / 300.0);
        cairo_set_source_surface(p.pdf, p.image, 0, 0);
        cairo_paint(p.pdf);
        cairo_restore(p.pdf);
    }
    cairo_show_page(p.pdf);
    cairo_destroy(p.pdf);
    cairo_destroy(p.picture);
    char png[4200];
    std::snprintf(png, sizeof png, "%s-p%d.png", document.base, document.pages);
    std::FILE* file = openOutput(png);
    bool written = file != nullptr &&
                   (p.raster ? cairo_surface_write_to_png_stream(p.image, writeToFile, file) == CAIRO_STATUS_SUCCESS
                             : writeMonochromePng(p.image, file));
    if (file != nullptr)
        written = std::fclose(file) == 0 && written;
    if (!written) {
        logLine("Unable to write ", png);
        document.failed = true;
    }
    releasePicture(p.image, !p.raster);
    if (p.ownsDocument) {
        document.close();
        delete &document;
    }
    delete mImpl;
}

bool PageOutput::text(const char* text, int32_t length, int32_t points, int32_t x, int32_t y)
{
    const Face* fonts = faces();
    if (fonts[0].cairo == nullptr)
        return false;
    // Only printable characters are set, on a grid of cells; a line of more than 80 cells is set
    // smaller to fit.
    std::vector<Piece> pieces;
    const int32_t cells = setOnCells(text, length, pieces);
    if (cells == 0)
        return true;
    const double size = 2.0 * points * (cells > kLineCharacters ? static_cast<double>(kLineCharacters) / cells : 1.0);
    const double cell = size * advanceOf(fonts[0].ft, FT_Get_Char_Index(fonts[0].ft, '0'));
    // Units of 1/144 inch from the printable area's corner; the line's top at y.
    auto draw = [&](cairo_t* cr, double offset, double scale) {
        cairo_save(cr);
        cairo_translate(cr, offset, 0);
        cairo_scale(cr, scale, scale);
        cairo_set_font_face(cr, fonts[0].cairo);
        cairo_set_font_size(cr, size);
        cairo_font_extents_t extents;
        cairo_font_extents(cr, &extents);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const Piece& piece : pieces) {
            cairo_set_font_face(cr, fonts[piece.face].cairo);
            // Another font's character sits in the middle of its cells.
            const double inset = piece.face == 0 ? 0.0 : (piece.cells * cell - piece.advance * size) / 2.0;
            cairo_move_to(cr, x + piece.cell * cell + (inset > 0.0 ? inset : 0.0), y + extents.ascent);
            cairo_show_text(cr, piece.text.c_str());
        }
        cairo_restore(cr);
    };
    draw(mImpl->pdf, kLeftMargin, 0.5);
    draw(mImpl->picture, 0, 300.0 / 144.0);
    return cairo_status(mImpl->pdf) == CAIRO_STATUS_SUCCESS;
}

bool PageOutput::rasterRow(int32_t y, const uint8_t* rgb, int32_t width)
{
    Impl& p = *mImpl;
    if (!p.raster) {
        // A raster page's picture is in colour: its first row replaces the black and white one
        // (a page is either text or raster).
        cairo_destroy(p.picture);
        releasePicture(p.image, true);
        p.image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPageDotsX, kPageDotsY);
        p.picture = cairo_create(p.image);
        cairo_set_source_rgb(p.picture, 1, 1, 1);
        cairo_paint(p.picture);
        p.raster = true;
    }
    if (rgb == nullptr)
        return true;
    cairo_surface_flush(mImpl->image);
    unsigned char* data = cairo_image_surface_get_data(mImpl->image);
    auto* row =
        reinterpret_cast<uint32_t*>(data + static_cast<std::size_t>(y) * cairo_image_surface_get_stride(mImpl->image));
    for (int32_t x = 0; x < width && x < kPageDotsX; ++x)
        row[x] = static_cast<uint32_t>(rgb[3 * x]) << 16 | static_cast<uint32_t>(rgb[3 * x + 1]) << 8 | rgb[3 * x + 2];
    cairo_surface_mark_dirty(mImpl->image);
    return true;
}

void beginDocument() { gDocumentWanted = true; }

void endDocument()
{
    gDocumentWanted = false;
    if (gOpenDocument != nullptr) {
        gOpenDocument->close();
        delete gOpenDocument;
        gOpenDocument = nullptr;
    }
}

bool documentOpen() { return gDocumentWanted; }

bool isValidSpoolerName(const char* name)
{
    if (name == nullptr || name[0] == '-')
        return false;
    std::size_t n = std::strlen(name);
    if (n < 1 || n > 127)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = name[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
                  c == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool setSpoolerDestination(const char* name)
{
    gSpooler[0] = 0;
    if (name == nullptr || name[0] == 0)
        return true;
    if (!isValidSpoolerName(name))
        return false;
    std::strcpy(gSpooler, name);
    return true;
}

void setLogHook(LogHook hook) { gLogHook = hook; }

const char* lastDocumentPath() { return gLastDocument; }

}  // namespace apdk
