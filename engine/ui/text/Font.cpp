/*
 * Loads a font file into memory, checks it, and serves it through two libraries that read the same
 * bytes: FreeType loads and renders glyphs, HarfBuzz shapes text. Construction runs Impl::Open,
 * which throws FontError when a check fails; TryLoad turns that into a log line and null. Shape
 * yields glyph indices, and GetGlyph turns such an index into a distance field in the shared
 * atlas, rendering on the first request and answering from a map afterwards. Metrics, advances and
 * glyph rectangles are handed out in em, so callers need neither the font's units nor the field's
 * pixel size.
 */
#include "engine/ui/text/Font.h"

#include <fstream>
#include <iterator>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <hb.h>

#include "engine/core/Log.h"
#include "engine/ui/text/OutlineField.h"

namespace engine {
namespace {

// The member order matches the braced pair that FT_ERRORDEF writes for each message.
struct FreeTypeErrorText {
    FT_Error code;
    const char* text;
};

// FreeType's own table of messages (its lookup function is compiled out of the system library).
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST
#define FT_ERROR_END_LIST
// The array supplies the braces and each FT_ERRORDEF a row with its comma, which is why the list's
// start and end markers are defined as nothing.
constexpr FreeTypeErrorText FreeTypeErrors[] = {
#include FT_ERRORS_H
};

const char* FreeTypeMessage(FT_Error error) {
    for (const FreeTypeErrorText& e : FreeTypeErrors) {
        if (e.code == error) return e.text;
    }
    return "unknown FreeType error";
}

// Font files store numbers with the high byte first: 00 01 00 00 reads as 0x00010000. The caller
// must have checked that four bytes exist at the offset.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) |
           std::uint32_t{d[at + 3]};
}

// FreeType opens a font whose last tables are cut off and only fails glyph by glyph later, so the table
// directory is checked against the file's length up front.
void CheckTablesInFile(const std::vector<std::uint8_t>& data, const std::string& path) {
    constexpr std::uint32_t Collection = 0x74746366;   // 'ttcf'
    constexpr std::uint32_t OpenTypeCff = 0x4F54544F;  // 'OTTO'
    constexpr std::uint32_t TrueType = 0x00010000;
    constexpr std::uint32_t AppleTrueType = 0x74727565;  // 'true'
    // Twelve bytes hold the header in front of the table records, so the tag and table count of a
    // plain font can be read after this.
    if (data.size() < 12) throw FontError(fmt::format("{}: {} bytes is too short for a font", path, data.size()));
    std::size_t directory = 0;
    std::uint32_t tag = ReadU32(data, 0);
    if (tag == Collection) {
        if (data.size() < 16) throw FontError(fmt::format("{}: the font collection header is cut short", path));
        directory = ReadU32(data, 12);
        // Subtracting on the right cannot wrap, as at least 16 bytes are known to exist, and it
        // leaves room for a whole header: in a 100-byte file the directory may start at 88 at the
        // latest.
        if (directory > data.size() - 12)
            throw FontError(fmt::format("{}: the first font of the collection lies past the end of the file", path));
        tag = ReadU32(data, directory);
    }
    // Other containers (compressed web fonts) are left to FreeType's own checks.
    if (tag != OpenTypeCff && tag != TrueType && tag != AppleTrueType) return;
    // Each table has a 16-byte record after the header, so 18 tables need 288 bytes of records.
    const std::size_t tableCount = (std::size_t{data[directory + 4]} << 8) | data[directory + 5];
    const std::size_t records = directory + 12;
    if (records + tableCount * 16 > data.size())
        throw FontError(fmt::format("{}: the file is cut short inside its table directory", path));
    for (std::size_t i = 0; i < tableCount; ++i) {
        const std::size_t record = records + i * 16;
        // A record holds tag, checksum, offset and length, four bytes each. The sum is taken in 64
        // bits because in 32 an offset of 0xFFFFFFF0 plus a length of 0x20 would wrap to 0x10 and
        // pass.
        const std::uint64_t end = std::uint64_t{ReadU32(data, record + 8)} + ReadU32(data, record + 12);
        if (end > data.size()) {
            std::string name(reinterpret_cast<const char*>(&data[record]), 4);
            throw FontError(fmt::format("{}: the file is cut short: table '{}' ends at byte {} but the file has {}",
                                        path, name, end, data.size()));
        }
    }
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw FontError(fmt::format("{}: cannot be opened", path));
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) throw FontError(fmt::format("{}: cannot be read", path));
    return data;
}

}  // namespace

// Handles start null and the destructor frees just those that were set, since Open can throw
// halfway and the partly filled Impl is then destroyed.
struct Font::Impl {
    std::string path;
    GlyphAtlas& atlas;
    // FreeType and HarfBuzz both read these bytes in place, so the vector must not change or go
    // away while their handles live.
    std::vector<std::uint8_t> data;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* shapingFace = nullptr;
    hb_font_t* shapingFont = nullptr;
    FontMetrics metrics;
    float unitsPerEm = 1000;
    // Keyed by glyph index. Elements of an unordered_map stay put when it grows, so the references
    // GetGlyph returns remain valid.
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    bool glyphFaultLogged = false;

    Impl(std::string path_, GlyphAtlas& atlas_) : path(std::move(path_)), atlas(atlas_) {}

    // Users go before what they use; above all the face before the library, because
    // FT_Done_FreeType would free the face itself.
    ~Impl() {
        if (shapingFont) hb_font_destroy(shapingFont);
        if (shapingFace) hb_face_destroy(shapingFace);
        if (blob) hb_blob_destroy(blob);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void Check(FT_Error error, const char* what) const {
        if (error) throw FontError(fmt::format("{}: {}: {}", path, what, FreeTypeMessage(error)));
    }

    void Open() {
        data = ReadFile(path);
        CheckTablesInFile(data, path);
        Check(FT_Init_FreeType(&library), "cannot start the font library");
        Check(FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face), "not a font");
        if (!FT_IS_SCALABLE(face)) throw FontError(fmt::format("{}: has no outlines to scale", path));
        // This reaches the renderer that makes fields from bitmaps; FieldFromOutline gets the same
        // spread as an argument, so both routes yield fields of equal reach.
        FT_UInt spread = static_cast<FT_UInt>(FieldSpread);
        Check(FT_Property_Set(library, "bsdf", "spread", &spread), "cannot set the distance field's reach");
        Check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(FieldPixelsPerEm)), "cannot be sized");

        unitsPerEm = face->units_per_EM > 0 ? static_cast<float>(face->units_per_EM) : 1000.0f;
        metrics.ascender = static_cast<float>(face->ascender) / unitsPerEm;
        metrics.descender = static_cast<float>(face->descender) / unitsPerEm;
        // LineHeight() includes lineGap, which is still zero here. With 1000 units per em, height
        // 1200, ascender 800 and descender -200 the gap is 1.2 - 1.0 = 0.2; a height below the
        // ascender-to-descender span gives zero.
        metrics.lineGap = std::max(0.0f, static_cast<float>(face->height) / unitsPerEm - metrics.LineHeight());

        blob = hb_blob_create(reinterpret_cast<const char*>(data.data()), static_cast<unsigned>(data.size()),
                              HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        shapingFace = hb_face_create(blob, 0);
        shapingFont = hb_font_create(shapingFace);
        // Positions then come out in font units, which divide into em exactly.
        hb_font_set_scale(shapingFont, static_cast<int>(unitsPerEm), static_cast<int>(unitsPerEm));
        CheckDrawable();
    }

    // FreeType opens a font whose character map or glyph locations are damaged, and then the shaping finds no
    // glyph or each draws empty: a look at its first characters tells, before a text shows nothing without a word.
    void CheckDrawable() const {
        hb_set_t* characters = hb_set_create();
        hb_face_collect_unicodes(shapingFace, characters);
        const bool none = hb_set_is_empty(characters);
        constexpr int Tries = 64;
        bool drawn = false;
        hb_codepoint_t code = HB_SET_VALUE_INVALID;
        // Skipped characters count as tries too, so a large font costs at most 64 glyph loads. A
        // space has no contours and does not end the search.
        for (int tried = 0; !drawn && tried < Tries && hb_set_next(characters, &code); ++tried) {
            hb_codepoint_t glyph = 0;
            if (!hb_font_get_nominal_glyph(shapingFont, code, &glyph)) continue;
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
            drawn = face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours > 0;
        }
        // Freed before the throws below, which would otherwise leak the set.
        hb_set_destroy(characters);
        if (none) throw FontError(fmt::format("{}: its character map (cmap) maps no character to a glyph", path));
        if (!drawn) {
            throw FontError(fmt::format(
                "{}: none of its first {} characters has an outline: its glyph tables are damaged", path, Tries));
        }
    }

    // A damaged glyph stays blank; the font says so once rather than for every glyph.
    void GlyphFault(std::uint32_t index, std::string_view why) {
        if (glyphFaultLogged) return;
        glyphFaultLogged = true;
        Log::Error("{}: glyph {} cannot be drawn: {} (further damaged glyphs stay blank without a word)", path, index,
                   why);
    }

    // Each early return hands back a glyph whose page is still -1, so HasImage() is false.
    // GetGlyph stores that blank result too, and a damaged glyph is not tried again.
    Glyph Render(std::uint32_t index) {
        Glyph glyph;
        FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        // No contours and no error means a blank such as a space, so no fault is logged.
        if (!error && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_contours == 0)
            return glyph;
        // Nothing is drawn for a glyph whose field could not go on an atlas page.
        const int mostSide = atlas.LargestImageSide();
        if (!error && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
            !FieldFits(face->glyph->outline, static_cast<int>(FieldSpread), mostSide)) {
            GlyphFault(index, "its outline is larger than an atlas page");
            return glyph;
        }
        // The field is worked out from the outline itself, which gives the cleaner edges, but not for contours
        // that overlap or, now and then, an odd outline: those go through a coverage bitmap first.
        const bool overlaps = !error && (face->glyph->outline.flags & FT_OUTLINE_OVERLAP);
        FieldImage image;
        const bool fromOutline = !error && !overlaps && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
                                 FieldFromOutline(face->glyph->outline, static_cast<int>(FieldSpread), mostSide, image);
        // A failed load also lands here, skips both render calls and is reported below.
        if (!fromOutline) {
            if (!error) {
                error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                // The first call has turned the slot into a coverage bitmap, so this one works
                // from that bitmap and not from the outline.
                if (!error) error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF);
            }
            if (error) {
                GlyphFault(index, FreeTypeMessage(error));
                return glyph;
            }
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            image.width = static_cast<int>(bitmap.width);
            image.height = static_cast<int>(bitmap.rows);
            image.left = face->glyph->bitmap_left;
            image.top = face->glyph->bitmap_top;
            // FreeType's rows run top down.
            image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
            // Rows are flipped to the atlas's bottom-first order: in a 10-row bitmap row 0 goes to
            // row 9. The source steps by pitch, which can differ from the width.
            for (int row = 0; row < image.height; ++row) {
                const std::uint8_t* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                std::copy(from, from + image.width,
                          image.pixels.begin() + static_cast<std::ptrdiff_t>(image.height - 1 - row) * image.width);
            }
        }
        const int width = image.width;
        const int height = image.height;
        if (width == 0 || height == 0) return glyph;
        GlyphAtlas::Region region;
        try {
            region = atlas.Add(width, height, image.pixels);
        } catch (const std::invalid_argument& e) {
            GlyphFault(index, e.what());
            return glyph;
        }
        const auto left = static_cast<float>(image.left);
        const auto top = static_cast<float>(image.top);
        // The image's left and top are pixels from the pen at 48 per em. Left 3, top 40, width 30
        // and height 50 give x from 3/48 to 33/48 and y from -10/48 to 40/48.
        glyph.planeMin = Vec2{left, top - static_cast<float>(height)} / FieldPixelsPerEm;
        glyph.planeMax = Vec2{left + static_cast<float>(width), top} / FieldPixelsPerEm;
        glyph.page = region.page;
        glyph.uvMin = atlas.ToUv(Vec2{region.position});
        glyph.uvMax = atlas.ToUv(Vec2{region.position + region.size});
        return glyph;
    }
};

Font::Font(const std::string& path, GlyphAtlas& atlas) : _impl(std::make_unique<Impl>(path, atlas)) { _impl->Open(); }

Font::~Font() = default;

// Catches FontError alone; other exceptions, such as running out of memory, still reach the
// caller.
std::unique_ptr<Font> Font::TryLoad(const std::string& path, GlyphAtlas& atlas) {
    try {
        return std::make_unique<Font>(path, atlas);
    } catch (const FontError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

const std::string& Font::Path() const { return _impl->path; }
const FontMetrics& Font::Metrics() const { return _impl->metrics; }
GlyphAtlas& Font::Atlas() const { return _impl->atlas; }

std::uint32_t Font::GlyphIndex(char32_t codepoint) const { return FT_Get_Char_Index(_impl->face, codepoint); }

// Rendering finishes before the map gains an entry, so an exception on the way leaves nothing half
// made behind.
const Glyph& Font::GetGlyph(std::uint32_t index) {
    auto found = _impl->glyphs.find(index);
    if (found != _impl->glyphs.end()) return found->second;
    return _impl->glyphs.emplace(index, _impl->Render(index)).first->second;
}

void Font::Shape(std::u32string_view text, std::vector<ShapedGlyph>& out) const {
    out.clear();
    if (text.empty()) return;
    hb_buffer_t* buffer = hb_buffer_create();
    // This level keeps a combining mark's cluster apart from its base letter's where it can, so
    // glyphs map back to single code points more closely.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    // Lines run left to right; right-to-left scripts are not laid out.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // Fills in just what is unset, script and language, so the direction must be set before it.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(_impl->shapingFont, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    const float perUnit = 1.0f / _impl->unitsPerEm;
    // After shaping, the codepoint field holds a glyph index, not a character. An advance of 600
    // at 1000 units per em becomes 0.6.
    for (unsigned i = 0; i < count; ++i) {
        out.push_back(
            {infos[i].codepoint, infos[i].cluster, static_cast<float>(positions[i].x_advance) * perUnit,
             Vec2{static_cast<float>(positions[i].x_offset), static_cast<float>(positions[i].y_offset)} * perUnit});
    }
    // The infos and positions belong to the buffer, so it goes after they are copied.
    hb_buffer_destroy(buffer);
}

}  // namespace engine
