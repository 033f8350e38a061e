// Answers the window test's questions about screen grabs (X window dumps from `xwd -root`):
// is the picture more than one flat colour, where are the patches of a colour (to click them),
// does a region hold a colour, or something other than known background colours, does a region
// differ between two grabs. It also writes PNG copies of grabs, so a failed run leaves pictures a
// person can open.
//
// Exit codes: 0 yes (or done), 1 no, 2 the question could not be answered (bad usage, a file that
// is not a grab this program can read); the message on stderr says which and why.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr int answerYes = 0;
constexpr int answerNo = 1;
constexpr int cannotAnswer = 2;

// Thrown for anything that keeps a question from being answered; the text names the file or the
// argument and what was wrong with it.
struct CheckError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
static_assert(sizeof(Rgb) == 3, "the PNG writer reads the pixels as packed RGB rows");

// A grab as plain 8-bit RGB rows, top row first (as on screen).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A rectangle of screen pixels, x0,y0 inclusive, x1,y1 exclusive.
struct Region {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
    long Area() const { return static_cast<long>(Width()) * Height(); }
};

// ---- reading X window dumps -------------------------------------------------------------------

// The XWD header: 25 big-endian 32-bit fields, then the window name up to header_size, then
// ncolors colour entries of 12 bytes, then the image.
enum XwdField {
    headerSize, fileVersion, pixmapFormat, pixmapDepth, pixmapWidth, pixmapHeight, xOffset,
    byteOrder, bitmapUnit, bitmapBitOrder, bitmapPad, bitsPerPixel, bytesPerLine, visualClass,
    redMask, greenMask, blueMask, bitsPerRgb, colormapEntries, nColors, windowWidth,
    windowHeight, windowX, windowY, windowBorderWidth, xwdFieldCount
};
constexpr std::uint32_t xwdVersion = 7;
constexpr std::uint32_t zPixmap = 2;
constexpr std::uint32_t trueColor = 4;
constexpr std::uint32_t directColor = 5;
constexpr std::size_t xwdColorEntrySize = 12;
constexpr std::uint32_t largestSide = 16384;

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw CheckError(path + ": cannot open the file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A channel mask such as 0x00ff0000 as the shift of its lowest bit; only 8 contiguous bits are
// read (the 24-bit TrueColor visuals Xvfb and real servers give).
int ChannelShift(const std::string& path, const char* name, std::uint32_t mask) {
    for (int shift = 0; shift <= 24; shift += 8) {
        if (mask == (0xffu << shift)) return shift;
    }
    std::ostringstream message;
    message << path << ": not a grab this checker reads: " << name << " mask is 0x" << std::hex
            << mask << ", not 8 contiguous bits on a byte boundary";
    throw CheckError(message.str());
}

void Require(bool ok, const std::string& path, const std::string& what) {
    if (!ok) throw CheckError(path + ": not a grab this checker reads: " + what);
}

std::string Field(const char* name, std::uint32_t value) {
    return std::string(name) + " is " + std::to_string(value);
}

Picture ReadXwd(const std::string& path) {
    const std::vector<unsigned char> data = ReadWholeFile(path);
    const std::size_t fixedHeader = xwdFieldCount * 4;
    Require(data.size() >= fixedHeader, path,
            "only " + std::to_string(data.size()) + " bytes, shorter than the XWD header");
    std::uint32_t h[xwdFieldCount];
    for (int i = 0; i < xwdFieldCount; ++i) h[i] = BigEndian32(&data[i * 4]);

    Require(h[fileVersion] == xwdVersion, path,
            Field("file_version", h[fileVersion]) + ", expected 7 (X11 window dump)");
    Require(h[headerSize] >= fixedHeader && h[headerSize] <= data.size(), path,
            Field("header_size", h[headerSize]) + " for a file of " +
                std::to_string(data.size()) + " bytes");
    Require(h[pixmapFormat] == zPixmap, path,
            Field("pixmap_format", h[pixmapFormat]) + ", only ZPixmap (2) is read");
    Require(h[bitsPerPixel] == 24 || h[bitsPerPixel] == 32, path,
            Field("bits_per_pixel", h[bitsPerPixel]) + ", only 24 or 32 are read");
    Require(h[byteOrder] <= 1, path, Field("byte_order", h[byteOrder]) + ", expected 0 or 1");
    Require(h[visualClass] == trueColor || h[visualClass] == directColor, path,
            Field("visual_class", h[visualClass]) + ", only TrueColor/DirectColor are read");
    Require(h[pixmapWidth] > 0 && h[pixmapWidth] <= largestSide && h[pixmapHeight] > 0 &&
                h[pixmapHeight] <= largestSide,
            path, "size " + std::to_string(h[pixmapWidth]) + "x" + std::to_string(h[pixmapHeight]));
    const std::size_t bytesPerPixel = h[bitsPerPixel] / 8;
    Require(h[bytesPerLine] >= h[pixmapWidth] * bytesPerPixel, path,
            Field("bytes_per_line", h[bytesPerLine]) + ", too short for " +
                std::to_string(h[pixmapWidth]) + " pixels");
    const int redShift = ChannelShift(path, "red", h[redMask]);
    const int greenShift = ChannelShift(path, "green", h[greenMask]);
    const int blueShift = ChannelShift(path, "blue", h[blueMask]);
    const int topShift = int(h[bitsPerPixel]) - 8;
    Require(redShift <= topShift && greenShift <= topShift && blueShift <= topShift, path,
            "a colour mask lies outside a " + std::to_string(h[bitsPerPixel]) + "-bit pixel");

    const std::size_t imageStart = std::size_t(h[headerSize]) + h[nColors] * xwdColorEntrySize;
    const std::size_t imageSize = std::size_t(h[bytesPerLine]) * h[pixmapHeight];
    Require(imageStart <= data.size() && data.size() - imageStart >= imageSize, path,
            "truncated: " + std::to_string(data.size()) + " bytes, the image needs " +
                std::to_string(imageStart + imageSize));

    Picture picture;
    picture.width = int(h[pixmapWidth]);
    picture.height = int(h[pixmapHeight]);
    picture.pixels.resize(std::size_t(picture.width) * picture.height);
    const bool mostSignificantFirst = h[byteOrder] == 1;
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* row = &data[imageStart + std::size_t(y) * h[bytesPerLine]];
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* p = row + std::size_t(x) * bytesPerPixel;
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < bytesPerPixel; ++i) {
                const std::size_t byte = mostSignificantFirst ? i : bytesPerPixel - 1 - i;
                value = (value << 8) | p[byte];
            }
            picture.pixels[std::size_t(y) * picture.width + x] = {
                std::uint8_t(value >> redShift), std::uint8_t(value >> greenShift),
                std::uint8_t(value >> blueShift)};
        }
    }
    return picture;
}

// ---- arguments --------------------------------------------------------------------------------

int ParseInt(const std::string& what, const std::string& text) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size()) {
        throw CheckError(what + " '" + text + "' is not a number");
    }
    return value;
}

double ParseFraction(const std::string& what, const std::string& text) {
    std::size_t used = 0;
    double value = -1;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0 || value > 1) {
        throw CheckError(what + " '" + text + "' is not a fraction from 0 to 1");
    }
    return value;
}

// "RRGGBB" in hexadecimal, as the scene files' colours read once scaled to 0..255.
Rgb ParseColour(const std::string& text) {
    auto isHexDigit = [](unsigned char c) { return std::isxdigit(c) != 0; };
    const bool hex = text.size() == 6 && std::all_of(text.begin(), text.end(), isHexDigit);
    if (!hex) throw CheckError("colour '" + text + "' is not RRGGBB in hexadecimal");
    const unsigned long value = std::stoul(text, nullptr, 16);
    return {std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

// "X0,Y0,X1,Y1", clipped to the picture; an empty result is an error, since every question about
// it would answer "no" for the wrong reason.
Region ParseRegion(const std::string& text, const Picture& picture) {
    std::vector<int> values;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) values.push_back(ParseInt("region", part));
    if (values.size() != 4) throw CheckError("region '" + text + "' is not X0,Y0,X1,Y1");
    Region region{std::max(values[0], 0), std::max(values[1], 0),
                  std::min(values[2], picture.width), std::min(values[3], picture.height)};
    if (region.Width() <= 0 || region.Height() <= 0) {
        throw CheckError("region '" + text + "' holds no pixel of the " +
                         std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                         " grab");
    }
    return region;
}

// The words after a command: positional values first, then --name value pairs.
class Arguments {
public:
    Arguments(int argc, char** argv, int first) {
        for (int i = first; i < argc; ++i) {
            std::string word = argv[i];
            if (word.rfind("--", 0) != 0) {
                _positional.push_back(word);
                continue;
            }
            if (i + 1 >= argc) throw CheckError("option " + word + " needs a value");
            _options[word.substr(2)] = argv[++i];
        }
    }
    const std::string& Positional(std::size_t index, const char* what) const {
        if (index >= _positional.size()) throw CheckError(std::string("missing ") + what);
        return _positional[index];
    }
    void ExpectPositional(std::size_t count) const {
        if (_positional.size() > count) throw CheckError("unexpected '" + _positional[count] + "'");
    }
    // Reads an option and forgets it, so that an option no command reads is reported.
    std::optional<std::string> Take(const std::string& name) {
        auto found = _options.find(name);
        if (found == _options.end()) return std::nullopt;
        std::string value = found->second;
        _options.erase(found);
        return value;
    }
    void ExpectAllTaken() const {
        if (!_options.empty()) throw CheckError("unknown option --" + _options.begin()->first);
    }

private:
    std::vector<std::string> _positional;
    std::map<std::string, std::string> _options;
};

Region TakeRegion(Arguments& args, const Picture& picture) {
    auto text = args.Take("region");
    return text ? ParseRegion(*text, picture) : Region{0, 0, picture.width, picture.height};
}

int TakeInt(Arguments& args, const std::string& name, int fallback) {
    auto text = args.Take(name);
    return text ? ParseInt("--" + name, *text) : fallback;
}

double TakeFraction(Arguments& args, const std::string& name, double fallback) {
    auto text = args.Take(name);
    return text ? ParseFraction("--" + name, *text) : fallback;
}

// ---- the questions ----------------------------------------------------------------------------

// Largest channel difference: a tolerance of 20 accepts the blending a GPU does at edges without
// taking in the neighbouring colours of the field.
int Distance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// How many pixels of the region pass `test(x, y)`.
template <class Test>
long CountPixels(const Region& region, Test test) {
    long count = 0;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            if (test(x, y)) ++count;
        }
    }
    return count;
}

std::map<std::uint32_t, long> CountColours(const Picture& picture, const Region& region) {
    std::map<std::uint32_t, long> counts;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            const Rgb c = picture.At(x, y);
            ++counts[(std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b];
        }
    }
    return counts;
}

Rgb Unpack(std::uint32_t key) {
    return {std::uint8_t(key >> 16), std::uint8_t(key >> 8), std::uint8_t(key)};
}

// A picture that failed to draw is one colour (black, or the clear colour): "varied" asks for a
// number of colours and for no single colour to cover nearly all of the region.
int Varied(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    args.ExpectPositional(1);
    const Region region = TakeRegion(args, picture);
    const int minColours = TakeInt(args, "min-colours", 16);
    const double maxShare = TakeFraction(args, "max-share", 0.9);
    args.ExpectAllTaken();
    const auto counts = CountColours(picture, region);
    auto top = std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    const double share = double(top->second) / double(region.Area());
    std::cout << counts.size() << " colours; the commonest, " << Hex(Unpack(top->first))
              << ", covers " << int(share * 100 + 0.5) << "%\n";
    return int(counts.size()) >= minColours && share <= maxShare ? answerYes : answerNo;
}

// The commonest colours of a region, to learn what a widget or a patch of field looks like.
int Colours(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    args.ExpectPositional(1);
    const Region region = TakeRegion(args, picture);
    const int top = TakeInt(args, "top", 10);
    args.ExpectAllTaken();
    const auto counts = CountColours(picture, region);
    std::vector<std::pair<long, std::uint32_t>> sorted;
    for (const auto& [colour, count] : counts) sorted.push_back({count, colour});
    std::sort(sorted.rbegin(), sorted.rend());
    for (int i = 0; i < top && i < int(sorted.size()); ++i) {
        std::cout << Hex(Unpack(sorted[i].second)) << " " << sorted[i].first << "\n";
    }
    return answerYes;
}

struct Patch {
    long pixels = 0;
    long sumX = 0, sumY = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The 4-connected patches of pixels within tolerance of a colour, largest first.
std::vector<Patch> FindPatches(const Picture& picture, const Region& region, Rgb colour,
                               int tolerance) {
    const int w = region.Width();
    std::vector<char> seen(std::size_t(region.Area()), 0);
    auto matches = [&](int x, int y) { return Distance(picture.At(x, y), colour) <= tolerance; };
    std::vector<Patch> patches;
    std::vector<std::pair<int, int>> stack;
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            char& mark = seen[std::size_t(y - region.y0) * w + (x - region.x0)];
            if (mark || !matches(x, y)) continue;
            mark = 1;
            Patch patch{0, 0, 0, x, y, x, y};
            stack.push_back({x, y});
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++patch.pixels;
                patch.sumX += px;
                patch.sumY += py;
                patch.x0 = std::min(patch.x0, px);
                patch.y0 = std::min(patch.y0, py);
                patch.x1 = std::max(patch.x1, px + 1);
                patch.y1 = std::max(patch.y1, py + 1);
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& n : next) {
                    if (n[0] < region.x0 || n[0] >= region.x1 || n[1] < region.y0 ||
                        n[1] >= region.y1) {
                        continue;
                    }
                    char& m = seen[std::size_t(n[1] - region.y0) * w + (n[0] - region.x0)];
                    if (m || !matches(n[0], n[1])) continue;
                    m = 1;
                    stack.push_back({n[0], n[1]});
                }
            }
            patches.push_back(patch);
        }
    }
    std::sort(patches.begin(), patches.end(),
              [](const Patch& a, const Patch& b) { return a.pixels > b.pixels; });
    return patches;
}

// Prints "X Y PIXELS X0 Y0 X1 Y1" for each patch of --min-pixels to --max-pixels, centroid first,
// so a script can click it; answers no when there is none.
int Find(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    const Rgb colour = ParseColour(args.Positional(1, "colour RRGGBB"));
    args.ExpectPositional(2);
    const Region region = TakeRegion(args, picture);
    const int tolerance = TakeInt(args, "tolerance", 20);
    const int minPixels = TakeInt(args, "min-pixels", 20);
    const long maxPixels = TakeInt(args, "max-pixels", picture.width * picture.height);
    args.ExpectAllTaken();
    int found = 0;
    for (const Patch& p : FindPatches(picture, region, colour, tolerance)) {
        if (p.pixels < minPixels) break;
        if (p.pixels > maxPixels) continue;
        std::cout << p.sumX / p.pixels << " " << p.sumY / p.pixels << " " << p.pixels << " "
                  << p.x0 << " " << p.y0 << " " << p.x1 << " " << p.y1 << "\n";
        ++found;
    }
    return found > 0 ? answerYes : answerNo;
}

// Does the region hold at least --min-pixels of the colour (a label's text, a panel)?
int Holds(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    const Rgb colour = ParseColour(args.Positional(1, "colour RRGGBB"));
    args.ExpectPositional(2);
    const Region region = TakeRegion(args, picture);
    const int tolerance = TakeInt(args, "tolerance", 20);
    const long minPixels = TakeInt(args, "min-pixels", 20);
    args.ExpectAllTaken();
    const long count = CountPixels(
        region, [&](int x, int y) { return Distance(picture.At(x, y), colour) <= tolerance; });
    std::cout << count << " pixels of " << Hex(colour) << "\n";
    return count >= minPixels ? answerYes : answerNo;
}

// Pixels that are none of the given colours: what is drawn over a known background (a unit on the
// field where its slot was). Counts them and answers whether there are at least --min-pixels.
int Other(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    std::vector<Rgb> known;
    std::stringstream list(args.Positional(1, "colour list RRGGBB[,RRGGBB...]"));
    for (std::string part; std::getline(list, part, ',');) known.push_back(ParseColour(part));
    args.ExpectPositional(2);
    const Region region = TakeRegion(args, picture);
    const int tolerance = TakeInt(args, "tolerance", 20);
    const long minPixels = TakeInt(args, "min-pixels", 20);
    args.ExpectAllTaken();
    const long count = CountPixels(region, [&](int x, int y) {
        const Rgb c = picture.At(x, y);
        return std::none_of(known.begin(), known.end(),
                            [&](Rgb k) { return Distance(c, k) <= tolerance; });
    });
    std::cout << count << " other pixels\n";
    return count >= minPixels ? answerYes : answerNo;
}

void RequireSameSize(const Picture& before, const std::string& beforePath, const Picture& after,
                     const std::string& afterPath) {
    if (before.width != after.width || before.height != after.height) {
        throw CheckError(afterPath + " is " + std::to_string(after.width) + "x" +
                         std::to_string(after.height) + " but " + beforePath + " is " +
                         std::to_string(before.width) + "x" + std::to_string(before.height));
    }
}

// The two grabs of the same screen that a comparison names first, before and after.
std::pair<Picture, Picture> ReadTwoGrabs(Arguments& args) {
    const std::string beforePath = args.Positional(0, "first grab file");
    const std::string afterPath = args.Positional(1, "second grab file");
    args.ExpectPositional(2);
    Picture before = ReadXwd(beforePath);
    Picture after = ReadXwd(afterPath);
    RequireSameSize(before, beforePath, after, afterPath);
    return {std::move(before), std::move(after)};
}

// Does at least --min-share of the region differ (by more than --tolerance in a channel) between
// two grabs of the same screen?
int Differs(Arguments& args) {
    const auto [before, after] = ReadTwoGrabs(args);
    const Region region = TakeRegion(args, before);
    const int tolerance = TakeInt(args, "tolerance", 20);
    const double minShare = TakeFraction(args, "min-share", 0.02);
    args.ExpectAllTaken();
    const long changed = CountPixels(region, [&](int x, int y) {
        return Distance(before.At(x, y), after.At(x, y)) > tolerance;
    });
    const double share = double(changed) / double(region.Area());
    std::cout << changed << " of " << region.Area() << " pixels differ\n";
    return share >= minShare ? answerYes : answerNo;
}

// The box around what changed between two grabs in a region (a unit that appeared on the
// field), leaving out pixels that became one of the --ignore colours (the field where a slot
// was): prints "X0 Y0 X1 Y1 HEIGHT" and answers whether it is at least --min-height tall.
int ChangedBox(Arguments& args) {
    const auto [before, after] = ReadTwoGrabs(args);
    const Region region = TakeRegion(args, before);
    const int tolerance = TakeInt(args, "tolerance", 20);
    const int minHeight = TakeInt(args, "min-height", 1);
    std::vector<Rgb> ignored;
    if (auto list = args.Take("ignore")) {
        std::stringstream in(*list);
        for (std::string part; std::getline(in, part, ',');) ignored.push_back(ParseColour(part));
    }
    args.ExpectAllTaken();
    auto isIgnored = [&](Rgb c) {
        return std::any_of(ignored.begin(), ignored.end(),
                           [&](Rgb k) { return Distance(c, k) <= tolerance; });
    };
    Region box{region.x1, region.y1, region.x0, region.y0};
    for (int y = region.y0; y < region.y1; ++y) {
        for (int x = region.x0; x < region.x1; ++x) {
            const Rgb now = after.At(x, y);
            if (Distance(before.At(x, y), now) <= tolerance || isIgnored(now)) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                   std::max(box.y1, y + 1)};
        }
    }
    const int height = std::max(0, box.Height());
    std::cout << box.x0 << " " << box.y0 << " " << box.x1 << " " << box.y1 << " " << height
              << "\n";
    return height >= minHeight ? answerYes : answerNo;
}

// Do two equal rectangles of one grab show different pictures (two buttons' pictures)? At
// least --min-share of their pixels differ by more than --tolerance. Each rectangle's own
// commonest colour is its background: a background pixel matches the other's background, so
// a selected button's highlight alone does not make two equal pictures differ.
int RegionsDiffer(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    const Region a = ParseRegion(args.Positional(1, "first region X0,Y0,X1,Y1"), picture);
    const Region b = ParseRegion(args.Positional(2, "second region X0,Y0,X1,Y1"), picture);
    args.ExpectPositional(3);
    const int tolerance = TakeInt(args, "tolerance", 20);
    const double minShare = TakeFraction(args, "min-share", 0.05);
    args.ExpectAllTaken();
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        throw CheckError("the two regions differ in size (after clipping to the grab)");
    }
    auto commonest = [&picture](const Region& r) {
        const auto counts = CountColours(picture, r);
        return Unpack(std::max_element(counts.begin(), counts.end(), [](const auto& l,
                                                                           const auto& m) {
                          return l.second < m.second;
                      })->first);
    };
    const Rgb backgroundA = commonest(a);
    const Rgb backgroundB = commonest(b);
    const long changed = CountPixels(a, [&](int x, int y) {
        const Rgb pa = picture.At(x, y);
        const Rgb pb = picture.At(x - a.x0 + b.x0, y - a.y0 + b.y0);
        const bool inkA = Distance(pa, backgroundA) > tolerance;
        const bool inkB = Distance(pb, backgroundB) > tolerance;
        if (inkA != inkB) return true;
        return inkA && Distance(pa, pb) > tolerance;
    });
    const double share = double(changed) / double(a.Area());
    std::cout << changed << " of " << a.Area() << " pixels differ\n";
    return share >= minShare ? answerYes : answerNo;
}

// Text readable on its background: at least --min-pixels of the region lie more than
// --min-distance (in the largest channel) from the region's commonest colour. White letters on
// white rows give none.
int Contrast(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    args.ExpectPositional(1);
    const Region region = TakeRegion(args, picture);
    const int minDistance = TakeInt(args, "min-distance", 96);
    const long minPixels = TakeInt(args, "min-pixels", 50);
    args.ExpectAllTaken();
    const auto counts = CountColours(picture, region);
    auto top = std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    const Rgb background = Unpack(top->first);
    const long count = CountPixels(
        region, [&](int x, int y) { return Distance(picture.At(x, y), background) > minDistance; });
    std::cout << count << " pixels stand out from " << Hex(background) << "\n";
    return count >= minPixels ? answerYes : answerNo;
}

int Png(Arguments& args) {
    const Picture picture = ReadXwd(args.Positional(0, "grab file"));
    const std::string out = args.Positional(1, "PNG file to write");
    args.ExpectPositional(2);
    args.ExpectAllTaken();
    const int stride = picture.width * 3;
    if (!stbi_write_png(out.c_str(), picture.width, picture.height, 3, picture.pixels.data(),
                        stride)) {
        throw CheckError(out + ": cannot write the PNG file");
    }
    return answerYes;
}

void PrintUsage() {
    std::cerr
        << "usage: screen_check COMMAND ...   (GRAB is an `xwd -root` file; R is X0,Y0,X1,Y1)\n"
           "  varied GRAB [--region R] [--min-colours 16] [--max-share 0.9]\n"
           "  colours GRAB [--region R] [--top 10]\n"
           "  find GRAB RRGGBB [--region R] [--tolerance 20] [--min-pixels 20] [--max-pixels N]\n"
           "  holds GRAB RRGGBB [--region R] [--tolerance 20] [--min-pixels 20]\n"
           "  other GRAB RRGGBB[,RRGGBB...] [--region R] [--tolerance 20] [--min-pixels 20]\n"
           "  differs GRAB1 GRAB2 [--region R] [--tolerance 20] [--min-share 0.02]\n"
           "  changed-box GRAB1 GRAB2 [--region R] [--tolerance 20] [--min-height 1]\n"
           "              [--ignore RRGGBB[,RRGGBB...]]\n"
           "  regions-differ GRAB R1 R2 [--tolerance 20] [--min-share 0.05]\n"
           "  contrast GRAB [--region R] [--min-distance 96] [--min-pixels 50]\n"
           "  png GRAB OUT.png\n"
           "exit 0 yes, 1 no, 2 cannot answer\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return cannotAnswer;
    }
    const std::string command = argv[1];
    const std::map<std::string, int (*)(Arguments&)> commands = {
        {"varied", Varied}, {"colours", Colours}, {"find", Find},
        {"holds", Holds},   {"other", Other},     {"differs", Differs}, {"png", Png},
        {"changed-box", ChangedBox}, {"regions-differ", RegionsDiffer}, {"contrast", Contrast}};
    auto found = commands.find(command);
    if (found == commands.end()) {
        std::cerr << "screen_check: unknown command '" << command << "'\n";
        PrintUsage();
        return cannotAnswer;
    }
    try {
        Arguments args(argc, argv, 2);
        return found->second(args);
    } catch (const CheckError& e) {
        std::cerr << "screen_check " << command << ": " << e.what() << "\n";
        return cannotAnswer;
    }
}
