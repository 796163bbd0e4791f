#include "game/stroke_text.h"

#include <cstring>

#include "platform/draw.h"

namespace rundel {

namespace gfx = kinemo::gfx;

namespace {

// Each glyph is polylines on a grid 0..4 across and 0..6 down, separated by spaces; a polyline
// is its points, two digits each (x then y). Small letters stand on the same line (row 6) with
// their bodies from row 2; g j p q y and the comma reach down to row 8.
struct GlyphStrokes {
    char c;
    const char* polylines;
};
constexpr GlyphStrokes kGlyphs[] = {
    {'0', "0040460600 0640"},
    {'1', "112026 1636"},
    {'2', "004043030646"},
    {'3', "00404606 1343"},
    {'4', "000343 4046"},
    {'5', "400003434606"},
    {'6', "400006464303"},
    {'7', "004016"},
    {'8', "0040460600 0343"},
    {'9', "430300404606"},
    {'A', "0602204246 0444"},
    {'B', "06003041423303 3344453606"},
    {'C', "40000646"},
    {'D', "00304145360600"},
    {'E', "40000646 0333"},
    {'F', "400006 0333"},
    {'G', "400006464323"},
    {'H', "0006 4046 0343"},
    {'I', "1030 2026 1636"},
    {'J', "4045361605"},
    {'K', "0006 400346"},
    {'L', "000646"},
    {'M', "0600234046"},
    {'N', "06004640"},
    {'O', "0040460600"},
    {'P', "0600404303"},
    {'Q', "0040460600 2446"},
    {'R', "0600404303 2346"},
    {'S', "413010010213334445361605"},
    {'T', "0040 2026"},
    {'U', "00064640"},
    {'V', "002640"},
    {'W', "0006234640"},
    {'X', "0046 4006"},
    {'Y', "002340 2326"},
    {'Z', "00400646"},
    {'a', "12324346 441405163645"},
    {'b', "0006 0312323445361605"},
    {'c', "4332120305163645"},
    {'d', "4046 4332120305163645"},
    {'e', "044443321203051646"},
    {'f', "4130201116 0232"},
    {'g', "42473808 4332120305163645"},
    {'h', "0006 0312324346"},
    {'i', "122226 1636 2021"},
    {'j', "2232372818 3031"},
    {'k', "0006 4204 2346"},
    {'l', "102026 1636"},
    {'m', "0206 03122326 23324346"},
    {'n', "0206 0312324346"},
    {'o', "123243453616050312"},
    {'p', "0208 0312323445361605"},
    {'q', "4248 4332120305163645"},
    {'r', "0206 03123243"},
    {'s', "43321203143445361605"},
    {'t', "10152636 0232"},
    {'u', "0205163645 4246"},
    {'v', "022642"},
    {'w', "0216243642"},
    {'x', "0246 4206"},
    {'y', "0226 4218"},
    {'z', "02420646"},
    {',', "252617"},
    {'.', "2526"},
    {':', "2122 2526"},
    {'/', "0640"},
    {'-', "1333"},
    {'+', "1333 2224"},
    {'(', "30212536"},
    {')', "10212516"},
};

// The glyph of c; "" (a space) for a character without one.
const char* Glyph(char c) {
    for (const GlyphStrokes& glyph : kGlyphs)
        if (glyph.c == c) return glyph.polylines;
    return "";
}

}  // namespace

void DrawStrokeText(float x, float y, const std::string& text, float unit) {
    float left = x;
    for (const char c : text) {
        const char* polyline = Glyph(c);
        while (*polyline) {
            const char* end = std::strchr(polyline, ' ');
            if (!end) end = polyline + std::strlen(polyline);
            // Every two neighbouring points of a polyline make one stroke.
            for (const char* p = polyline; p + 3 < end; p += 2)
                gfx::DrawLine(left + (p[0] - '0') * unit, y + (p[1] - '0') * unit, left + (p[2] - '0') * unit,
                              y + (p[3] - '0') * unit);
            polyline = *end ? end + 1 : end;
        }
        left += kGlyphAdvance * unit;
    }
}

bool HasStrokeGlyph(char c) {
    return *Glyph(c) != '\0';
}

void DrawTextPlate(float x, float y, float width, float height) {
    namespace gfx = kinemo::gfx;
    gfx::SetRotation(0);
    gfx::SetScale(1, 1);
    gfx::SetBlend(gfx::BLEND_ALPHA);
    gfx::SetColor(255, 255, 255);
    gfx::SetAlpha(0.75f);
    gfx::DrawRect(x, y, width, height);
    gfx::SetColor(40, 40, 48);
    gfx::SetAlpha(1);
}

float StrokeTextWidth(const std::string& text, float unit) {
    if (text.empty()) return 0;
    return (static_cast<float>(text.size()) * kGlyphAdvance - (kGlyphAdvance - kGlyphWidth)) * unit;
}

}  // namespace rundel
