/*
 * Places styled runs inside a box in four passes: cut them into tokens, gather tokens into lines,
 * join each line's tokens into pieces, then position the pieces. Widths and heights come from the
 * font measurements, in pixels. Y grows upwards from the box's bottom, so lines are placed from
 * the top of the block downwards. Lines point into the token list, which must therefore stay alive
 * and unchanged until the pieces are built.
 */
#include "platform/ui/UITextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UITextRaster.h"

namespace platform::uitext {

namespace {

enum class TokenKind { Word, Space, Newline };

// The smallest unit that line breaking moves. It belongs to exactly one run, so it has one style
// and can be measured in one go.
struct Token {
    std::size_t run = 0;
    TokenKind kind = TokenKind::Word;
    std::string text;
    float width = 0;
};

struct Line {
    std::vector<const Token*> tokens;
    float width = 0;
    bool wrapped = false;  // began where the line before it ran out of room
};

// Reads the length from the lead byte alone. A stray continuation byte counts as one character, so
// the scan in Tokenize always advances.
std::size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// CJK (from U+2E80, UTF-8 E2 BA 80) and other scripts written without spaces break between
// any two characters.
bool BreaksAnywhere(std::string_view ch) {
    if (ch.size() < 3) return false;
    const auto lead = static_cast<unsigned char>(ch[0]);
    const auto second = static_cast<unsigned char>(ch[1]);
    // Longer sequences start with a larger lead byte, so four-byte characters count as well.
    // Three-byte punctuation such as the dash E2 80 94 stays below the limit and joins its word.
    return lead > 0xE2 || (lead == 0xE2 && second >= 0xBA);
}

int PixelSize(int size, float pixelsPerUnit) {
    // Rounds to the nearest pixel and never goes below 1: size 14 at 1.5 pixels per unit gives 21.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit)));
}

std::vector<Token> Tokenize(const std::vector<TextRun>& runs, float pixelsPerUnit) {
    std::vector<Token> tokens;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        for (std::size_t i = 0; i < s.size();) {
            // Cut to the bytes that are left, so a character broken off at the end of a run does
            // not read past it.
            const std::size_t n =
                std::min(CharLength(static_cast<unsigned char>(s[i])), s.size() - i);
            const std::string_view ch(s.data() + i, n);
            i += n;
            const TokenKind kind = ch == "\n"                ? TokenKind::Newline
                                   : (ch == " " || ch == "\t") ? TokenKind::Space
                                                                : TokenKind::Word;
            // A character joins the token before it only within the same run and kind. Newlines
            // stay single so that each one ends a line, and characters that break anywhere stay
            // single so that a line can end between them.
            const bool joins = !tokens.empty() && tokens.back().run == r &&
                               tokens.back().kind == kind && kind != TokenKind::Newline &&
                               !BreaksAnywhere(ch) && !BreaksAnywhere(tokens.back().text);
            if (joins) {
                tokens.back().text += ch;
            } else {
                tokens.push_back(Token{r, kind, std::string(ch)});
            }
        }
    }
    // Measured once the tokens are complete, since the width of a word need not be the sum of its
    // letters' widths.
    for (Token& t : tokens) {
        if (t.kind == TokenKind::Newline) continue;
        const TextRun& run = runs[t.run];
        t.width = static_cast<float>(Width(t.text, PixelSize(run.size, pixelsPerUnit), run.bold));
    }
    return tokens;
}

// Fills lines greedily. With a width of 100, a word of 60, a space of 10 and a word of 50 would
// reach 120, so the second word starts a new line and the first line shrinks back to 60. The
// result has at least one line, even without tokens.
std::vector<Line> BreakLines(const std::vector<Token>& tokens, float maxWidth) {
    std::vector<Line> lines(1);
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::Newline) {
            lines.emplace_back();
            continue;
        }
        Line* line = &lines.back();
        if (t.kind == TokenKind::Space && line->tokens.empty() && line->wrapped) continue;
        // A line with nothing on it is never full, so a word wider than the box is still placed
        // and sticks out instead of wrapping forever.
        const bool full = !line->tokens.empty() && line->width + t.width > maxWidth;
        // Only words start a new line; spaces may run past the edge and are taken off if a word
        // then wraps.
        if (t.kind == TokenKind::Word && full) {
            while (!line->tokens.empty() && line->tokens.back()->kind == TokenKind::Space) {
                line->width -= line->tokens.back()->width;
                line->tokens.pop_back();
            }
            lines.push_back(Line{{}, 0, true});
            line = &lines.back();
        }
        line->tokens.push_back(&t);
        line->width += t.width;
    }
    return lines;
}

// The offset of the line's left edge: 120 in a box of 200 gives 40 centred and 80 on the right. A
// line wider than the box gives a negative offset and sticks out on the left.
float AlignX(TextAnchor a, float boxWidth, float lineWidth) {
    switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return (boxWidth - lineWidth) * 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight: return boxWidth - lineWidth;
    default: return 0;
    }
}

// The top of the block of lines, from the box's bottom.
float AlignTop(TextAnchor a, float boxHeight, float blockHeight) {
    switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    // A block 40 high in a box of 100 gets its top at 70 and so covers 30 to 70.
    case TextAnchor::MiddleRight: return (boxHeight + blockHeight) * 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight: return blockHeight;
    default: return boxHeight;
    }
}

// The line's tokens of one run next to each other become one placed piece.
std::vector<PlacedRun> Pieces(const Line& line, const std::vector<TextRun>& runs,
                              float pixelsPerUnit) {
    std::vector<PlacedRun> pieces;
    // One past the last valid index, so the first token always opens a piece before back() is
    // used.
    std::size_t lastRun = runs.size();
    for (const Token* t : line.tokens) {
        if (t->run != lastRun) {
            const TextRun& run = runs[t->run];
            pieces.push_back(
                PlacedRun{"", PixelSize(run.size, pixelsPerUnit), run.bold, run.color});
            lastRun = t->run;
        }
        pieces.back().text += t->text;
    }
    for (PlacedRun& p : pieces) {
        // Measured again over the joined text, because this is the string that gets drawn; the
        // token widths only decided where lines break.
        p.width = static_cast<float>(Width(p.text, p.pixelSize, p.bold));
        p.height = static_cast<float>(Height(p.pixelSize));
    }
    return pieces;
}

}  // namespace

// All lines are measured before any is placed, since the vertical alignment needs the height of
// the whole block.
std::vector<PlacedRun> Layout(const std::vector<TextRun>& runs, int baseSize,
                              float pixelsPerUnit, float width, float height,
                              TextAnchor alignment) {
    const std::vector<Token> tokens = Tokenize(runs, pixelsPerUnit);
    const std::vector<Line> lines = BreakLines(tokens, width);
    const int basePixels = PixelSize(baseSize, pixelsPerUnit);

    std::vector<std::vector<PlacedRun>> pieces;
    std::vector<float> lineHeights, lineAscents;
    float block = 0;
    for (const Line& line : lines) {
        pieces.push_back(Pieces(line, runs, pixelsPerUnit));
        // A line without pieces has no font of its own, so the base size gives it its height. On
        // other lines the largest piece decides.
        int skip = pieces.back().empty() ? LineSkip(basePixels) : 0;
        int ascent = pieces.back().empty() ? Ascent(basePixels) : 0;
        for (const PlacedRun& p : pieces.back()) {
            skip = std::max(skip, LineSkip(p.pixelSize));
            ascent = std::max(ascent, Ascent(p.pixelSize));
        }
        lineHeights.push_back(static_cast<float>(skip));
        lineAscents.push_back(static_cast<float>(ascent));
        block += static_cast<float>(skip);
    }

    std::vector<PlacedRun> placed;
    float top = AlignTop(alignment, height, block);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        float lineWidth = 0;
        // Summed before the loop below, which moves the pieces out.
        for (const PlacedRun& p : pieces[l]) lineWidth += p.width;
        float x = AlignX(alignment, width, lineWidth);
        for (PlacedRun& p : pieces[l]) {
            // Pieces of different sizes share the line's baseline.
            const float pieceTop = top - (lineAscents[l] - static_cast<float>(Ascent(p.pixelSize)));
            p.x = x;
            // The piece's height is taken off its top because y names the lower-left corner.
            p.y = pieceTop - p.height;
            x += p.width;
            placed.push_back(std::move(p));
        }
        top -= lineHeights[l];
    }
    return placed;
}

}  // namespace platform::uitext
