#include "pdf/glyph_layout.h"

#include "pdf/card_families.h"
#include "pdf/vertical_glyphs.h"
#include "text/codec.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace varnel {

namespace {

// Further than this from the origin a text is on no sheet; the drawing leaves such texts out.
constexpr double kFarOffMm = 5000;
// The drawing spares the font engine sizes above this.
constexpr float kLargestPoints = 2000;
// The drawing's weights: a bold request and a normal one.
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

bool Usable(double v) {
    return std::isfinite(v) && std::abs(v) < kFarOffMm;
}

bool SameName(const std::string& a, const std::string& b) {
    return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                              reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// Qt's weights (1 to 1000) from fontconfig's, piece by piece between the named weights of both.
int QtWeight(int fc) {
    struct Step {
        int fc;
        int qt;
    };
    static const Step steps[] = {
        {FC_WEIGHT_THIN, 100},   {FC_WEIGHT_ULTRALIGHT, 200},  {FC_WEIGHT_LIGHT, 300}, {FC_WEIGHT_NORMAL, 400},
        {FC_WEIGHT_MEDIUM, 500}, {FC_WEIGHT_DEMIBOLD, 600},    {FC_WEIGHT_BOLD, 700},  {FC_WEIGHT_ULTRABOLD, 800},
        {FC_WEIGHT_BLACK, 900},  {FC_WEIGHT_ULTRABLACK, 1000},
    };
    if (fc <= steps[0].fc)
        return steps[0].qt;
    for (size_t i = 1; i < std::size(steps); ++i)
        if (fc <= steps[i].fc)
            return steps[i - 1].qt +
                   ((fc - steps[i - 1].fc) * (steps[i].qt - steps[i - 1].qt)) / (steps[i].fc - steps[i - 1].fc);
    return 1000;
}

enum class Slant { Normal, Italic, Oblique };

// One installed font as fontconfig lists it.
struct ListedFont {
    std::vector<std::string> families;
    std::vector<std::string> familyLangs;
    std::string file;
    int index = 0;
    std::string foundry;
    int weight = kNormalWeight; // Qt's scale
    Slant slant = Slant::Normal;
    int width = 100;
    bool scalable = true;
    bool variable = false;
    bool latin = false; // its languages include English, so Qt shares its engine between scripts
};

std::vector<ListedFont> ListFonts(const std::string& family) {
    std::vector<ListedFont> fonts;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_FOUNDRY, FC_WEIGHT,
                                            FC_SLANT, FC_WIDTH, FC_SCALABLE, FC_VARIABLE, FC_LANG, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set)
        return fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        ListedFont f;
        FcChar8* s = nullptr;
        for (int k = 0; FcPatternGetString(p, FC_FAMILY, k, &s) == FcResultMatch; ++k)
            f.families.emplace_back(reinterpret_cast<const char*>(s));
        for (int k = 0; FcPatternGetString(p, FC_FAMILYLANG, k, &s) == FcResultMatch; ++k)
            f.familyLangs.emplace_back(reinterpret_cast<const char*>(s));
        if (FcPatternGetString(p, FC_FILE, 0, &s) == FcResultMatch)
            f.file = reinterpret_cast<const char*>(s);
        if (FcPatternGetString(p, FC_FOUNDRY, 0, &s) == FcResultMatch)
            f.foundry = reinterpret_cast<const char*>(s);
        int value = 0;
        if (FcPatternGetInteger(p, FC_INDEX, 0, &value) == FcResultMatch)
            f.index = value;
        if (FcPatternGetInteger(p, FC_WEIGHT, 0, &value) == FcResultMatch)
            f.weight = QtWeight(value);
        if (FcPatternGetInteger(p, FC_SLANT, 0, &value) == FcResultMatch)
            f.slant = value == FC_SLANT_ITALIC    ? Slant::Italic
                      : value == FC_SLANT_OBLIQUE ? Slant::Oblique
                                                  : Slant::Normal;
        if (FcPatternGetInteger(p, FC_WIDTH, 0, &value) == FcResultMatch)
            f.width = value;
        FcBool b = FcTrue;
        if (FcPatternGetBool(p, FC_SCALABLE, 0, &b) == FcResultMatch)
            f.scalable = b;
        if (FcPatternGetBool(p, FC_VARIABLE, 0, &b) == FcResultMatch)
            f.variable = b;
        FcLangSet* langs = nullptr;
        if (FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch)
            f.latin = FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("en")) != FcLangDifferentLang;
        if (!f.families.empty() && !f.file.empty())
            fonts.push_back(std::move(f));
    }
    FcFontSetDestroy(set);
    return fonts;
}

// The first family fontconfig puts in place of `name` before matching: the name itself unless a rule of the
// user's configuration stands another in front of it.
std::string FirstFamilyAfterSubstitution(const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcChar8* first = nullptr;
    std::string result;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &first) == FcResultMatch)
        result = reinterpret_cast<const char*>(first);
    FcPatternDestroy(pattern);
    return result;
}

bool NamesFont(const ListedFont& f, const std::string& name) {
    return std::any_of(f.families.begin(), f.families.end(), [&](const std::string& n) { return SameName(n, name); });
}

// A font whose family names share a language names a family of its own beside the first (a narrow cut of a
// family, say); Qt files such fonts differently, so families that hold one are left to Qt.
bool HasSubfamily(const ListedFont& f) {
    std::set<std::string> langs(f.familyLangs.begin(), f.familyLangs.end());
    return langs.size() != f.familyLangs.size() || f.familyLangs.size() != f.families.size();
}

// How a family name is known, as the drawing's check of installed families knows it.
enum class Known { No, Yes, Unsure };

Known FamilyKnown(const std::string& name) {
    if (name.empty() || name.find('[') != std::string::npos)
        return Known::Unsure;
    const std::string first = FirstFamilyAfterSubstitution(name);
    const std::vector<ListedFont> fonts = ListFonts(name);
    const bool named = std::any_of(fonts.begin(), fonts.end(), [&](const ListedFont& f) { return NamesFont(f, name); });
    // A rule of the user's that puts another family first may let Qt find the name where fontconfig lists
    // none of that name, or the other way round.
    if (!SameName(first, name))
        return Known::Unsure;
    return named ? Known::Yes : Known::No;
}

// The face the drawing takes from a family for a request, found as Qt's font matching finds it; none where
// that cannot be told for sure.
struct ChosenFace {
    FaceFile face;
    bool latin = false;
};

std::optional<ChosenFace> ChooseFace(const std::string& name, bool bold, bool italic, std::string& why) {
    const std::vector<ListedFont> named = ListFonts(name);
    std::set<std::string> primaries;
    for (const ListedFont& f : named)
        if (NamesFont(f, name))
            primaries.insert(f.families.front());
    if (primaries.size() != 1) {
        why = "the family " + name + " is not one family";
        return std::nullopt;
    }
    const std::string primary = *primaries.begin();
    std::vector<ListedFont> fonts;
    for (ListedFont& f : ListFonts(primary))
        if (SameName(f.families.front(), primary))
            fonts.push_back(std::move(f));
    std::set<std::string> foundries;
    for (const ListedFont& f : fonts) {
        if (HasSubfamily(f) || !f.scalable || f.variable || f.index < 0 || f.index > 0xffff) {
            why = "the family " + name + " holds a face of a kind left to Qt";
            return std::nullopt;
        }
        foundries.insert(f.foundry);
    }
    if (fonts.empty() || foundries.size() != 1) {
        why = "the family " + name + " comes from several foundries";
        return std::nullopt;
    }
    // The nearest style: weight first, then an upright or slanted cut as asked.
    const int weight = bold ? kBoldWeight : kNormalWeight;
    const Slant slant = italic ? Slant::Italic : Slant::Normal;
    auto distance = [&](const ListedFont& f) {
        int d = std::abs((weight - f.weight) / 10);
        if (f.slant != slant)
            d += (slant != Slant::Normal && f.slant != Slant::Normal) ? 0x0001 : 0x1000;
        return d;
    };
    int best = std::numeric_limits<int>::max();
    for (const ListedFont& f : fonts)
        best = std::min(best, distance(f));
    std::optional<ChosenFace> chosen;
    std::tuple<int, Slant, int> chosenKey;
    std::filesystem::path chosenPath;
    for (const ListedFont& f : fonts) {
        if (distance(f) != best)
            continue;
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(f.file, ec);
        const auto key = std::make_tuple(f.weight, f.slant, f.width);
        if (!chosen) {
            chosen = ChosenFace{FaceFile{f.file, f.index}, f.latin};
            chosenKey = key;
            chosenPath = real;
            continue;
        }
        // Two styles as near as each other, or one style in two different files: Qt's pick would depend on
        // the order it read the fonts in.
        if (key != chosenKey || ec || real != chosenPath || f.index != chosen->face.index || f.latin != chosen->latin) {
            why = "the family " + name + " has two faces as near to the request";
            return std::nullopt;
        }
    }
    return chosen;
}

// The language the drawing shapes text in: the one of the user's locale, as Qt's text engine takes it.
hb_language_t LocaleLanguage() {
    std::string name = "C";
    if (locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr))) {
        if (const char* n = nl_langinfo_l(_NL_LOCALE_NAME(LC_CTYPE), locale))
            name = n;
        freelocale(locale);
    }
    return hb_language_from_string(name.c_str(), -1);
}

// Scripts that Qt shapes with no demand on the font's own tables, written left to right, and that the card's
// faces are checked in.
bool PlainScript(hb_script_t script) {
    switch (script) {
    case HB_SCRIPT_COMMON:
    case HB_SCRIPT_LATIN:
    case HB_SCRIPT_GREEK:
    case HB_SCRIPT_CYRILLIC:
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
        return true;
    default:
        return false;
    }
}

// A character that is drawn as a glyph of its own in a line: not a control, a format character, a mark that
// joins the one before, a separator of lines, a surrogate, a private or an unassigned code.
bool PlainCharacter(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_CONTROL:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
    case HB_UNICODE_GENERAL_CATEGORY_PRIVATE_USE:
    case HB_UNICODE_GENERAL_CATEGORY_SURROGATE:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_LINE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_PARAGRAPH_SEPARATOR:
        return false;
    default:
        return c <= 0x10FFFF;
    }
}

// The script a line is shaped in: the one script of its characters, the spaces, digits and signs of no
// script of their own going with it; invalid for a text of several scripts.
hb_script_t TextScript(std::u32string_view text) {
    hb_script_t script = HB_SCRIPT_COMMON;
    for (char32_t c : text) {
        const hb_script_t own = hb_unicode_script(hb_unicode_funcs_get_default(), c);
        if (own == HB_SCRIPT_COMMON || own == script)
            continue;
        if (script != HB_SCRIPT_COMMON)
            return HB_SCRIPT_INVALID;
        script = own;
    }
    return script;
}

int RoundToInt(double d) {
    return d >= 0.0 ? int(d + 0.5) : int(d - double(int(d - 1)) + 0.5) + int(d - 1);
}

// A measure of the font's tables in 26.6 fixed point at a size: in font units times the size in pixels, then
// divided by the units per em, each step rounded, as Qt's fixed-point arithmetic goes.
int ScaledToFixed(int fontUnits, int pixels, double unitsPerEm) {
    const int scaled = RoundToInt(double(fontUnits * 64) * double(pixels));
    return RoundToInt(double(scaled) / unitsPerEm);
}

uint16_t ReadU16(const std::vector<unsigned char>& t, size_t at) {
    return uint16_t((t[at] << 8) | t[at + 1]);
}

// Qt keeps a face's stand-ins in small letters, and the font asks for them so: a family asked for by another
// spelling is another font to Qt, with glyph runs of its own.
std::u32string AsQtKeepsSubstitute(std::u32string name) {
    for (char32_t& c : name)
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
    return name;
}

} // namespace

std::vector<std::u32string> InstalledFamiliesOf(std::u32string_view face) {
    std::vector<std::u32string> candidates{std::u32string(face)};
    for (const std::u32string& s : SubstitutesOf(face))
        candidates.push_back(AsQtKeepsSubstitute(s));
    for (const std::u32string& s : JapaneseFallbackFaces(IsGothicFace(face)))
        candidates.push_back(s);
    FcInit();
    std::vector<std::u32string> installed;
    for (const std::u32string& family : candidates) {
        const std::string name = ToUtf8(family);
        if (family.empty() || std::any_of(installed.begin(), installed.end(),
                                          [&](const std::u32string& i) { return SameName(ToUtf8(i), name); }))
            continue;
        if (FamilyKnown(name) == Known::Yes)
            installed.push_back(family);
    }
    return installed;
}

struct GlyphLayout::State {
    FT_Library library = nullptr;
    hb_language_t language = nullptr;
    hb_font_funcs_t* glyphFuncs = nullptr;
    hb_font_funcs_t* sizedFuncs = nullptr;

    // One face file, opened as the drawing's font engine opens it.
    struct Face {
        FT_Face ft = nullptr;
        FT_CharMap unicodeMap = nullptr;
        bool symbolMap = false;
        hb_font_t* shaping = nullptr;  // the file's tables with the face's own character map, as Qt shapes
        hb_font_t* vertical = nullptr; // the file's tables alone, as the vertical forms are found
        bool embeddedBitmaps = false;
        bool ok = false;
        std::vector<unsigned char> hhea, os2;
        std::unordered_map<char32_t, uint32_t> glyphs; // 0: declined
        std::unordered_map<char32_t, uint32_t> verticalGlyphs;
    };
    std::map<FaceFile, std::unique_ptr<Face>> faces;

    // A text as the drawing lays it out in a line: its glyphs, each with the character it stands for and its
    // distance from the line's start in 64ths of a device unit.
    struct ShapedGlyph {
        uint32_t glyph;
        char32_t character;
        int x;
    };
    struct Shaped {
        std::vector<ShapedGlyph> glyphs;
        std::string why; // empty when laid out
    };

    // A placement's font as the drawing makes it: the family its text is shaped with, the face file and size.
    struct Font {
        bool made = false; // looked for already
        bool ok = false;
        std::string why;
        std::string family;
        FaceFile file;
        Face* face = nullptr;
        int pixelSize = 0;
        double ascent = 0;
        double lineThickness = 0;
        bool syntheticBold = false;
        bool syntheticItalic = false;
        // What makes the drawing's font engine one and the same: the family as asked for, the size in
        // pixels, the request's weight and slant, and the kind of face the text falls back to.
        std::tuple<std::string, int, bool, bool, bool> engine;
        // Whether the user's hinting keeps a line's advances to whole pixels at this size.
        bool wholePixels = false;
        // The face at this size with the drawing's advances, for texts of several characters.
        hb_font_t* sized = nullptr;
        std::map<std::pair<std::u32string, bool>, Shaped> texts;
    };
    struct FontKey {
        std::u32string face;
        float size;
        bool bold;
        bool italic;
        auto operator<=>(const FontKey&) const = default;
    };
    std::map<FontKey, Font> fonts;
    std::pair<const FontKey, Font>* last = nullptr;
    std::map<std::u32string, std::optional<std::string>> firstFamilies; // stored face → first installed family
    std::map<std::tuple<std::string, bool, bool>, std::optional<ChosenFace>> chosen;
    std::map<std::tuple<std::string, bool, bool>, std::string> chosenWhy;
    // Whether the hinting the user's configuration asks for keeps a line's advances to whole pixels.
    std::map<std::pair<FaceFile, int>, bool> wholePixels;

    State() {
        FcInit();
        FT_Init_FreeType(&library);
        language = LocaleLanguage();
        glyphFuncs = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(
            glyphFuncs,
            [](hb_font_t*, void* data, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*) -> hb_bool_t {
                *glyph = NominalGlyph(*static_cast<Face*>(data), unicode);
                return *glyph != 0;
            },
            nullptr, nullptr);
        hb_font_funcs_make_immutable(glyphFuncs);
        // At a size: the face's own character map, and the advances the drawing's font engine gives a line.
        sizedFuncs = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(
            sizedFuncs,
            [](hb_font_t*, void* data, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*) -> hb_bool_t {
                *glyph = NominalGlyph(*static_cast<Font*>(data)->face, unicode);
                return *glyph != 0;
            },
            nullptr, nullptr);
        hb_font_funcs_set_glyph_h_advance_func(
            sizedFuncs,
            [](hb_font_t*, void* data, hb_codepoint_t glyph, void*) -> hb_position_t {
                const Font& font = *static_cast<Font*>(data);
                FT_Face ft = font.face->ft;
                const FT_F26Dot6 size = FT_F26Dot6(font.pixelSize) * 64;
                if (FT_Set_Char_Size(ft, size, size, 0, 0) != 0 ||
                    FT_Load_Glyph(ft, glyph,
                                  FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH) != 0)
                    return 0;
                // Hinting that keeps whole pixels rounds the advance to them (sizes this large are drawn from
                // outlines, unhinted); else the unhinted advance is kept to 64ths.
                if (font.wholePixels)
                    return hb_position_t((ft->glyph->metrics.horiAdvance + 32) & -64);
                return hb_position_t(ft->glyph->linearHoriAdvance >> 10);
            },
            nullptr, nullptr);
        hb_font_funcs_make_immutable(sizedFuncs);
    }
    ~State() {
        for (auto& [key, font] : fonts)
            hb_font_destroy(font.sized);
        for (auto& [file, face] : faces) {
            hb_font_destroy(face->shaping);
            hb_font_destroy(face->vertical);
            if (face->ft)
                FT_Done_Face(face->ft);
        }
        hb_font_funcs_destroy(glyphFuncs);
        hb_font_funcs_destroy(sizedFuncs);
        if (library)
            FT_Done_FreeType(library);
    }

    // The glyph of a character in the face's character map, with a space for a no-break space or a tab the
    // face lacks.
    static uint32_t NominalGlyph(Face& face, char32_t c) {
        uint32_t glyph = FT_Get_Char_Index(face.ft, c);
        if (glyph == 0 && (c == 0xA0 || c == 0x09))
            glyph = FT_Get_Char_Index(face.ft, 0x20);
        return glyph;
    }

    static std::vector<unsigned char> Table(FT_Face ft, FT_ULong tag) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(ft, tag, 0, nullptr, &length) != 0 || length == 0)
            return {};
        std::vector<unsigned char> table(length);
        if (FT_Load_Sfnt_Table(ft, tag, 0, table.data(), &length) != 0)
            return {};
        return table;
    }

    Face& face(const FaceFile& file) {
        auto it = faces.find(file);
        if (it != faces.end())
            return *it->second;
        auto made = std::make_unique<Face>();
        Face& f = *made;
        faces.emplace(file, std::move(made));
        if (FT_New_Face(library, file.path.c_str(), file.index, &f.ft) != 0) {
            f.ft = nullptr;
            return f;
        }
        // The character map the drawing uses: the last Unicode one (or a Latin one where none is Unicode).
        for (int i = 0; i < f.ft->num_charmaps; ++i) {
            FT_CharMap cm = f.ft->charmaps[i];
            switch (cm->encoding) {
            case FT_ENCODING_UNICODE:
                f.unicodeMap = cm;
                break;
            case FT_ENCODING_APPLE_ROMAN:
            case FT_ENCODING_ADOBE_LATIN_1:
                if (!f.unicodeMap || f.unicodeMap->encoding != FT_ENCODING_UNICODE)
                    f.unicodeMap = cm;
                break;
            case FT_ENCODING_ADOBE_CUSTOM:
            case FT_ENCODING_MS_SYMBOL:
                f.symbolMap = true;
                break;
            default:
                break;
            }
        }
        FT_Set_Charmap(f.ft, f.unicodeMap);
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.c_str());
        if (!blob)
            return f;
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(file.index));
        hb_blob_destroy(blob);
        f.vertical = hb_font_create(hbFace);
        f.shaping = hb_font_create_sub_font(f.vertical);
        hb_face_destroy(hbFace);
        hb_font_set_funcs(f.shaping, glyphFuncs, &f, nullptr);
        f.embeddedBitmaps = !Table(f.ft, FT_MAKE_TAG('E', 'B', 'L', 'C')).empty() ||
                            !Table(f.ft, FT_MAKE_TAG('C', 'B', 'L', 'C')).empty() ||
                            !Table(f.ft, FT_MAKE_TAG('b', 'd', 'a', 't')).empty();
        f.hhea = Table(f.ft, FT_MAKE_TAG('h', 'h', 'e', 'a'));
        f.os2 = Table(f.ft, FT_MAKE_TAG('O', 'S', '/', '2'));
        f.ok = FT_IS_SCALABLE(f.ft) && !f.symbolMap && f.unicodeMap;
        return f;
    }

    // The first installed family of a stored face, as the drawing's font map puts it first; none where that
    // cannot be told for sure or nothing is installed.
    std::optional<std::string> firstFamily(const std::u32string& stored, std::string& why) {
        auto it = firstFamilies.find(stored);
        if (it == firstFamilies.end()) {
            std::optional<std::string> first;
            std::vector<std::u32string> candidates{stored};
            for (const std::u32string& s : SubstitutesOf(stored))
                candidates.push_back(AsQtKeepsSubstitute(s));
            for (const std::u32string& s : JapaneseFallbackFaces(IsGothicFace(stored)))
                candidates.push_back(s);
            for (const std::u32string& c : candidates) {
                if (c.empty())
                    continue;
                const Known known = FamilyKnown(ToUtf8(c));
                if (known == Known::No)
                    continue;
                if (known == Known::Yes)
                    first = ToUtf8(c);
                break;
            }
            it = firstFamilies.emplace(stored, first).first;
        }
        if (!it->second)
            why = "no family known for sure for the face " + ToUtf8(stored);
        return it->second;
    }

    bool positionsWhole(const FaceFile& file, const std::string& family, int pixelSize) {
        auto key = std::make_pair(file, pixelSize);
        auto it = wholePixels.find(key);
        if (it != wholePixels.end())
            return it->second;
        // The face's own listing, prepared with the request as the drawing's font engine is set up.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.path.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, file.index);
        FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcPattern* match = nullptr;
        for (FcSetName setName : {FcSetSystem, FcSetApplication}) {
            FcFontSet* set = FcConfigGetFonts(nullptr, setName);
            for (int i = 0; set && !match && i < set->nfont; ++i) {
                FcPattern* font = set->fonts[i];
                FcBool variable = FcFalse;
                if (FcPatternGetBool(font, FC_VARIABLE, 0, &variable) == FcResultMatch && variable)
                    continue;
                FcChar8* path = nullptr;
                int index = -1;
                if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch &&
                    FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch &&
                    file.path == reinterpret_cast<const char*>(path) && index == file.index)
                    match = FcFontRenderPrepare(nullptr, pattern, font);
            }
        }
        if (!match) {
            FcResult result;
            match = FcFontMatch(nullptr, pattern, &result);
        }
        // No hinting and slight hinting keep fractions of a pixel; medium, full and none named round.
        bool whole = true;
        int style = 0;
        if (match && FcPatternGetInteger(match, FC_HINT_STYLE, 0, &style) == FcResultMatch)
            whole = style == FC_HINT_MEDIUM || style == FC_HINT_FULL;
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        wholePixels.emplace(key, whole);
        return whole;
    }

    Font& font(const TextPlacement& p) {
        // The texts of a column or a line mostly share their font with the one before.
        const float asked = std::min(p.fontSize, kLargestPoints);
        if (last && last->first.size == asked && last->first.bold == p.bold && last->first.italic == p.italic &&
            last->first.face == p.fontName)
            return last->second;
        FontKey key{p.fontName, asked, p.bold, p.italic};
        auto it = fonts.find(key);
        if (it == fonts.end())
            it = fonts.emplace(key, Font{}).first;
        last = &*it;
        if (it->second.made)
            return it->second;
        Font& f = it->second;
        f.made = true;
        const std::optional<std::string> family = firstFamily(key.face, f.why);
        if (!family)
            return f;
        const std::vector<std::u32string> known = KnownCardFamilies();
        const bool listed = std::any_of(known.begin(), known.end(),
                                        [&](const std::u32string& k) { return SameName(ToUtf8(k), *family); });
        if (!listed) {
            // A face of the user's own: how Qt treats its scripts and writing systems is not checked here.
            f.why = "the family " + *family + " is none of the card's own";
            return f;
        }
        const auto choiceKey = std::make_tuple(*family, key.bold, key.italic);
        auto c = chosen.find(choiceKey);
        if (c == chosen.end()) {
            std::string why;
            c = chosen.emplace(choiceKey, ChooseFace(*family, key.bold, key.italic, why)).first;
            chosenWhy[choiceKey] = why;
        }
        if (!c->second) {
            f.why = chosenWhy[choiceKey];
            return f;
        }
        if (!c->second->latin) {
            // Qt gives such a family a font engine of its own for each script, which would part runs
            // differently.
            f.why = "the family " + *family + " does not cover Latin";
            return f;
        }
        Face& face = this->face(c->second->face);
        if (!face.ok) {
            f.why = "the face " + c->second->face.path + " cannot be read as the drawing reads it";
            return f;
        }
        // Points to pixels of the page, as the font is asked for: to hundredths, then to whole pixels.
        const double points = key.size > 0 ? double(key.size) : 1.0;
        const double dpi = kPageDeviceDpi;
        const int pixels = RoundToInt(std::floor(((points * dpi) / 72) * 100 + 0.5) / 100);
        if (pixels < 1) {
            f.why = "a size below a pixel";
            return f;
        }
        const FT_F26Dot6 size = FT_F26Dot6(pixels) * 64;
        if (FT_Set_Char_Size(face.ft, size, size, 0, 0) != 0) {
            f.why = "a size the face cannot take";
            return f;
        }
        for (int i = 0; i < face.ft->num_fixed_sizes; ++i) {
            if (face.ft->available_sizes[i].y_ppem == size && face.ft->available_sizes[i].x_ppem == size) {
                f.why = "a size the face has a bitmap of";
                return f;
            }
        }
        const FT_Size_Metrics metrics = face.ft->size->metrics;
        int ascent = int(metrics.ascender);
        if (!face.embeddedBitmaps) {
            const double upem = face.ft->units_per_EM;
            // Beyond this, measures of the font's tables no longer fit Qt's fixed point at this size, and what
            // Qt makes of the text's place is not reproduced here.
            const double limit = double(std::numeric_limits<int>::max()) / (double(pixels) * 64);
            auto fits = [&](std::initializer_list<int> values) {
                return std::all_of(values.begin(), values.end(), [&](int v) { return v <= limit; });
            };
            if (face.hhea.size() >= 10) {
                const auto a = int16_t(ReadU16(face.hhea, 4));
                const auto d = int16_t(ReadU16(face.hhea, 6));
                const auto l = int16_t(ReadU16(face.hhea, 8));
                if (!fits({a, d, l})) {
                    f.why = "a size too large for the face's measures";
                    return f;
                }
                if (!(a == 0 && d == 0))
                    ascent = ScaledToFixed(a, pixels, upem);
            }
            if (face.os2.size() >= 78) {
                const uint16_t selection = ReadU16(face.os2, 62);
                const auto typoAscent = int16_t(ReadU16(face.os2, 68));
                const auto typoDescent = int16_t(ReadU16(face.os2, 70));
                const auto typoGap = int16_t(ReadU16(face.os2, 72));
                const uint16_t winAscent = ReadU16(face.os2, 74);
                const uint16_t winDescent = ReadU16(face.os2, 76);
                if (!fits({typoAscent, typoDescent, typoGap, winAscent, winDescent})) {
                    f.why = "a size too large for the face's measures";
                    return f;
                }
                // The typographic measures where the face asks for them, else the Windows ones.
                if (selection & 0x80) {
                    if (!(typoAscent == 0 && typoDescent == 0))
                        ascent = ScaledToFixed(typoAscent, pixels, upem);
                } else if (!(winAscent == 0 && winDescent == 0)) {
                    ascent = ScaledToFixed(winAscent, pixels, upem);
                }
            }
            // The ascent keeps its 64ths whatever the hinting; only the advances of a line follow it.
            f.wholePixels = positionsWhole(c->second->face, *family, pixels);
        }
        int thickness = int(FT_MulFix(face.ft->underline_thickness, metrics.y_scale));
        if (thickness < 64)
            thickness = 64;
        f.ok = true;
        f.family = *family;
        f.file = c->second->face;
        f.face = &face;
        f.pixelSize = pixels;
        f.ascent = ascent / 64.0;
        f.lineThickness = thickness / 64.0;
        f.syntheticBold = key.bold && !(face.ft->style_flags & FT_STYLE_FLAG_BOLD);
        f.syntheticItalic = key.italic && !(face.ft->style_flags & FT_STYLE_FLAG_ITALIC);
        f.engine = std::make_tuple(*family, pixels, key.bold, key.italic, IsGothicFace(key.face));
        return f;
    }

    const Shaped& shape(Font& font, const std::u32string& text, bool verticalForm);

    // The glyph the drawing shapes for a one-character text in the face; 0 where it cannot be told.
    uint32_t glyph(Face& face, char32_t c, bool verticalForm) {
        auto it = face.glyphs.find(c);
        if (it == face.glyphs.end()) {
            uint32_t shaped = 0;
            if (NominalGlyph(face, c) != 0) {
                hb_buffer_t* buffer = hb_buffer_create();
                const uint32_t text[1] = {uint32_t(c)};
                hb_buffer_add_utf32(buffer, text, 1, 0, 1);
                hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
                hb_buffer_set_script(buffer, hb_unicode_script(hb_unicode_funcs_get_default(), c));
                hb_buffer_set_language(buffer, language);
                hb_buffer_set_flags(buffer, hb_buffer_flags_t(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
                static const hb_feature_t features[] = {
                    {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
                };
                hb_shape(face.shaping, buffer, features, 1);
                unsigned count = 0;
                const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
                const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
                if (count == 1 && position[0].x_offset == 0 && position[0].y_offset == 0)
                    shaped = info[0].codepoint;
                hb_buffer_destroy(buffer);
            }
            it = face.glyphs.emplace(c, shaped).first;
        }
        if (it->second == 0 || !verticalForm || !TakesVerticalForm(c))
            return it->second;
        auto v = face.verticalGlyphs.find(c);
        if (v == face.verticalGlyphs.end())
            v = face.verticalGlyphs.emplace(c, VerticalFormGlyph(face.vertical, c)).first;
        return v->second != 0 ? v->second : it->second;
    }
};

// A text of several characters in one line, shaped with the drawing's character map, advances, language and
// features. Only texts of one script and glyph for glyph with their characters are taken.
const GlyphLayout::State::Shaped& GlyphLayout::State::shape(Font& font, const std::u32string& text, bool verticalForm) {
    auto it = font.texts.find({text, verticalForm});
    if (it != font.texts.end())
        return it->second;
    Shaped shaped;
    const hb_script_t script = TextScript(text);
    for (char32_t c : text) {
        if (!PlainCharacter(c) || !PlainScript(hb_unicode_script(hb_unicode_funcs_get_default(), c))) {
            shaped.why = "a character left to Qt: " + ToUtf8(std::u32string(1, c));
            return font.texts.emplace(std::make_pair(text, verticalForm), shaped).first->second;
        }
        if (NominalGlyph(*font.face, c) == 0) {
            shaped.why =
                "a character the face " + font.family + " does not draw alone: " + ToUtf8(std::u32string(1, c));
            return font.texts.emplace(std::make_pair(text, verticalForm), shaped).first->second;
        }
    }
    if (text.size() == 1) {
        const uint32_t g = glyph(*font.face, text[0], verticalForm);
        if (g == 0)
            shaped.why = "a character the face " + font.family + " does not draw alone: " + ToUtf8(text);
        else
            shaped.glyphs.push_back({g, text[0], 0});
        return font.texts.emplace(std::make_pair(text, verticalForm), shaped).first->second;
    }
    // Below this size Qt hints the glyphs it measures, and may bolden them.
    constexpr int kOutlineSize = 64;
    if (script == HB_SCRIPT_INVALID || (font.wholePixels && font.pixelSize <= kOutlineSize)) {
        shaped.why = "a text of several characters left to Qt: " + ToUtf8(text);
        return font.texts.emplace(std::make_pair(text, verticalForm), shaped).first->second;
    }
    if (!font.sized) {
        font.sized = hb_font_create_sub_font(font.face->vertical);
        hb_font_set_funcs(font.sized, sizedFuncs, &font, nullptr);
        const int scale = font.pixelSize * 64;
        hb_font_set_scale(font.sized, scale, -scale);
        hb_font_set_ppem(font.sized, unsigned(font.pixelSize), unsigned(font.pixelSize));
    }
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<uint32_t> units(text.begin(), text.end());
    hb_buffer_add_utf32(buffer, units.data(), int(units.size()), 0, int(units.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    hb_buffer_set_language(buffer, language);
    hb_buffer_set_flags(buffer, hb_buffer_flags_t(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
    static const hb_feature_t features[] = {
        {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(font.sized, buffer, features, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, nullptr);
    int x = 0;
    if (count != text.size())
        shaped.why = "a text whose glyphs are not its characters one for one: " + ToUtf8(text);
    for (unsigned i = 0; shaped.why.empty() && i < count; ++i) {
        if (info[i].cluster != i || position[i].x_offset != 0 || position[i].y_offset != 0 || info[i].codepoint == 0) {
            shaped.why = "a text whose glyphs are not its characters one for one: " + ToUtf8(text);
            break;
        }
        shaped.glyphs.push_back({info[i].codepoint, text[i], x});
        x += position[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    if (!shaped.why.empty())
        shaped.glyphs.clear();
    return font.texts.emplace(std::make_pair(text, verticalForm), shaped).first->second;
}

GlyphLayout::GlyphLayout() : m(std::make_unique<State>()) {}

GlyphLayout::~GlyphLayout() = default;

bool GlyphLayout::layOut(const std::vector<TextPlacement>& placements, double offsetXMm, double offsetYMm,
                         std::vector<GlyphRun>& runs, std::string* whyNot) {
    runs.clear();
    auto decline = [&](const std::string& why) {
        runs.clear();
        if (whyNot)
            *whyNot = why;
        return false;
    };
    const double perMm = kPageDeviceDpi / 25.4;
    // The run being filled, as the drawing gathers a column: one font, one column, positions that print
    // alike.
    const State::Font* runFont = nullptr;
    double columnX = 0;
    double lastX = 0;
    double lastY = 0;
    bool open = false;
    auto flush = [&] { open = false; };
    for (const TextPlacement& p : placements) {
        const double x = double(p.x) + offsetXMm;
        const double y = double(p.y) + offsetYMm;
        if (p.text.empty() || !Usable(x) || !Usable(y) || !std::isfinite(p.fontSize))
            continue;
        // A line break or a tab alone is laid out as a separator, which the drawing draws nothing of.
        if (p.text == U"\n" || p.text == U"\r" || p.text == U"\t")
            continue;
        State::Font& font = m->font(p);
        if (!font.ok)
            return decline(font.why);
        const State::Shaped& shaped = m->shape(font, p.text, p.verticalForm);
        if (!shaped.why.empty())
            return decline(shaped.why);
        // The line's top at 0 and its baseline one ascent below, moved so that the baseline sits one ascent
        // below the cell's top: the same sums in the same order as the drawing's, so the same roundings.
        const double originX = x * perMm;
        const double originY = y * perMm + font.ascent - font.ascent;
        if (open && (runFont->engine != font.engine || originX != columnX))
            flush();
        columnX = originX;
        for (const State::ShapedGlyph& g : shaped.glyphs) {
            const double atX = originX + g.x / 64.0;
            const double atY = originY + font.ascent;
            if (open && (!SamePrintedRounding(lastX, atX) || !SamePrintedRounding(lastY, atY) ||
                         (lastX == atX && lastY == atY)))
                flush();
            if (!open) {
                GlyphRun run;
                run.face = font.file;
                run.pixelSize = font.pixelSize;
                run.syntheticBold = font.syntheticBold;
                run.syntheticItalic = font.syntheticItalic;
                run.lineThickness = font.lineThickness;
                runs.push_back(std::move(run));
                runFont = &font;
                open = true;
            }
            runs.back().glyphs.push_back(
                PageGlyph{g.glyph, g.character, CutToSixtyFourths(atX), CutToSixtyFourths(atY)});
            lastX = atX;
            lastY = atY;
        }
    }
    return true;
}

} // namespace varnel
