/*
 * Turns text with simple style tags into runs, each a stretch of text with one colour, size and
 * weight. ParseRichText scans for tags and hands the text between them to a RichTextReader, which
 * keeps the current style and joins neighbours that look the same. Anything that is not a known,
 * well-formed tag stays in the text as written. Stripping uses the same parser, so the plain text
 * and the drawn text agree on what a tag is.
 */
#include <charconv>
#include <cstdint>

#include "platform/ui/UI.h"

namespace platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA" (quotes allowed around it).
bool ParseHexColor(std::string_view s, Color& out) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    float channels[4] = {1, 1, 1, 1};
    // Each step reads the two digits after position i, and i / 2 is the channel. "#FF8000" gives
    // 1, 128/255 (about 0.5) and 0, and alpha keeps its preset 1 as there is no fourth pair.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]);
        const int lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The whole string must be a positive number: "24" passes, while "24px", "0", an empty string and
// a number too large for int do not.
bool ParseSize(std::string_view s, int& out) {
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size() && out > 0;
}

// The style state while reading rich text; each tag changes it or is not a tag.
class RichTextReader {
public:
    // The base style is the bottom entry of each stack. Colour, size and bold are tracked apart,
    // so their tags may close in any order.
    RichTextReader(Color color, int size) : _colors{color}, _sizes{size} {}

    // Whether `tag` (the text between '<' and '>') is one this reader knows.
    static bool IsTag(std::string_view tag) {
        // Parsed only to check the tag; the results are dropped. A tag accepted here needs a
        // matching branch in Apply, otherwise it vanishes from the text without effect.
        Color c;
        int size = 0;
        return tag == "b" || tag == "/b" || tag == "/color" || tag == "/size" ||
               (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) ||
               (tag.starts_with("size=") && ParseSize(tag.substr(5), size));
    }

    // Applies a tag that IsTag accepted.
    void Apply(std::string_view tag) {
        Color c;
        int size = 0;
        if (tag == "b") {
            ++_bold;
        } else if (tag == "/b") {
            // Bold is a count, so nested tags need as many closings, and a stray closing tag
            // cannot push it below zero.
            _bold = std::max(0, _bold - 1);
        } else if (tag == "/color") {
            Pop(_colors);
        } else if (tag == "/size") {
            Pop(_sizes);
        } else if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), c)) {
            _colors.push_back(c);
        } else if (tag.starts_with("size=") && ParseSize(tag.substr(5), size)) {
            _sizes.push_back(size);
        }
    }

    // Extends the last run if the style is equal, so "a<b></b>c" ends up as one run "ac".
    void Append(std::vector<TextRun>& runs, std::string_view text) const {
        if (text.empty()) return;
        TextRun style{"", _colors.back(), _sizes.back(), _bold > 0};
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == style.color && last.size == style.size && last.bold == style.bold) {
                last.text += text;
                return;
            }
        }
        style.text = std::string(text);
        runs.push_back(std::move(style));
    }

private:
    template <class T>
    static void Pop(std::vector<T>& stack) {
        // The bottom entry stays, which keeps back() valid in Append however many closing tags
        // come.
        if (stack.size() > 1) stack.pop_back();
    }

    std::vector<Color> _colors;
    std::vector<int> _sizes;
    int _bold = 0;
};

}  // namespace

std::vector<TextRun> Text::ParseRichText(std::string_view text, Color color, int size) {
    std::vector<TextRun> runs;
    RichTextReader reader(color, size);
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t close = text[i] == '<' ? text.find('>', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            ++i;
            continue;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (!RichTextReader::IsTag(tag)) {
            // Moves on by one character, not past the '>', since a real tag may start in between.
            // In "a<b <b>x" the first '<' stays text and the second one still makes the x bold.
            ++i;
            continue;
        }
        // Text before the tag keeps the style it was written in.
        reader.Append(runs, text.substr(plainStart, i - plainStart));
        reader.Apply(tag);
        i = close + 1;
        plainStart = i;
    }
    reader.Append(runs, text.substr(plainStart));
    return runs;
}

std::string Text::StripRichText(std::string_view text) {
    std::string plain;
    // Colour and size are mere fillers here, as only the text of the runs is used.
    for (const TextRun& run : ParseRichText(text, Color{}, 1)) plain += run.text;
    return plain;
}

std::string Text::DisplayText() const { return richText ? StripRichText(text) : text; }

std::vector<TextRun> Text::Runs() const {
    if (richText) return ParseRichText(text, color, fontSize);
    if (text.empty()) return {};
    return {TextRun{text, color, fontSize, false}};
}

}  // namespace platform
